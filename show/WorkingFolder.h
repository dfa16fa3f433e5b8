// Where the console keeps its working files: ~/Kelmar/SHOW/ by default;
// the environment variable ORVANTIS_HOME replaces ~/Kelmar.
#pragma once

#include <filesystem>

namespace orv {

std::filesystem::path kelmarRoot();
std::filesystem::path workingFolder();  // kelmarRoot() / "SHOW"

// Creates the working folder when it is missing; false when that failed.
bool ensureWorkingFolder();

}  // namespace orv
