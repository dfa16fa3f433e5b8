#include "output/BeatClock.h"

namespace orv {

void BeatClock::restart(int intervalMs, Clock::time_point from) {
    interval_.store(intervalMs, std::memory_order_relaxed);
    fromNs_.store(from.time_since_epoch().count(), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
}

bool BeatClock::due(Clock::time_point tickTime) {
    const std::uint32_t g1 = generation_.load(std::memory_order_acquire);
    if (g1 != seen_) {
        const int interval = interval_.load(std::memory_order_relaxed);
        const std::int64_t from = fromNs_.load(std::memory_order_relaxed);
        // A restart published while reading: take it on the next tick.
        if (generation_.load(std::memory_order_acquire) == g1 && interval > 0) {
            seen_ = g1;
            armed_ = true;
            period_ = std::chrono::milliseconds(interval);
            nextDue_ = Clock::time_point(Clock::duration(from)) + period_;
        }
    }
    if (!armed_ || tickTime < nextDue_) return false;
    nextDue_ += period_;
    while (nextDue_ <= tickTime) nextDue_ += period_;  // beats missed whole
    return true;
}

}  // namespace orv
