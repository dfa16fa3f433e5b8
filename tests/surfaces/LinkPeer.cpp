// A Link peer for the tests and the beat_sync bench, on the Link library's
// own headers. Reads commands from stdin, one a line:
//   status       -> "peers N tempo X"
//   tempo X      sets the session's tempo
//   beats N      prints the steady-clock time (ns) of the next N beats, one
//                a line, each as it falls ("beat <number> <ns>")
// and ends at end of input.
#include <ableton/Link.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const double bpm = argc > 1 ? std::stod(argv[1]) : 120.0;
    ableton::Link link(bpm);
    link.enable(true);
    std::string command;
    while (std::cin >> command) {
        if (command == "status") {
            std::printf("peers %zu tempo %.3f\n", link.numPeers(), link.captureAppSessionState().tempo());
        } else if (command == "tempo") {
            double t = 0;
            std::cin >> t;
            auto state = link.captureAppSessionState();
            state.setTempo(t, link.clock().micros());
            link.commitAppSessionState(state);
            std::printf("ok\n");
        } else if (command == "beats") {
            int n = 0;
            std::cin >> n;
            for (int i = 0; i < n; ++i) {
                const auto now = link.clock().micros();
                const auto state = link.captureAppSessionState();
                const double next = std::floor(state.beatAtTime(now, 4.0)) + 1.0;
                const auto at = state.timeAtBeat(next, 4.0);
                // Link's clock is the raw monotonic one; the offset to the
                // steady clock is read beside it.
                const auto steady = std::chrono::steady_clock::now().time_since_epoch();
                const auto raw = link.clock().micros();
                const auto steadyAt = std::chrono::duration_cast<std::chrono::nanoseconds>(steady) +
                                      std::chrono::duration_cast<std::chrono::nanoseconds>(at - raw);
                std::this_thread::sleep_for(at - link.clock().micros() + std::chrono::milliseconds(1));
                std::printf("beat %lld %lld\n", static_cast<long long>(next), static_cast<long long>(steadyAt.count()));
                std::fflush(stdout);
            }
        }
        std::fflush(stdout);
    }
    link.enable(false);
    return 0;
}
