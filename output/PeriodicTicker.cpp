#include "output/PeriodicTicker.h"

#include "output/FramePacer.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

namespace {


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
    sp.sched_priority = TickRealtimePriority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
}

}  // namespace

void PeriodicTicker::start(std::chrono::milliseconds period, Tick tick, bool wantRealtime, ChangeFrames changes) {
    stop();
    tick_ = std::move(tick);
    changes_ = std::move(changes);
    stopRequested_.store(false, std::memory_order_relaxed);
    thread_ = std::thread([this, period, wantRealtime] { run(period, wantRealtime); });
    // The thread has asked for its priority once it gives its id: wait for
    // that (briefly), so that what is reported is what the thread got.
    for (int i = 0; i < 1000 && tid_.load(std::memory_order_acquire) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PeriodicTicker::stop() {
    if (!thread_.joinable()) return;
    stopRequested_.store(true, std::memory_order_relaxed);
    if (changes_.signal) changes_.signal->wake();
    thread_.join();
    tid_.store(0, std::memory_order_release);
}

bool PeriodicTicker::runsRealtime() const {
    const int tid = threadId();
    if (tid == 0) return false;
    // Asked of the kernel by thread id: the C library keeps its own note of
    // a thread's policy once read, which a broker raising the thread from
    // outside never updates.
    const int policy = ::sched_getscheduler(tid);
    if (policy < 0) return false;
    // Either real-time policy: the kernel's FIFO, or the round robin a
    // desktop broker such as RealtimeKit grants.
    const int plain = policy & ~SCHED_RESET_ON_FORK;
    return plain == SCHED_FIFO || plain == SCHED_RR;
}

void PeriodicTicker::run(std::chrono::milliseconds period, bool wantRealtime) {
    pthread_setname_np(pthread_self(), "orv-output-tick");
    realtime_.store(wantRealtime && askForRealtime(), std::memory_order_relaxed);
    tid_.store(static_cast<int>(gettid()), std::memory_order_release);

    ChangeSignal* const signal = changes_.signal;
    FramePacer pacer(period, signal ? changes_.wireTime : Clock::duration::zero(), Clock::now());
    while (!stopRequested_.load(std::memory_order_relaxed)) {
        const auto now = Clock::now();
        const std::optional<Clock::time_point> step = changes_.nextStep ? changes_.nextStep() : std::nullopt;
        const FramePacer::Plan plan = pacer.next(now, signal && signal->pending(), step);
        switch (plan.step) {
            case FramePacer::Step::Sleep:
                if (plan.wakeOnChange && signal) signal->waitUntil(plan.until);
                else sleepUntil(plan.until);
                break;
            case FramePacer::Step::Tick: {
                const Clock::time_point at = pacer.tickRunsAt(now, step);
                pacer.frameSent(now);
                tick_(at);
                pacer.tickDone(Clock::now(), at);
                break;
            }
            case FramePacer::Step::Change:
                if (changes_.send()) pacer.frameSent(now);
                break;
        }
    }
}

}  // namespace orv
