/*
 * Builds the signature and carries out the image's clamped, ranged and whole-block writes. They
 * all go through set() byte by byte, so another thread can see a transfer half done. Of these,
 * replaceFrom alone advances the replacement count.
 */
#include "show/ShowImage.h"

#include <algorithm>
#include <string_view>

namespace orv {

namespace {
constexpr std::string_view FixedSignature = "it is DMX512 File Vextora USB Ver 5.3.1 ";
constexpr std::string_view OwnSignature =
    "Orvantis show image 81920 bytes, levels 1..255 x 256 scenes";
// The second text is copied to offset 40, so the first must fill exactly 40 bytes.
static_assert(FixedSignature.size() == 40);
static_assert(OwnSignature.size() == 59);

// 300 becomes 255 and -5 becomes 0; a bare cast would turn 300 into 44.
std::uint8_t clampLevel(std::int32_t v) {
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 255));
}
}  // namespace

const std::array<std::uint8_t, SignatureSize>& signatureBlock() {
    // The 40 + 59 bytes of text fill 0..98; the value-initialised rest, 99..127, stays zero.
    static const std::array<std::uint8_t, SignatureSize> block = [] {
        std::array<std::uint8_t, SignatureSize> b{};
        std::copy(FixedSignature.begin(), FixedSignature.end(), b.begin());
        std::copy(OwnSignature.begin(), OwnSignature.end(), b.begin() + 40);
        return b;
    }();
    return block;
}

void ShowImage::DataWrite(std::uint8_t scene, std::uint8_t channel, std::int32_t value) {
    set(sceneByte(scene, channel), clampLevel(value));
}

void ShowImage::DataWriteXY(std::uint8_t scene, std::int32_t x, std::int32_t y,
                            std::uint8_t pairFirst) {
    // Summed as int: pairFirst 254 gives 255 for x and 256 for y, which is skipped instead of
    // wrapping to index 0.
    const int xChannel = pairFirst + 1;
    const int yChannel = pairFirst + 2;
    if (xChannel <= 255) set(sceneByte(scene, static_cast<std::uint8_t>(xChannel)), clampLevel(x));
    if (yChannel <= 255) set(sceneByte(scene, static_cast<std::uint8_t>(yChannel)), clampLevel(y));
}

void ShowImage::writeSignature() {
    const auto& sig = signatureBlock();
    for (std::size_t i = 0; i < SignatureSize; ++i) set(i, sig[i]);
}

void ShowImage::copyTo(std::span<std::uint8_t, ImageSize> out) const {
    for (std::size_t i = 0; i < ImageSize; ++i) out[i] = get(i);
}

void ShowImage::replaceFrom(std::span<const std::uint8_t, ImageSize> in) {
    for (std::size_t i = 0; i < ImageSize; ++i) set(i, in[i]);
    replacements_.fetch_add(1, std::memory_order_relaxed);
}

void ShowImage::fill(std::size_t from, std::size_t to, std::uint8_t value) {
    for (std::size_t i = from; i < to && i < ImageSize; ++i) set(i, value);
}

}  // namespace orv
