// Channel names in the show image: 16 single-byte (Windows-1251) characters
// per channel; a byte 0 or 32 is a space, trailing spaces are padding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "show/ShowImage.h"

namespace orv {

// The name of a channel as the operator sees it (UTF-8, no trailing spaces,
// inner spaces kept). Leaves the stored bytes normalised: spaces as 32,
// trailing padding as 0.
std::string loadName(ShowImage& image, std::uint8_t channel);

// Stores the first 16 characters of a name, padded with spaces.
void saveName(ShowImage& image, std::uint8_t channel, std::string_view utf8);

// Every byte 32 of the name table becomes 0.
void spacesToZeros(ShowImage& image);

void clearNames(ShowImage& image);

}  // namespace orv
