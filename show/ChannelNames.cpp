/*
 * Moves channel names between their fixed 16-byte slots in the show image and UTF-8 text, through
 * the Windows-1251 converters; reading a name also rewrites its slot.
 */
#include "show/ChannelNames.h"

#include "show/Cp1251.h"

namespace orv {

std::string loadName(ShowImage& image, std::uint8_t channel) {
    std::array<std::uint8_t, NameLength> b{};
    for (std::size_t i = 0; i < NameLength; ++i) {
        b[i] = image.get(nameByte(channel, i));
        if (b[i] == 0) b[i] = 32;
    }
    // Runs backwards and stops at the first non-space, so "AB C" keeps its inner space while bytes
    // 4 to 15 become 0.
    for (std::size_t i = NameLength; i-- > 0 && b[i] == 32;) b[i] = 0;
    for (std::size_t i = 0; i < NameLength; ++i) image.set(nameByte(channel, i), b[i]);
    std::string text;
    for (std::uint8_t c : b) {
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return cp1251ToUtf8(text);
}

void saveName(ShowImage& image, std::uint8_t channel, std::string_view utf8) {
    // Converted before the cut, so the limit of 16 counts characters and not UTF-8 bytes.
    const std::string bytes = utf8ToCp1251(utf8);
    for (std::size_t i = 0; i < NameLength; ++i)
        image.set(nameByte(channel, i), i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 32);
}

void spacesToZeros(ShowImage& image) {
    for (std::size_t i = NameOffset; i < PictureOffset; ++i)
        if (image.get(i) == 32) image.set(i, 0);
}

void clearNames(ShowImage& image) { image.fill(NameOffset, PictureOffset, 0); }

}  // namespace orv
