// How close to the beat a press that waits for it reaches the wire: this
// program is a Link peer at 128 BPM; the console (--play, [Sync]
// Source=link, flash pictures quantized to the beat) joins its session; an
// OSC sender presses picture 1 at random phases of the beat (outside the 40
// ms after a beat, which go at once), and for each press the time from the
// beat it was meant for to the arrival of the first frame that carries the
// picture, as the virtual interface's pipe hands it over. Prints p50, p99
// and max; with --busy N, N threads spin beside it.
// Run it in a private network namespace (scripts/bench-quantize.sh).
#include <lo/lo.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/ConsoleProcess.h"
#include "bench/FramePipe.h"
#include "bench/LinkSession.h"
#include "bench/Percentiles.h"
#include "show/ShowImage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Channel = 3, Level = 91;
constexpr int OscPort = 29613;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quantize_sync <console program> [presses] [--busy N]\n");
        return 2;
    }
    const int presses = argc > 2 && argv[2][0] != '-' ? std::atoi(argv[2]) : 200;
    int busy = 0;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--busy") busy = std::atoi(argv[i + 1]);

    // One scene, channel 3 dark; picture 1 lights it at 91.
    orv::ShowImage image;
    image.set(orv::param::LastScene, 0);
    image.set(orv::pictureFlagByte(0, Channel), 1);
    image.set(orv::pictureLevelByte(0, Channel), Level);
    QByteArray show(81920, '\0');
    for (int i = 0; i < show.size(); ++i) show[i] = char(image.get(static_cast<std::size_t>(i)));
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    ConsoleProcess run(show, "[Sync]\nSource=link\nBeats=1\n[Quantize]\npicture=beat\nrelease=now\n[OSC]\nEnabled=1\nPort=" +
                                 QByteArray::number(OscPort) + "\nAddress=loopback\n");
    FramePipe frames(run.capture, Channel);
    LinkSession session(128.0, busy);
    ableton::Link& link = session.link;
    if (!session.join(run, frames, argv[1])) return 1;

    lo_address console = lo_address_new("127.0.0.1", std::to_string(OscPort).c_str());
    std::mt19937 random(12345);
    const double beatMs = 60000.0 / 128.0;
    std::uniform_real_distribution<double> phase(60.0, beatMs - 20.0);
    std::vector<std::pair<Clock::time_point, Clock::time_point>> pressed;  // when, and the beat it was meant for
    for (int n = 0; n < presses; ++n) {
        const auto now = link.clock().micros();
        const auto state = link.captureAppSessionState();
        const double beat = std::floor(state.beatAtTime(now, 4.0)) + 1.0;
        const Clock::time_point last = session.steadyTimeOf(state.timeAtBeat(beat, 4.0));
        const Clock::time_point at = last + std::chrono::microseconds(static_cast<long>(phase(random) * 1000));
        const Clock::time_point meant = session.steadyTimeOf(state.timeAtBeat(beat + 1.0, 4.0));
        std::this_thread::sleep_until(at);
        lo_send(console, "/orvantis/picture/1", "i", 1);
        pressed.emplace_back(at, meant);
        std::this_thread::sleep_until(meant + std::chrono::milliseconds(120));
        lo_send(console, "/orvantis/picture/1", "i", 0);  // release=now: dark again at once
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        QCoreApplication::processEvents();
    }
    lo_address_free(console);
    session.finish(run);

    // For each press: the first packet after it that carries the picture.
    const auto seen = frames.seen();
    std::vector<double> late;
    int missed = 0;
    for (const auto& [at, meant] : pressed) {
        bool found = false;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].first < at) continue;
            if (seen[i].first > meant + std::chrono::milliseconds(110)) break;
            if (seen[i].second == Level) {
                late.push_back(ms(seen[i].first - meant));
                found = true;
                break;
            }
        }
        if (!found) ++missed;
    }
    if (late.empty()) {
        std::fprintf(stderr, "no quantized press seen\n");
        return 1;
    }
    const Percentiles p(late);
    std::printf("quantize_sync: %zu presses at 128 BPM, %d busy threads, missed %d: beat to frame p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms, min %.2f ms\n",
                p.size(), busy, missed, p.at(0.5), p.at(0.99), p.max(), p.min());
    return 0;
}
