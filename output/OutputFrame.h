// The DMX frame that leaves the console and the tick that builds it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orv {

inline constexpr std::size_t FrameSize = 513;      // slot 0 start code, slots 1..512 channels
inline constexpr std::uint16_t OutputPeriod = 50;  // tick period, ms

using Frame = std::array<std::uint8_t, FrameSize>;

// A frame both threads may look at: the tick stores, the window reads.
class SharedFrame {
public:
    std::uint8_t get(std::size_t slot) const { return slots_[slot].load(std::memory_order_relaxed); }
    void set(std::size_t slot, std::uint8_t v) { slots_[slot].store(v, std::memory_order_relaxed); }
    void store(const Frame& f) {
        for (std::size_t i = 0; i < FrameSize; ++i) set(i, f[i]);
    }
    void load(Frame& f) const {
        for (std::size_t i = 0; i < FrameSize; ++i) f[i] = get(i);
    }

private:
    std::array<std::atomic<std::uint8_t>, FrameSize> slots_{};
};

}  // namespace orv
