// The browser remote's access key: 128 random bits as 32 hex digits, asked
// on the first request ("?key="), which trades it for a session cookie.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "show/SettingsFile.h"  // isAccessKey: the key's form

namespace orv {

// From the kernel's random source; empty if it cannot give one.
std::string makeAccessKey();
// Compares in a time that does not depend on where the two differ.
bool keysMatch(std::string_view given, std::string_view key);
// Two secrets of any form compared in a time that does not depend on
// where they differ (only on the length of the one expected).
bool secretsMatch(std::string_view given, std::string_view expected);

}  // namespace orv
