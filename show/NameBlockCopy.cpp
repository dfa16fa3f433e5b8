/*
 * Repeats a block of channel names along the channels from the target on, and gives each copy its
 * digit, gobo hints and colours. Names live in the show image and the rest in the colour data, so
 * both change together. Each round moves the target on by one block and raises the digit, and the
 * final values go back to the caller.
 */
#include "show/NameBlockCopy.h"

#include <algorithm>

namespace orv {

namespace {
void setSeparator(ColorEditData& c, int ch, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto i = static_cast<std::size_t>(ch);
    c.separatorRed[i] = r;
    c.separatorGreen[i] = g;
    c.separatorBlue[i] = b;
}
}  // namespace

NameCopyResult nameBlockCopy(ShowImage& image, ColorEditData& colours, NameCopyRequest r) {
    NameCopyResult result{false, r.dest, r.digit};
    const int span = r.last - r.first;
    // Checked before the first write, so a refusal leaves image and colours untouched. For
    // channels 1 to 10 the span is 9, which makes 246 the highest target accepted.
    if (r.dest + span > 255 || span < 0) {
        result.refused = true;
        return result;
    }
    int dest = r.dest;
    int digit = r.digit;
    for (int copy = 1; copy <= r.repeat; ++copy) {
        for (int b = r.first; b <= r.last; ++b) {
            const int d = dest + (b - r.first);
            if (d > 255) break;
            const auto src = static_cast<std::uint8_t>(b);
            const auto dst = static_cast<std::uint8_t>(d);
            for (std::size_t i = 0; i < NameLength; ++i) image.set(nameByte(dst, i), image.get(nameByte(src, i)));
        }
        for (int b = r.first; b <= r.last; ++b) {
            const int d = dest + (b - r.first);
            if (d > 255) break;
            const auto bi = static_cast<std::size_t>(b);
            const auto di = static_cast<std::size_t>(d);
            // Has to follow the name copy above, which would overwrite character 0 again. The
            // digit must stay below 10 to fit this one character.
            if (r.numberNames) image.set(nameByte(static_cast<std::uint8_t>(d), 0), static_cast<std::uint8_t>('0' + digit));
            colours.goboHint[di] = colours.goboHint[bi];
            colours.nameRed[di] = colours.nameRed[bi];
            colours.nameGreen[di] = colours.nameGreen[bi];
            colours.nameBlue[di] = colours.nameBlue[bi];
            const std::uint8_t grey = copy % 2 == 1 ? 170 : 200;
            setSeparator(colours, d, grey, grey, grey);
            if (r.markFirst && b == r.first) setSeparator(colours, d, 50, 250, 50);
        }
        // Copying 1 to 10 onto 11 twice fills 11 to 20 and 21 to 30, then returns 31, with the
        // digit gone from 2 to 4.
        dest = std::min(dest + span + 1, DestMax);
        digit = std::min(digit + 1, DigitMax);
    }
    result.dest = dest;
    result.digit = digit;
    return result;
}

}  // namespace orv
