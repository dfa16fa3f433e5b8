// The levels one DMX input universe brings, for the tick to merge into the
// output and for the window to read: 512 slots, whether input is live (a
// frame came within the last two seconds), and how many frames came.
//
// Thread: written by the input's own thread only (relaxed atomics); read by
// the output tick and the window, who never wait for it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orv {

inline constexpr std::size_t InputSlots = 512;

// How the input meets the console's own levels, slot by slot (after the patch).
enum class InputMerge : std::uint8_t {
    None,  // not merged (off, or the input drives controls instead)
    Htp,   // the higher of the two
    Ltp,   // the input from its last change until the console's own level changes
};

class InputUniverse {
public:
    std::uint8_t get(std::size_t slot) const { return levels_[slot].load(std::memory_order_relaxed); }
    void set(std::size_t slot, std::uint8_t v) { levels_[slot].store(v, std::memory_order_relaxed); }
    bool live() const { return live_.load(std::memory_order_acquire); }
    void setLive(bool on) { live_.store(on, std::memory_order_release); }
    std::uint64_t frames() const { return frames_.load(std::memory_order_relaxed); }
    void counted() { frames_.fetch_add(1, std::memory_order_relaxed); }

private:
    std::array<std::atomic<std::uint8_t>, InputSlots> levels_{};
    std::atomic<bool> live_{false};
    std::atomic<std::uint64_t> frames_{0};
};

}  // namespace orv
