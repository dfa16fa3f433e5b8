// Replacing a file so that a crash or a full disk never leaves it half
// written: the new content goes to a temporary file in the same folder, is
// flushed to disk, and only then renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orv {

// Empty string on success, otherwise what went wrong (system wording). A
// symbolic link is written through: its target gets the new content and the
// link stays. Only a regular file, or a missing one, is ever replaced: a
// device, pipe, socket or folder at the name or the link's end is refused.
// ownerOnly gives the file mode 0600 (a file that holds a secret); otherwise
// it gets ordinary permissions after the umask.
std::string writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                bool ownerOnly = false);

// The file a chain of symbolic links ends in (the path itself if it is none).
std::filesystem::path finalTarget(std::filesystem::path path);

// Removes the temporary files of our own writes (".Name.orv.XXXXXX" and the
// like) that a hard kill left in the folder; returns how many.
int removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace orv
