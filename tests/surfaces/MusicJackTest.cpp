// The music clock through a JACK server of the test's own (jackd's dummy
// driver): a MIDI clock at 128 BPM steps a playing show a scene a beat and
// Stop stops it; the console's clock out runs at its tempo; a click track
// (made by sox) played into the console's audio input gives its tempo; taps
// reach the beat through the control `tap`.
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "controls/ControlRegistry.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "show/CueList.h"
#include "output/OutputEngine.h"
#include "output/VirtualDriver.h"
#include "show/SettingsFile.h"
#include "show/ShowImage.h"
#include "surfaces/LineFit.h"
#include "surfaces/MidiService.h"
#include "surfaces/SyncService.h"
#include "surfaces/MtcDecoder.h"
#include "surfaces/TimecodeService.h"
#include "tests/surfaces/JackServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Patience = 30000;  // ms: a wait on a condition, never a measure

// The time of every beat the output lands, taken on the output thread as
// its frame leaves: a busy test thread polling for them could miss one.
struct LandedBeats final : orv::FrameListener {
    const orv::OutputEngine* engine = nullptr;
    std::array<std::int64_t, 512> at{};
    std::atomic<std::size_t> count{0};
    std::uint64_t seen = 0;
    void frameReady(const orv::Frame&) override {
        const auto news = engine->lastBeat();
        if (news.beats == seen) return;
        seen = news.beats;
        const std::size_t n = count.load(std::memory_order_relaxed);
        if (n == at.size()) return;
        at[n] = news.landedNs;
        count.store(n + 1, std::memory_order_release);
    }
    std::size_t size() const { return count.load(std::memory_order_acquire); }
};

// The longest gap between two frames the output sent, from `since` on,
// taken on the output thread.
struct FrameGaps final : orv::FrameListener {
    std::atomic<std::int64_t> last{0}, longest{0};
    std::atomic<std::size_t> frames{0};
    void frameReady(const orv::Frame&) override {
        const std::int64_t now = Clock::now().time_since_epoch().count();
        const std::int64_t before = last.exchange(now, std::memory_order_relaxed);
        if (before != 0 && now - before > longest.load(std::memory_order_relaxed))
            longest.store(now - before, std::memory_order_relaxed);
        frames.fetch_add(1, std::memory_order_relaxed);
    }
    void restart() {
        longest.store(0);
        frames.store(0);
    }
    double longestMs() const { return static_cast<double>(longest.load()) / 1e6; }
};

// The console's parts that the music clock drives: a show of two scenes
// playing, its output tick, the MIDI port and the music clock.
struct Console {
    explicit Console(const QString& dir, const std::string& syncSection) {
        ini = (dir + QStringLiteral("/Orvy.ini")).toStdString();
        QFile f(QString::fromStdString(ini));
        f.open(QIODevice::WriteOnly);
        f.write(("[Sync]\n" + syncSection).c_str());
        f.close();
        image.set(orv::param::LastScene, 1);
        image.set(orv::param::Temp, 22);  // 484 ms a scene under the own tempo
        engine.controls().playing.store(true);
        engine.beatClock().restart(484, Clock::now());
        landed.engine = &engine;
        engine.addFrameListener(&landed);
        engine.addFrameListener(&gaps);
        engine.startTick(false);
        midi = std::make_unique<MidiService>(registry, (dir + QStringLiteral("/midi.ini")).toStdString());
        sync = std::make_unique<SyncService>(registry, engine, image, ini, midi.get());
    }
    ~Console() {
        sync.reset();
        midi.reset();
        engine.stopTick();
    }
    std::string ini;
    orv::ShowImage image;
    orv::VirtualDriver driver{std::filesystem::temp_directory_path() / "orv-music-test.dmx"};
    orv::UsbLink usb{driver};
    orv::OutputEngine engine{image, usb};
    orv::ControlRegistry registry;
    std::unique_ptr<MidiService> midi;
    std::unique_ptr<SyncService> sync;
    LandedBeats landed;
    FrameGaps gaps;
};

