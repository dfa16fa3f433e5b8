// Replacing a file so that a crash or a full disk never leaves it half
// written: the new content goes to a temporary file in the same folder, is
// flushed to disk, and only then renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orv {

// Empty string on success, otherwise what went wrong (system wording).
std::string writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace orv
