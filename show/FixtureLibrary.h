// The fixture library: every definition in the system's folder
// (/usr/share/qlcplus/fixtures, Debian's qlcplus-data), the user's
// ~/.qlcplus/fixtures, the console's own ~/Kelmar/FIXTURES and, for tests,
// the folder ORVANTIS_FIXTURES names; a later folder's maker and model
// override an earlier one's. The index (makers and models) is built when
// first asked for, not at the console's start; a definition that cannot be
// read is listed with the reason, never fatal.
//
// Thread: the thread that uses it; plain data.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "show/FixtureDefinition.h"

namespace orv {

struct LibraryEntry {
    std::string maker, model;
    std::filesystem::path file;
};

class FixtureLibrary {
public:
    // The folders looked in, in order (the default ones, as above).
    static std::vector<std::filesystem::path> defaultFolders();
    explicit FixtureLibrary(std::vector<std::filesystem::path> folders = defaultFolders()) : folders_(std::move(folders)) {}

    // Reads the folders once (later calls return at once).
    void index();
    // Makers in order; each maker's models in order.
    std::vector<std::string> makers();
    std::vector<std::string> models(const std::string& maker);
    // The files that could not be read, with why.
    const std::vector<std::pair<std::filesystem::path, std::string>>& refused() {
        index();
        return refused_;
    }
    std::optional<FixtureDefinition> definition(const std::string& maker, const std::string& model);

private:
    std::vector<std::filesystem::path> folders_;
    bool indexed_ = false;
    std::map<std::pair<std::string, std::string>, LibraryEntry> entries_;
    std::map<std::pair<std::string, std::string>, FixtureDefinition> read_;
    std::vector<std::pair<std::filesystem::path, std::string>> refused_;
};

}  // namespace orv
