// How a conveyor entry button reads: its key letter and the show's short
// name, or "пусто" when the entry holds no file.
#pragma once

#include <string>

namespace orv {

struct ConveyorCaption {
    std::string text;
    bool filled = false;  // filled: bold navy; empty: regular red
};

// The file name without its folder, cut to its first 7 characters, then
// without the extension if what is left has one; '/' and '\' separate folders.
std::string showShortName(const std::string& path);

// The key letter of entry k (1..19); '\0' for entry 20.
char conveyorKey(int k);

// k = 1..20. An empty entry reads "пусто" after start and "(пусто)" after
// the conveyor was cleared.
ConveyorCaption conveyorCaption(int k, const std::string& entry, bool cleared = false);

}  // namespace orv
