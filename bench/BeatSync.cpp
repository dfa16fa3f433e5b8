// How close to the music's beat the scene change reaches the wire: this
// program is a Link peer at 128 BPM; the console (--play, [Sync]
// Source=link, a scene a beat) joins its session; for each beat, the time
// from the peer's beat to the arrival of the first frame that carries the
// change, as the virtual interface's pipe hands it over. Prints p50, p99
// and max; with --busy N, N threads spin beside it.
// Run it in a private network namespace (scripts/bench-beat-sync.sh).
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"
#include "bench/ConsoleProcess.h"
#include "bench/FramePipe.h"
#include "bench/LinkSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Channel = 3, Level = 91;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: beat_sync <console program> [beats] [--busy N]\n");
        return 2;
    }
    const int beats = argc > 2 && argv[2][0] != '-' ? std::atoi(argv[2]) : 120;
    int busy = 0;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--busy") busy = std::atoi(argv[i + 1]);

    // Two scenes: channel 3 dark in scene 0, at 91 in scene 1; no fade.
    QByteArray show(81920, '\0');
    show[132] = 1;
    show[133] = 22;
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    show[16384 + 256 + Channel] = char(Level);
    ConsoleProcess run(show, "[Sync]\nSource=link\nBeats=1\n");
    FramePipe frames(run.capture, Channel);
    LinkSession session(128.0, busy);
    ableton::Link& link = session.link;
    if (!session.join(run, frames, argv[1])) return 1;

    // The beats to come, on the steady clock.
    std::vector<Clock::time_point> beatTimes;
    {
        const auto now = link.clock().micros();
        const auto state = link.captureAppSessionState();
        const double first = std::floor(state.beatAtTime(now, 4.0)) + 2.0;
        for (int b = 0; b < beats; ++b) beatTimes.push_back(session.steadyTimeOf(state.timeAtBeat(first + b, 4.0)));
    }
    while (Clock::now() < beatTimes.back() + std::chrono::milliseconds(300)) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    session.finish(run);

    // For each beat: the first packet from 30 ms before it whose level
    // differs from the packet before it (the scene's change).
    const auto seen = frames.seen();
    std::vector<double> late;
    int missed = 0;
    for (const Clock::time_point beat : beatTimes) {
        bool found = false;
        for (std::size_t i = 1; i < seen.size(); ++i) {
            if (seen[i].first < beat - std::chrono::milliseconds(30)) continue;
            if (seen[i].first > beat + std::chrono::milliseconds(200)) break;
            if (seen[i].second != seen[i - 1].second) {
                late.push_back(ms(seen[i].first - beat));
                found = true;
                break;
            }
        }
        if (!found) ++missed;
    }
    if (late.empty()) {
        std::fprintf(stderr, "no scene change seen\n");
        return 1;
    }
    const Percentiles p(late);
    std::printf("beat_sync: %zu beats at 128 BPM, %d busy threads, missed %d: beat to frame p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms, min %.2f ms\n",
                p.size(), busy, missed, p.at(0.5), p.at(0.99), p.max(), p.min());
    return 0;
}
