// MIDI Time Code to the frame that carries each cue's scene: a JACK dummy
// server of the bench's own, the bench's own MTC at 25 fps on absolute
// deadlines, 100 cues half a second apart; how far after its time (as the
// bench sent the code) each cue's scene came into the frames.
//   timecode_cues [cues=100]
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "output/VirtualDriver.h"
#include "show/CueList.h"
#include "surfaces/MidiService.h"
#include "surfaces/MtcDecoder.h"
#include "surfaces/TimecodeService.h"
#include "tests/surfaces/JackServer.h"

using Clock = std::chrono::steady_clock;

namespace {

// The first time each scene change reaches the frames, in order.
struct Changes final : orv::FrameListener {
    const orv::ShowImage* image = nullptr;
    std::array<std::int64_t, 1024> at{};
    std::atomic<std::size_t> count{0};
    int last = -1;
    void frameReady(const orv::Frame&) override {
        const int scene = image->currentScene();
        if (scene == last) return;
        last = scene;
        const std::size_t n = count.load(std::memory_order_relaxed);
        if (n < at.size()) {
            at[n] = Clock::now().time_since_epoch().count();
            count.store(n + 1, std::memory_order_release);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int cues = argc > 1 ? std::atoi(argv[1]) : 100;
    orv::test::JackServer jack;
    if (const QString failed = jack.start(64); !failed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failed));
        return 1;
    }
    qputenv("ORVANTIS_MIDI_API", "jack");
    const QString home = QDir::tempPath() + QStringLiteral("/orv-timecode-bench-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(home);
    const std::string ini = (home + QStringLiteral("/Orvy.ini")).toStdString();
    orv::TimecodeSettings settings;
    settings.source = "mtc";
    orv::WriteTimecodeSettings(ini, settings);

    const orv::TimecodeRate rate = orv::TimecodeRate::Fps25;
    orv::Console console(std::make_unique<orv::VirtualDriver>((home + QStringLiteral("/c.dmx")).toStdString()));
    orv::registerConsoleControls(console);
    console.core.image().set(orv::param::LastScene, 2);
    // Cues every 12 frames from 01:00:00:00, scenes 1 and 2 in turn.
    const std::int64_t firstCue = orv::frameNumber({1, 0, 0, 0}, rate);
    std::string text;
    for (int k = 0; k < cues; ++k)
        text += orv::timecodeText(orv::fromFrameNumber(firstCue + 12 * k, rate)) + " scene " + std::to_string(1 + k % 2) + "\n";
    console.core.cues() = orv::readCueText(text, rate, 2);
    Changes changes;
    changes.image = &console.core.image();
    console.engine.addFrameListener(&changes);
    console.engine.startTick(true);
    MidiService midi(console.controls, (home + QStringLiteral("/midi.ini")).toStdString());
    TimecodeService timecode(console.controls, ini, &midi);
    timecode.attach(console);

    RtMidiOut daw{RtMidi::UNIX_JACK, "bench-daw"};
    int to = -1;
    for (int i = 0; i < 100 && to < 0; ++i) {
        QTest::qWait(50);
        to = orv::test::orvantisPort(daw);
    }
    if (to < 0) {
        std::fprintf(stderr, "no Orvantis MIDI port\n");
        return 1;
    }
    daw.openPort(static_cast<unsigned>(to), "mtc-out");
    const std::int64_t first = firstCue - 50;  // two seconds before the first cue
    const std::int64_t last = firstCue + 12 * cues + 10;
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    std::atomic<bool> done{false};
    std::thread sender([&] {
        std::int64_t k = 0;
        for (std::int64_t frame = first; frame < last; frame += 2) {
            const orv::Timecode t = orv::fromFrameNumber(frame, rate);
            for (int n = 0; n < 8; ++n, ++k) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(10) * k);
                unsigned char m[2] = {0xF1, orv::mtcQuarterFrame(t, rate, n)};
                daw.sendMessage(m, 2);
            }
        }
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sender.join();
    QTest::qWait(200);
    console.engine.stopTick();

    // The changes after the first lock: change i is cue i's scene.
    std::vector<double> after;
    const std::size_t seen = changes.count.load();
    std::size_t i = 0;
    for (int k = 0; k < cues && i < seen; ++k) {
        const auto due = start + std::chrono::milliseconds(40) * (firstCue + 12 * k - first);
        // Skip changes before this cue (none expected after the lock).
        while (i < seen && Clock::time_point(Clock::duration(changes.at[i])) < due - std::chrono::milliseconds(20)) ++i;
        if (i >= seen) break;
        after.push_back(std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(changes.at[i])) - due).count());
        ++i;
    }
    std::printf("timecode (MTC 25 fps) to the cue's frame, %zu of %d cues, tick %s\n", after.size(), cues,
                console.engine.tickRunsRealtime() ? "real-time" : "not real-time");
    if (after.empty()) return 1;
    for (std::size_t j = 0; j < after.size() && std::getenv("TIMECODE_BENCH_ALL"); ++j) std::printf("%.2f ", after[j]);
    const Percentiles p(after);
    std::printf("  after the cue's time  p50 %6.2f  p99 %6.2f  max %6.2f  min %6.2f ms\n", p.at(0.5), p.at(0.99), p.max(), p.min());
    QDir(home).removeRecursively();
    return static_cast<int>(after.size()) == cues ? 0 : 1;
}
