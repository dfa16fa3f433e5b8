/*
 * Converts a field position into two levels and writes them to each selected channel and the one
 * after it.
 */
#include "editors/HandScanCore.h"

#include <utility>

namespace orv {

HandLevels handLevels(int mx, int my, const HandScanOptions& o) {
    // Inversion comes before the swap: mx 10 and my 40 give X 10, Y 215, and swapped X 215, Y 10.
    HandLevels h{o.invertX ? 255 - mx : mx, o.invertY ? my : 255 - my};
    if (o.swap) std::swap(h.x, h.y);
    return h;
}

bool writeHandPairs(ShowImage& image, std::uint8_t scene, HandLevels levels, bool write) {
    bool cleared = false;
    // The counter is an int because a byte could never pass 255 and end the loop.
    for (int c = 1; c <= 255; ++c) {
        if (image.get(selectByte(static_cast<std::uint8_t>(c))) != 1) continue;
        if (c < 255 && image.get(selectByte(static_cast<std::uint8_t>(c + 1))) == 1) {
            image.set(selectByte(static_cast<std::uint8_t>(c + 1)), 0);
            cleared = true;
        }
        if (!write) continue;
        image.DataWrite(scene, static_cast<std::uint8_t>(c), levels.x);
        if (c < 255) image.DataWrite(scene, static_cast<std::uint8_t>(c + 1), levels.y);
    }
    return cleared;
}

}  // namespace orv