// When picture 1 comes into the frames, taken on the output thread as each
// frame leaves.
struct PictureArrivals final : orv::FrameListener {
    const orv::OutputControls* controls = nullptr;
    std::array<std::int64_t, 256> at{};
    std::atomic<std::size_t> count{0};
    bool lit = false;
    void frameReady(const orv::Frame&) override {
        const bool now = controls->pictureShown(0);
        if (now && !lit) {
            const std::size_t n = count.load(std::memory_order_relaxed);
            if (n < at.size()) {
                at[n] = Clock::now().time_since_epoch().count();
                count.store(n + 1, std::memory_order_release);
            }
        }
        lit = now;
    }
};

// The whole console (its control model with the presses that wait) on the
// music clock.
struct QuantizedConsole {
    explicit QuantizedConsole(const QString& dir) {
        ini = (dir + QStringLiteral("/Orvy.ini")).toStdString();
        QFile f(QString::fromStdString(ini));
        f.open(QIODevice::WriteOnly);
        f.write("[Sync]\nSource=midiclock\nBeats=1\n[Quantize]\npicture=beat\nrelease=now\n");
        f.close();
        orv::registerConsoleControls(console);
        console.quantizer.configure(orv::ReadQuantizeSettings(ini));
        arrivals.controls = &console.engine.controls();
        console.engine.addFrameListener(&arrivals);
        console.engine.startTick(false);
        midi = std::make_unique<MidiService>(console.controls, (dir + QStringLiteral("/midi.ini")).toStdString());
        sync = std::make_unique<SyncService>(console.controls, console.engine, console.core.image(), ini, midi.get());
    }
    ~QuantizedConsole() {
        sync.reset();
        midi.reset();
        console.engine.stopTick();
    }
    std::string ini;
    orv::Console console{std::make_unique<orv::VirtualDriver>(std::filesystem::temp_directory_path() / "orv-quantize-test.dmx")};
    std::unique_ptr<MidiService> midi;
    std::unique_ptr<SyncService> sync;
    PictureArrivals arrivals;
};

// When each scene first comes into the frames, taken on the output thread.
struct SceneArrivals final : orv::FrameListener {
    const orv::ShowImage* image = nullptr;
    std::array<std::int64_t, 16> at{};
    void frameReady(const orv::Frame&) override {
        const int scene = image->currentScene();
        if (scene < 16 && at[static_cast<std::size_t>(scene)] == 0)
            at[static_cast<std::size_t>(scene)] = Clock::now().time_since_epoch().count();
    }
    void forget() { at.fill(0); }
};

// The whole console on MIDI Time Code: a show of four scenes with its cues.
struct TimecodeConsole {
    explicit TimecodeConsole(const QString& dir) {
        const std::string ini = (dir + QStringLiteral("/Orvy.ini")).toStdString();
        QFile f(QString::fromStdString(ini));
        f.open(QIODevice::WriteOnly);
        f.write("[Timecode]\nSource=mtc\nRate=25\nFreewheel=10\n");
        f.close();
        orv::registerConsoleControls(console);
        console.core.image().set(orv::param::LastScene, 3);
        console.core.cues() = orv::readCueText("01:00:00:00 scene 1\n01:00:02:12 scene 2\n01:00:03:20 scene 3\n",
                                               orv::TimecodeRate::Fps25, 3);
        arrivals.image = &console.core.image();
        console.engine.addFrameListener(&arrivals);
        console.engine.startTick(false);
        midi = std::make_unique<MidiService>(console.controls, (dir + QStringLiteral("/midi.ini")).toStdString());
        timecode = std::make_unique<TimecodeService>(console.controls, ini, midi.get());
        timecode->attach(console);
    }
    ~TimecodeConsole() {
        timecode.reset();
        midi.reset();
        console.engine.stopTick();
    }
    orv::Console console{std::make_unique<orv::VirtualDriver>(std::filesystem::temp_directory_path() / "orv-timecode-test.dmx")};
    std::unique_ptr<MidiService> midi;
    std::unique_ptr<TimecodeService> timecode;
    SceneArrivals arrivals;
};

