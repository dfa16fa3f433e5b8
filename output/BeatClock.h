// The sequencer's beat on the output tick's clock. Beats fall due every
// interval on a steady clock and land on the first tick at or after their
// due time, so a 100 ms beat is exactly two 50 ms ticks, every beat, whatever
// the window thread is doing, and the tempo never drifts.
//
// The window thread sets the interval (which restarts the beat, as a window
// timer's restart would); the tick thread asks, once per tick, whether a beat
// is due. Neither side waits or allocates.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace orv {

class BeatClock {
public:
    using Clock = std::chrono::steady_clock;

    // Window thread: the next beat is due one interval after `from`.
    void restart(int intervalMs, Clock::time_point from);
    int intervalMs() const { return interval_.load(std::memory_order_relaxed); }

    // Tick thread: true when a beat falls due at this tick. At most one beat
    // lands per tick; beats wholly missed (ticks skipped) are passed over.
    bool due(Clock::time_point tickTime);

private:
    // Published by the window thread: values first, then the generation.
    std::atomic<int> interval_{1000};
    std::atomic<std::int64_t> fromNs_{0};
    std::atomic<std::uint32_t> generation_{0};

    // The tick thread's own.
    std::uint32_t seen_ = 0;
    bool armed_ = false;
    std::chrono::nanoseconds period_{0};
    Clock::time_point nextDue_{};
};

}  // namespace orv
