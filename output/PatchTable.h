// Channel patch: output channel i sends the level of source channel entry(i).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "output/OutputFrame.h"

namespace orv {

class PatchTable {
public:
    PatchTable() { reset(); }

    // Identity: entry i = i for 1..512, entry 0 = 0.
    void reset();
    std::uint16_t entry(std::size_t i) const { return entries_[i].load(std::memory_order_relaxed); }
    void setEntry(std::size_t i, std::uint16_t source) { entries_[i].store(source, std::memory_order_relaxed); }

    // Re-routes slots 1..255 of an assembled frame; slot 0 and 256..512 stay.
    // A source above 255 (or 0) gives level 0.
    void apply(Frame& frame) const;

private:
    std::array<std::atomic<std::uint16_t>, FrameSize> entries_{};
};

}  // namespace orv