// A drum machine of the test's own: a MIDI clock on absolute deadlines.
struct ClockSender {
    RtMidiOut out{RtMidi::UNIX_JACK, "drum-machine"};
    std::thread thread;
    std::atomic<bool> stop{false};
    bool connect() {
        out.setErrorCallback(&orv::test::quietMidi, nullptr);
        const int to = orv::test::orvantisPort(out);
        if (to < 0) return false;
        out.openPort(static_cast<unsigned>(to), "clock-out");
        return out.isPortOpen();
    }
    void send(unsigned char b) { out.sendMessage(&b, 1); }
    void run(double bpm, int beats) {
        thread = std::thread([this, bpm, beats] {
            send(0xFA);
            const auto start = Clock::now();
            const auto pulse = std::chrono::nanoseconds(std::llround(60e9 / bpm / 24));
            for (int i = 0; i < beats * 24 && !stop; ++i) {
                std::this_thread::sleep_until(start + pulse * i);
                send(0xF8);
            }
        });
    }
    void finish() {
        if (thread.joinable()) thread.join();
    }
    ~ClockSender() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

// Plays a file of 32-bit float samples into the console's audio input.
struct Player {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::vector<float> samples;
    std::atomic<std::size_t> at{0};
    static int process(jack_nframes_t n, void* self) {
        auto* p = static_cast<Player*>(self);
        auto* out = static_cast<float*>(jack_port_get_buffer(p->port, n));
        std::size_t pos = p->at.load(std::memory_order_relaxed);
        for (jack_nframes_t i = 0; i < n; ++i) out[i] = pos < p->samples.size() ? p->samples[pos++] : 0.0f;
        p->at.store(pos, std::memory_order_relaxed);
        return 0;
    }
    bool start(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = f.readAll();
        samples.resize(static_cast<std::size_t>(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        client = jack_client_open("click-track", JackNoStartServer, nullptr);
        if (!client) return false;
        port = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, &Player::process, this);
        if (jack_activate(client) != 0) return false;
        return jack_connect(client, jack_port_name(port), "Orvantis-audio:in") == 0;
    }
    ~Player() {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }
};

}  // namespace

class MusicJackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    orv::test::JackServer jack;

private slots:
    void initTestCase() {
        const QString failed = jack.start(64);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        qputenv("ORVANTIS_MIDI_API", "jack");
    }

