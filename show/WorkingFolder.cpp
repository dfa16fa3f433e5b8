/*
 * Works out the console's folders and shipped files from the environment and the disk on each
 * call, with nothing cached.
 */
#include "show/WorkingFolder.h"

#include <cstdlib>
#include <system_error>

namespace orv {

std::filesystem::path kelmarRoot() {
    if (const char* home = std::getenv("ORVANTIS_HOME"); home && *home) return home;
    const char* user = std::getenv("HOME");
    // An empty HOME counts as unset and gives ./Kelmar, relative to the current directory.
    return std::filesystem::path(user && *user ? user : ".") / "Kelmar";
}

std::filesystem::path workingFolder() { return kelmarRoot() / "SHOW"; }

bool ensureWorkingFolder() {
    std::error_code ec;
    std::filesystem::create_directories(workingFolder(), ec);
    // create_directories returns false for a folder that already exists, so the error code and a
    // fresh check decide instead.
    return !ec && std::filesystem::is_directory(workingFolder(), ec);
}

std::filesystem::path programDataFile(const std::filesystem::path& programFolder, const char* name) {
    const auto beside = programFolder / name;
    // A program folder of /usr/bin leads to /usr/share/orvantis.
    const auto shared = programFolder.parent_path() / "share" / "orvantis" / name;
    std::error_code ec;
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(shared, ec)) return shared;
    return beside;
}

}  // namespace orv
