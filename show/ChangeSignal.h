// Wakes the one thread that follows a state (the output thread) when the
// state changes, so that the change leaves at once instead of at the next
// tick. raise() may be called from any thread, as often as one likes: while
// a change is already pending it is one relaxed load; the follower takes
// the pending flag before it reads the state, so no change is ever missed.
// Thread: raise from anywhere; pending, take and waitUntil from the follower
// only. Neither side waits on the other's locks (there are none).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace orv {

class ChangeSignal {
public:
    using Clock = std::chrono::steady_clock;

    void raise() {
        if (pending_.load(std::memory_order_relaxed)) return;
        if (pending_.exchange(true, std::memory_order_acq_rel)) return;
        wake();
    }

    bool pending() const { return pending_.load(std::memory_order_acquire); }
    // Clears the flag; true when a change was pending. Call before reading the state.
    bool take() { return pending_.exchange(false, std::memory_order_acq_rel); }

    // Sleeps until a change is pending or the deadline passes, whichever comes
    // first (a spurious early return is possible; callers loop on the clock).
    void waitUntil(Clock::time_point deadline);
    // Wakes a waiting follower without raising a change (to stop it).
    void wake();

private:
    std::atomic<bool> pending_{false};
    // The futex word: bumped on every wake, so a wake between the follower's
    // check and its sleep is never lost.
    std::atomic<std::uint32_t> sequence_{0};
};

}  // namespace orv
