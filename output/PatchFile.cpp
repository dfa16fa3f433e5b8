/*
 * Converts between the patch table and its 512-byte file image, entry j sitting at bytes 2j (low)
 * and 2j+1 (high). A failed read returns before the first setEntry, so the table changes only
 * after a complete read.
 */
#include "output/PatchFile.h"

#include <array>

#include "show/AtomicFile.h"

namespace orv {

FileResult loadPatchFile(const std::filesystem::path& path, PatchTable& table) {
    std::array<std::uint8_t, PatchFileSize> bytes{};
    FileResult r = readFileStart(path, bytes, true);
    if (!r.ok()) return r;
    // Stops at 255, whose high byte is byte 511, the last one; table entries 256 and up keep their
    // values.
    for (std::size_t j = 1; j <= 255; ++j)
        table.setEntry(j, static_cast<std::uint16_t>(bytes[2 * j] | (bytes[2 * j + 1] << 8)));
    return r;
}

FileResult savePatchFile(const std::filesystem::path& path, const PatchTable& table) {
    std::array<std::uint8_t, PatchFileSize> bytes{};
    // Bytes 0 and 1 stay zero from the initialisation. Entry 300 (0x012C) is stored as 2C 01.
    for (std::size_t j = 1; j <= 255; ++j) {
        const std::uint16_t e = table.entry(j);
        bytes[2 * j] = static_cast<std::uint8_t>(e & 0xFF);
        bytes[2 * j + 1] = static_cast<std::uint8_t>(e >> 8);
    }
    const std::string err = writeFileAtomically(path, bytes);
    if (!err.empty()) return {FileStatus::IoError, err};
    return {};
}

}  // namespace orv
