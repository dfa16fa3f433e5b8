// Hands the newest frame from the tick to another thread without waiting:
// three slots, one being written, one published, one being read; the
// publisher swaps its slot with the published one, the reader takes the
// published one when it is fresh. The latest frame wins; nothing piles up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "output/OutputFrame.h"

namespace orv {

template <typename T>
class Latest {
public:
    // Writer (the tick): fill write(), then publish().
    T& write() { return slots_[back_]; }
    void publish() { back_ = static_cast<std::uint8_t>(middle_.exchange(back_ | Fresh, std::memory_order_acq_rel) & Index); }

    // Reader: true when a frame newer than the last one taken was published.
    bool take() {
        if ((middle_.load(std::memory_order_relaxed) & Fresh) == 0) return false;
        front_ = static_cast<std::uint8_t>(middle_.exchange(front_, std::memory_order_acq_rel) & Index);
        return true;
    }
    const T& read() const { return slots_[front_]; }

private:
    static constexpr std::uint8_t Fresh = 4, Index = 3;
    std::array<T, 3> slots_{};
    std::atomic<std::uint8_t> middle_{1};
    std::uint8_t back_ = 0;   // the writer's
    std::uint8_t front_ = 2;  // the reader's
};

using LatestFrame = Latest<Frame>;

}  // namespace orv
