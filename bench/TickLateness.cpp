// How late the output tick wakes and how far it drifts.
//
//   tick_lateness [ticks=1200] [--plain] [--no-rt]
//
// Default: the console's own ticker (absolute deadlines, real-time priority
// where granted). --plain: the naive loop of sleeping one period after each
// tick's work, for comparison. Lateness is measured against deadline k =
// start + k * 50 ms. Load the machine with other processes to see the
// difference (scripts/bench-tick-lateness.sh does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"

#include "output/OutputFrame.h"
#include "output/PeriodicTicker.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono;

namespace {

void report(const char* mode, bool realtime, const std::vector<double>& lateMs, double driftMs) {
    const Percentiles late(lateMs);
    std::printf("mode=%s realtime=%s ticks=%zu lateness_ms p50=%.3f p99=%.3f max=%.3f drift_ms=%.3f\n", mode,
                realtime ? "yes" : "no", late.size(), late.at(0.50), late.at(0.99), late.max(), driftMs);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t ticks = 1200;
    bool plain = false, realtime = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--plain")) plain = true;
        else if (!std::strcmp(argv[i], "--no-rt")) realtime = false;
        else ticks = std::stoul(argv[i]);
    }
    const milliseconds period(orv::OutputPeriod);
    std::vector<double> lateMs;
    lateMs.reserve(ticks);

    if (plain) {
        const auto start = Clock::now();
        for (std::size_t k = 1; k <= ticks; ++k) {
            std::this_thread::sleep_for(period);
            lateMs.push_back(duration<double, std::milli>(Clock::now() - (start + k * period)).count());
        }
        report("plain-sleep", false, lateMs, lateMs.back());
        return 0;
    }

    orv::PeriodicTicker ticker;
    std::atomic<std::size_t> done{0};
    std::vector<double> samples(ticks);
    Clock::time_point firstDeadline{}, lastWake{};
    ticker.start(
        period,
        [&](Clock::time_point deadline) {
            const auto now = Clock::now();
            const std::size_t k = done.load(std::memory_order_relaxed);
            if (k >= ticks) return;
            if (k == 0) firstDeadline = deadline;
            samples[k] = duration<double, std::milli>(now - deadline).count();
            lastWake = now;
            done.store(k + 1, std::memory_order_release);
        },
        realtime);
    while (done.load(std::memory_order_acquire) < ticks) std::this_thread::sleep_for(milliseconds(100));
    ticker.stop();
    const double drift =
        duration<double, std::milli>(lastWake - (firstDeadline + (ticks - 1) * period)).count();
    report("absolute-deadline", ticker.realtime(), samples, drift);
    return 0;
}
