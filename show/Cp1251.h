// Windows-1251, the single-byte Cyrillic code page of show names and the
// settings file, to and from the UTF-8 used everywhere in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// Characters without a Windows-1251 form become '?'.
std::string utf8ToCp1251(std::string_view utf8);
std::string cp1251ToUtf8(std::string_view cp1251);
// The length of the well-formed UTF-8 character at s[i] (no overlong form,
// no surrogate, nothing past U+10FFFF), 0 if none starts there.
std::size_t utf8CharLength(std::string_view s, std::size_t i);
bool isUtf8(std::string_view text);

}  // namespace orv
