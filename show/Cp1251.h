// Windows-1251, the single-byte Cyrillic code page of show names and the
// settings file, to and from the UTF-8 used everywhere in memory.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Characters without a Windows-1251 form become '?'.
std::string utf8ToCp1251(std::string_view utf8);
std::string cp1251ToUtf8(std::string_view cp1251);
// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text);

}  // namespace orv
