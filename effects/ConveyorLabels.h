// How a conveyor entry button reads: its key letter and the show's short
// name, or "пусто" when the entry holds no file.
#pragma once

#include <string>

namespace orv {

struct ConveyorCaption {
    std::string text;
    bool filled = false;  // filled: bold navy; empty: regular red
};

// The file name without folder and extension; both '/' and '\' separate folders.
std::string showShortName(const std::string& path);

// k = 1..20.
ConveyorCaption conveyorCaption(int k, const std::string& entry);

}  // namespace orv
