// The browser remote's access key: 128 random bits as 32 hex digits, asked
// on every request and every socket, from the query ("?key=") or a cookie.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "show/SettingsFile.h"  // isAccessKey: the key's form

namespace orv {

inline constexpr std::string_view AccessKeyCookie = "orvantis_key";

// From the kernel's random source; empty if it cannot give one.
std::string makeAccessKey();
// Compares in a time that does not depend on where the two differ.
bool keysMatch(std::string_view given, std::string_view key);
// The value of our cookie in a Cookie header ("a=1; orvantis_key=…").
std::optional<std::string_view> keyFromCookies(std::string_view cookieHeader);

}  // namespace orv
