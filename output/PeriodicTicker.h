// A periodic tick on a thread of its own, on absolute deadlines: deadline k is
// start + k·period, so the period never drifts and the tick's own run time
// never stretches it. One tick at a time; a tick that overran its next
// deadline is followed at once, and whole periods missed are skipped rather
// than burst out. Given a change signal, the thread also wakes when it is
// raised and sends a frame of the change at once, between ticks, no two
// frames closer than the wire time (see FramePacer).
//
// Thread: start and stop from one owning thread; the tick and the change
// frame run on the ticker's own thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "show/ChangeSignal.h"

namespace orv {

// The tick's real-time priority: above ordinary work, below the kernel's own threads.
inline constexpr int TickRealtimePriority = 20;

class PeriodicTicker {
public:
    using Clock = std::chrono::steady_clock;
    using Tick = std::function<void(Clock::time_point deadline)>;

    // Frames between the ticks, for changes.
    struct ChangeFrames {
        ChangeSignal* signal = nullptr;  // raised by whoever changes what a frame shows
        Clock::duration wireTime{};      // no two frames start closer than this
        // Takes the signal, builds a frame and sends it; false when the frame
        // came out as the last one sent (nothing sent).
        std::function<bool()> send;
        // When the next music step falls, if a music grid is followed: the
        // tick nearest it moves onto it. Called on the ticker's thread.
        std::function<std::optional<Clock::time_point>()> nextStep;
    };

    PeriodicTicker() = default;
    ~PeriodicTicker() { stop(); }
    PeriodicTicker(const PeriodicTicker&) = delete;
    PeriodicTicker& operator=(const PeriodicTicker&) = delete;

    // Asks for real-time scheduling and goes on without it where refused;
    // returns once the thread has asked.
    void start(std::chrono::milliseconds period, Tick tick, bool wantRealtime = true) {
        start(period, std::move(tick), wantRealtime, ChangeFrames{});
    }
    void start(std::chrono::milliseconds period, Tick tick, bool wantRealtime, ChangeFrames changes);
    // Returns once the running tick (if any) has finished; no tick follows.
    void stop();

    bool running() const { return thread_.joinable(); }
    bool realtime() const { return realtime_.load(std::memory_order_relaxed); }
    // The tick thread's kernel thread id once it runs (0 before), for a
    // real-time broker that raises the thread from outside.
    int threadId() const { return tid_.load(std::memory_order_acquire); }
    // Whether the tick thread runs under a real-time policy now, FIFO or
    // round robin (however it got it).
    bool runsRealtime() const;

private:
    void run(std::chrono::milliseconds period, bool wantRealtime);

    Tick tick_;
    ChangeFrames changes_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> realtime_{false};
    std::atomic<int> tid_{0};
};

}  // namespace orv
