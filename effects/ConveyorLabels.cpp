#include "effects/ConveyorLabels.h"

#include <array>

namespace orv {

namespace {
constexpr std::array<char, 19> Letters = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
                                          'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
}

std::string showShortName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

ConveyorCaption conveyorCaption(int k, const std::string& entry) {
    const bool hasLetter = k >= 1 && k <= static_cast<int>(Letters.size());
    const std::string letter = hasLetter ? std::string(1, Letters[static_cast<std::size_t>(k - 1)]) : "";
    if (entry.empty()) return {hasLetter ? letter + " пусто" : "пусто", false};
    return {hasLetter ? letter + "=" + showShortName(entry) : " " + showShortName(entry), true};
}

}  // namespace orv
