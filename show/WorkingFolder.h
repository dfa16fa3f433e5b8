// Where the console keeps its working files: ~/Kelmar/SHOW/ by default;
// the environment variable ORVANTIS_HOME replaces ~/Kelmar.
#pragma once

#include <filesystem>

namespace orv {

std::filesystem::path kelmarRoot();
std::filesystem::path workingFolder();  // kelmarRoot() / "SHOW"

// Creates the working folder when it is missing; false when that failed.
bool ensureWorkingFolder();

// A file the program ships (the help page): beside the program, as the
// installer lays it out, or in <prefix>/share/orvantis/ when the program is
// <prefix>/bin/orvantis of the package. The first of the two that exists;
// the one beside the program when neither does.
std::filesystem::path programDataFile(const std::filesystem::path& programFolder, const char* name);

}  // namespace orv