    void aMidiClockStepsTheShowOnItsBeatsAndStopStopsIt() {
        Console console(dir.path(), "Source=midiclock\nBeats=1\n");
        QVERIFY(console.midi->available());
        ClockSender drums;
        QTRY_VERIFY_WITH_TIMEOUT(drums.connect(), Patience);
        const std::size_t first = console.landed.size();
        drums.run(128.0, 62);
        QTRY_VERIFY_WITH_TIMEOUT(console.landed.size() >= first + 61, Patience + 30000);
        // The tempo shown within half a BPM: a busy machine hands the pulses
        // over milliseconds late now and then, and a DJ reads 127.8 as 128.
        // (The median line's own precision is held offline: remote_core_tests.)
        QVERIFY2(std::abs(console.sync->status().bpm - 128.0) <= 0.5 && console.sync->stateText().contains(QStringLiteral(" BPM")),
                 qPrintable(console.sync->stateText()));
        // Past the first beats (the tempo is found from two beats of pulses),
        // a scene every 468.75 ms, within one frame.
        const std::size_t end = console.landed.size();
        const std::vector<std::int64_t> steps(console.landed.at.begin() + static_cast<std::ptrdiff_t>(end - 60),
                                              console.landed.at.begin() + static_cast<std::ptrdiff_t>(end));
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const double gapMs = static_cast<double>(steps[i] - steps[i - 1]) / 1e6;
            QVERIFY2(std::abs(gapMs - 468.75) <= 50.0, qPrintable(QStringLiteral("step %1: %2 ms").arg(i).arg(gapMs)));
        }
        drums.thread.join();
        drums.send(0xFC);
        QTRY_VERIFY_WITH_TIMEOUT(console.sync->stateText().contains(QStringLiteral("стоп")), Patience);
        const std::size_t stopped = console.landed.size();
        QTest::qWait(1500);  // three beats' time: a stopped clock steps nothing
        QCOMPARE(console.landed.size(), stopped);
    }

    // Flash pictures quantized to the beat of a MIDI clock at 120 BPM: 100
    // presses at random phases of their beats each light the picture in the
    // frame of the next beat, as the drum machine's own clock counts its
    // beats; a press a hair after a beat goes at once; quantized to the bar,
    // presses land on downbeats only; unquantized, at once.
    void aPressWaitsForTheMidiClocksNextBeat() {
        QuantizedConsole q(dir.path());
        QVERIFY(q.midi->available());
        ClockSender drums;
        QTRY_VERIFY_WITH_TIMEOUT(drums.connect(), Patience);
        constexpr auto Beat = std::chrono::milliseconds(500);
        const auto start = Clock::now() + std::chrono::milliseconds(50);
        const auto beatAt = [start, Beat](long k) { return start + Beat * k; };
        drums.thread = std::thread([&drums, start] {
            drums.send(0xFA);  // beat 0, a downbeat
            const auto pulse = std::chrono::nanoseconds(std::llround(60e9 / 120.0 / 24));
            for (int i = 0; i < 150 * 24 && !drums.stop; ++i) {
                std::this_thread::sleep_until(start + pulse * i);
                drums.send(0xF8);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(q.sync->status().bpm > 119.0 && q.sync->status().bpm < 121.0, Patience);
        QTest::qWait(1500);  // the grid settles on the pulses
        std::mt19937 random(7);
        std::uniform_int_distribution<int> phase(60, 470);
        // One press in the given beat; returns when its picture came into the frames.
        const auto pressIn = [&](long beat) -> std::optional<Clock::time_point> {
            const auto pressAt = beatAt(beat) + std::chrono::milliseconds(phase(random));
            while (Clock::now() < pressAt) QTest::qWait(1);
            const std::size_t before = q.arrivals.count.load();
            if (!q.console.controls.set("picture/1", 1, orv::ChangeOrigin::Osc)) return std::nullopt;
            if (!q.console.quantizer.waiting("picture/1")) return std::nullopt;  // outside the 40 ms after a beat, it waits
            const auto until = Clock::now() + std::chrono::seconds(3);
            while (q.arrivals.count.load() == before && Clock::now() < until) QTest::qWait(1);
            if (q.arrivals.count.load() == before) return std::nullopt;
            q.console.quantizer.takeLanded();
            q.console.controls.set("picture/1", 0, orv::ChangeOrigin::Osc);  // release=now
            return Clock::time_point(Clock::duration(q.arrivals.at[before]));
        };
        const auto shownAll = [](const std::vector<double>& ms) {
            QStringList shown;
            for (const double o : ms) shown << QString::number(o, 'f', 2);
            return shown.join(QLatin1Char(' '));
        };

        std::vector<double> offMs;
        long beat = (Clock::now() - start) / Beat + 1;
        for (int n = 0; n < 100; ++n) {
            const auto lit = pressIn(beat);
            QVERIFY2(lit, qPrintable(QStringLiteral("press %1 did not wait for its beat, or never landed").arg(n)));
            offMs.push_back(std::chrono::duration<double, std::milli>(*lit - beatAt(beat + 1)).count());
            // The next press in the beat the picture landed on.
            beat = std::max(beat + 1, static_cast<long>((Clock::now() - start) / Beat));
        }
        // Every press on the beat it was meant for (not a frame before or
        // after), and as a rule within 2 ms of it.
        std::vector<double> sorted = offMs;
        std::sort(sorted.begin(), sorted.end());
        for (const double o : offMs) QVERIFY2(std::abs(o) < 25.0, qPrintable(shownAll(offMs)));
        QVERIFY2(std::abs(sorted[sorted.size() / 2]) <= 2.0, qPrintable(shownAll(offMs)));

        // A hair late (20 ms after a beat): at once.
        beat = (Clock::now() - start) / Beat + 1;
        while (Clock::now() < beatAt(beat) + std::chrono::milliseconds(20)) QTest::qWait(1);
        QVERIFY(q.console.controls.set("picture/1", 1, orv::ChangeOrigin::Osc));
        QVERIFY(!q.console.quantizer.waiting("picture/1"));
        QVERIFY(q.console.state.pictures[0].value());
        QVERIFY(q.console.controls.set("picture/1", 0, orv::ChangeOrigin::Osc));

        // The bar: each press waits for the next downbeat (every fourth beat from the start).
        orv::QuantizeSettings settings = q.console.quantizer.settings();
        settings.actions[0] = "bar";
        q.console.quantizer.configure(settings);
        std::vector<double> barMs;
        for (int n = 0; n < 4; ++n) {
            beat = (Clock::now() - start) / Beat + 1 + n % 2;  // presses in either half of a bar
            const auto lit = pressIn(beat);
            QVERIFY(lit);
            const long downbeat = (beat / 4 + 1) * 4;
            barMs.push_back(std::chrono::duration<double, std::milli>(*lit - beatAt(downbeat)).count());
        }
        for (const double o : barMs) QVERIFY2(std::abs(o) < 25.0, qPrintable(shownAll(barMs)));

        // Off: at once, whatever the phase.
        settings.actions[0] = "off";
        q.console.quantizer.configure(settings);
        QVERIFY(q.console.controls.set("picture/1", 1, orv::ChangeOrigin::Osc));
        QVERIFY(!q.console.quantizer.waiting("picture/1"));
        QVERIFY(q.console.state.pictures[0].value());
        drums.stop = true;
    }

    // MTC at 25 fps from 00:59:58:00 through 01:00:05:00: each cue's scene
    // in the frames within 5 ms of the cue's time as the sender sent it; a
    // full frame to 01:00:04:00 goes to the cue in force at once; the code
    // stopped, the chase holds, then stops after the freewheel.
    void theShowFollowsMidiTimeCodeToTheFrame() {
        TimecodeConsole tc(dir.path());
        QVERIFY(tc.midi->available());
        ClockSender daw;  // its port: a DAW's MTC out
        QTRY_VERIFY_WITH_TIMEOUT(daw.connect(), Patience);
        const orv::TimecodeRate rate = orv::TimecodeRate::Fps25;
        const std::int64_t first = orv::frameNumber({0, 59, 58, 0}, rate), last = orv::frameNumber({1, 0, 5, 0}, rate);
        const auto start = Clock::now() + std::chrono::milliseconds(100);
        // The quarter frames of frames first, first + 2, … : quarter k at start + 10 ms · k.
        daw.thread = std::thread([&daw, start, first, last, rate] {
            std::int64_t k = 0;
            for (std::int64_t frame = first; frame < last && !daw.stop; frame += 2) {
                const orv::Timecode t = orv::fromFrameNumber(frame, rate);
                for (int n = 0; n < 8; ++n, ++k) {
                    std::this_thread::sleep_until(start + std::chrono::milliseconds(10) * k);
                    unsigned char m[2] = {0xF1, orv::mtcQuarterFrame(t, rate, n)};
                    daw.out.sendMessage(m, 2);
                }
            }
        });
        const auto cueAt = [start, first, rate](const orv::Timecode& t) {
            return start + std::chrono::milliseconds(40) * (orv::frameNumber(t, rate) - first);
        };
        QTRY_VERIFY_WITH_TIMEOUT(tc.arrivals.at[2] != 0, 10000);
        const auto off = [&](int scene, const orv::Timecode& t) {
            return std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(tc.arrivals.at[static_cast<std::size_t>(scene)])) -
                                                             cueAt(t)).count();
        };
        QVERIFY2(std::abs(off(1, {1, 0, 0, 0})) <= 5.0, qPrintable(QString::number(off(1, {1, 0, 0, 0}))));
        QVERIFY2(std::abs(off(2, {1, 0, 2, 12})) <= 5.0, qPrintable(QString::number(off(2, {1, 0, 2, 12}))));
        QVERIFY(tc.timecode->stateText().startsWith(QStringLiteral("MTC: 01:00:0")));
        QCOMPARE(tc.console.controls.value("scene"), std::optional<int>(2));
        daw.stop = true;
        daw.thread.join();
        // Relocated by a full frame to 01:00:04:00: the cue in force there at once.
        unsigned char full[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0, 4, 0, 0xF7};
        tc.console.core.image().set(orv::param::CurrentScene, 0);
        tc.arrivals.forget();
        daw.out.sendMessage(full, 10);
        QTRY_COMPARE_WITH_TIMEOUT(tc.console.core.image().currentScene(), 3, 2000);
        // No more code: held through the freewheel, then no signal.
        QTRY_VERIFY_WITH_TIMEOUT(tc.timecode->stateText() == QStringLiteral("MTC: нет сигнала"), 2000);
        QCOMPARE(tc.console.core.image().currentScene(), 3);
    }

    // MTC out: while the console plays its own show, quarter frames leave
    // the MIDI output at 25 fps; decoded, the code runs with the clock
    // from Play.
    void theConsoleSendsMidiTimeCodeWhileItPlays() {
        TimecodeConsole tc(dir.path());
        orv::TimecodeSettings settings = tc.timecode->settings();
        settings.source = "off";
        settings.mtcOut = true;
        tc.timecode->configure(settings);
        RtMidiIn in{RtMidi::UNIX_JACK, "video-player"};
        in.ignoreTypes(false, false, true);
        struct Heard {
            std::mutex mutex;
            orv::MtcDecoder decoder;
            std::optional<orv::TimecodePosition> last;
        } heard;
        orv::test::QuietClose quietly{in};
        in.setCallback(
            [](double, std::vector<unsigned char>* m, void* self) {
                auto& h = *static_cast<Heard*>(self);
                std::lock_guard lock(h.mutex);
                if (const auto p = h.decoder.take(*m, Clock::now())) h.last = p;
            },
            &heard);
        const int from = orv::test::orvantisPort(in);
        QVERIFY(from >= 0);
        in.openPort(static_cast<unsigned>(from), "from-orvantis");
        const auto played = Clock::now();
        tc.console.play();
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            std::lock_guard lock(heard.mutex);
            return heard.last && heard.last->code > std::chrono::seconds(1);
        }(), 5000);
        std::lock_guard lock(heard.mutex);
        const double drift = std::chrono::duration<double, std::milli>(heard.last->code - (heard.last->at - played)).count();
        QVERIFY2(std::abs(drift) < 80.0, qPrintable(QString::number(drift)));  // two frames at 25 fps
        QCOMPARE(heard.last->rate, orv::TimecodeRate::Fps25);
    }

    void aClockFasterThanTheFramesIsRefusedAndTheFramesNeverStop() {
        Console console(dir.path(), "Source=midiclock\nBeats=1\n");
        QVERIFY(console.midi->available());
        ClockSender drums;
        QTRY_VERIFY_WITH_TIMEOUT(drums.connect(), Patience);
        console.gaps.restart();
        drums.run(2500.0, 2500 / 6);  // pulses at 1 kHz for 10 s
        QTRY_VERIFY_WITH_TIMEOUT(console.sync->stateText().contains(QStringLiteral("не принят")), Patience);
        const std::size_t landed = console.landed.size();
        drums.finish();
        drums.send(0xFC);
        QTest::qWait(3000);
        // The scenes stood, the frames went on at twenty a second throughout.
        QCOMPARE(console.landed.size(), landed);
        QVERIFY2(console.gaps.longestMs() <= 60.0, qPrintable(QString::number(console.gaps.longestMs())));
        QVERIFY2(console.gaps.frames.load() >= 12 * 20 - 10, qPrintable(QString::number(console.gaps.frames.load())));
        // Every surface is shown a sane tempo.
        QVERIFY(console.registry.value("sync/bpm").value_or(0) <= orv::FastestBpm * 10);
    }

    void tapsFiftyTimesASecondAreNoTempo() {
        Console console(dir.path(), "Source=tap\nBeats=1\n");
        console.gaps.restart();
        for (int i = 0; i < 50; ++i) {
            QVERIFY(console.registry.set("tap", 1, orv::ChangeOrigin::Osc));
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(console.sync->stateText().contains(QStringLiteral("не принят")), Patience);
        const std::size_t landed = console.landed.size();
        QTest::qWait(1000);
        QCOMPARE(console.landed.size(), landed);
        QVERIFY2(console.gaps.longestMs() <= 60.0, qPrintable(QString::number(console.gaps.longestMs())));
    }

    void theClockOutRunsAtTheConsolesTempo() {
        Console console(dir.path(), "Source=own\nClockOut=1\n");
        RtMidiIn in{RtMidi::UNIX_JACK, "clock-listener"};
        in.ignoreTypes(true, false, true);
        struct Pulses {
            std::mutex mutex;
            std::vector<Clock::time_point> at;
            bool started = false;
        } pulses;
        orv::test::QuietClose quietly{in};  // before what its callback fills goes
        in.setCallback(
            [](double, std::vector<unsigned char>* m, void* self) {
                auto& p = *static_cast<Pulses*>(self);
                std::lock_guard lock(p.mutex);
                if (m->size() == 1 && (*m)[0] == 0xF8) p.at.push_back(Clock::now());
                if (m->size() == 1 && (*m)[0] == 0xFA) p.started = true;
            },
            &pulses);
        const int from = orv::test::orvantisPort(in);
        QVERIFY(from >= 0);
        in.openPort(static_cast<unsigned>(from), "from-orvantis");
        const auto count = [&] {
            std::lock_guard lock(pulses.mutex);
            return pulses.at.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(count() > 24 * 8, Patience);
        std::vector<Clock::time_point> at;
        {
            std::lock_guard lock(pulses.mutex);
            at = pulses.at;
            QVERIFY(pulses.started);  // the show plays: Start went out
        }
        // t = 22: a scene every 484 ms, 123.97 BPM; 24 pulses a beat. The
        // pulses are timed as this busy test hears them: a line through them
        // that a late burst does not tilt.
        auto fit = std::make_unique<orv::MedianLine<24 * 8>>();
        for (std::size_t i = at.size() - 24 * 8; i < at.size(); ++i)
            fit->add(static_cast<double>(i), std::chrono::duration<double>(at[i] - at.front()).count());
        const auto line = fit->risingLine();
        QVERIFY(line);
        const double bpm = 60.0 / (line->slope * 24.0);
        QVERIFY2(std::abs(bpm - 60000.0 / 484.0) < 1.5, qPrintable(QString::number(bpm)));
    }

    void aClickTrackAt126BpmIsHeardAt126() {
        const QString click = dir.filePath(QStringLiteral("click.f32"));
        // A 20 ms click every 60/126 s, at the server's rate.
        QProcess sox;
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                                          QStringLiteral("1"), QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                          QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"), click,
                                          QStringLiteral("synth"), QStringLiteral("0.02"), QStringLiteral("square"),
                                          QStringLiteral("1000"), QStringLiteral("vol"), QStringLiteral("0.7"), QStringLiteral("pad"),
                                          QStringLiteral("0"), QString::number(60.0 / 126.0 - 0.02, 'f', 6),
                                          QStringLiteral("repeat"), QStringLiteral("40")});
        QVERIFY2(sox.waitForFinished(30000) && sox.exitCode() == 0, qPrintable(QString::fromLocal8Bit(sox.readAllStandardError())));
        Console console(dir.path(), "Source=audio\nBeats=1\n");
        QVERIFY2(!console.sync->stateText().startsWith(QStringLiteral("Нет")), qPrintable(console.sync->stateText()));
        Player player;
        QVERIFY(player.start(click));
        // The tempo is heard within ten seconds of sound (the offline test feeds
        // exactly ten: music_tests); here the sound comes through JACK in real time, and a
        // loaded machine's worker may lag it, so only the outcome is waited for.
        const auto heard = [&] { return std::abs(console.sync->status().bpm - 126.0) <= 1.0; };
        QTRY_VERIFY2_WITH_TIMEOUT(heard(), qPrintable(console.sync->stateText() + QStringLiteral(" after %1 samples").arg(player.at.load())), Patience);
        QVERIFY(console.sync->stateText().contains(QStringLiteral("Звук")));
    }

    void tapsReachTheBeatThroughTheControl() {
        Console console(dir.path(), "Source=tap\nBeats=1\n");
        const std::size_t before = console.landed.size();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(console.registry.set("tap", 1, orv::ChangeOrigin::Osc));
            QTest::qWait(250);
        }
        const double bpm = console.sync->status().bpm;
        QVERIFY2(bpm > 150 && bpm < 300, qPrintable(QString::number(bpm)));  // about 240: taps every 250 ms
        // Every surface is shown the BPM in tenths, and none may set it.
        QTRY_COMPARE_WITH_TIMEOUT(console.registry.value("sync/bpm").value_or(0), static_cast<int>(std::lround(bpm * 10)), Patience);
        QVERIFY(!console.registry.set("sync/bpm", 1200, orv::ChangeOrigin::Osc));
        QTRY_VERIFY_WITH_TIMEOUT(console.landed.size() >= before + 3, Patience);
    }
};

QTEST_MAIN(MusicJackTest)
#include "MusicJackTest.moc"
