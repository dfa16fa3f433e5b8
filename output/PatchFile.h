// Patch-table files (.ovp): 512 bytes, 256 little-endian 16-bit words; word j
// is the source of output channel j, word 0 always 0.
#pragma once

#include <filesystem>

#include "output/PatchTable.h"
#include "show/ShowFile.h"

namespace orv {

inline constexpr std::size_t PatchFileSize = 512;

// Entries 1..255 from the file's first 512 bytes; a shorter file is refused
// and the table stays as it was. Bytes after the first 512 are ignored.
FileResult loadPatchFile(const std::filesystem::path& path, PatchTable& table);
// The old file is replaced only once the new one is complete.
FileResult savePatchFile(const std::filesystem::path& path, const PatchTable& table);

}  // namespace orv
