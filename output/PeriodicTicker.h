// A periodic tick on a thread of its own, on absolute deadlines: deadline k is
// start + k·period, so the period never drifts and the tick's own run time
// never stretches it. One tick at a time; a tick that overran its next
// deadline is followed at once, and whole periods missed are skipped rather
// than burst out.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace orv {

class PeriodicTicker {
public:
    using Clock = std::chrono::steady_clock;
    using Tick = std::function<void(Clock::time_point deadline)>;

    PeriodicTicker() = default;
    ~PeriodicTicker() { stop(); }
    PeriodicTicker(const PeriodicTicker&) = delete;
    PeriodicTicker& operator=(const PeriodicTicker&) = delete;

    // Asks for real-time scheduling and goes on without it where refused.
    void start(std::chrono::milliseconds period, Tick tick, bool wantRealtime = true);
    // Returns once the running tick (if any) has finished; no tick follows.
    void stop();

    bool running() const { return thread_.joinable(); }
    bool realtime() const { return realtime_.load(std::memory_order_relaxed); }

private:
    void run(std::chrono::milliseconds period, bool wantRealtime);

    Tick tick_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> realtime_{false};
};

}  // namespace orv
