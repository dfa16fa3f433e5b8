/*
 * Frames and escapes in one pass; 513 slots of FF fill MaxPacketSize exactly: 2 + 1026 + 4 = 1032
 * bytes.
 */
#include "output/DmxPacket.h"

namespace orv {

std::size_t buildDmxPacket(const Frame& frame, std::span<std::uint8_t> out) {
    std::size_t n = 0;
    out[n++] = 0xFF;
    out[n++] = 0xF0;
    for (std::uint8_t v : frame) {
        out[n++] = v;
        if (v == 0xFF) out[n++] = 0xF7;
    }
    out[n++] = 0xFF;
    out[n++] = 0xF1;
    out[n++] = 0xFF;
    out[n++] = 0xFF;
    return n;
}

}  // namespace orv
