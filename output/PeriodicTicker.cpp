#include "output/PeriodicTicker.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cerrno>

namespace orv {

namespace {

constexpr int TickPriority = 20;  // above ordinary work, below the kernel's own threads

timespec toTimespec(PeriodicTicker::Clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// steady_clock is CLOCK_MONOTONIC here, so its time points are valid
// absolute deadlines for clock_nanosleep.
void sleepUntil(PeriodicTicker::Clock::time_point deadline) {
    const timespec ts = toTimespec(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

bool askForRealtime() {
    sched_param sp{};
    sp.sched_priority = TickPriority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
}

}  // namespace

void PeriodicTicker::start(std::chrono::milliseconds period, Tick tick, bool wantRealtime) {
    stop();
    tick_ = std::move(tick);
    stopRequested_.store(false, std::memory_order_relaxed);
    thread_ = std::thread([this, period, wantRealtime] { run(period, wantRealtime); });
}

void PeriodicTicker::stop() {
    if (!thread_.joinable()) return;
    stopRequested_.store(true, std::memory_order_relaxed);
    thread_.join();
}

void PeriodicTicker::run(std::chrono::milliseconds period, bool wantRealtime) {
    pthread_setname_np(pthread_self(), "orv-output-tick");
    realtime_.store(wantRealtime && askForRealtime(), std::memory_order_relaxed);

    Clock::time_point deadline = Clock::now() + period;
    while (true) {
        sleepUntil(deadline);
        if (stopRequested_.load(std::memory_order_relaxed)) break;
        tick_(deadline);
        deadline += period;
        const auto now = Clock::now();
        if (now >= deadline + period) {  // stalled for whole periods: skip them
            const auto missed = (now - deadline) / period;
            deadline += missed * period;
        }
    }
}

}  // namespace orv
