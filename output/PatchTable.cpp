#include "output/PatchTable.h"

namespace orv {

void PatchTable::reset() {
    setEntry(0, 0);
    for (std::size_t i = 1; i < FrameSize; ++i) setEntry(i, static_cast<std::uint16_t>(i));
}

void PatchTable::apply(Frame& frame) const {
    // The patch row: the frame's slots 0..255 with zeros above, so any source
    // past channel 255 reads as dark.
    std::array<std::uint8_t, FrameSize> row{};
    for (std::size_t i = 0; i <= 255; ++i) row[i] = frame[i];
    for (std::size_t i = 1; i <= 255; ++i) {
        const std::uint16_t src = entry(i);
        frame[i] = (src >= 1 && src < FrameSize) ? row[src] : 0;
    }
}

}  // namespace orv
