#include "effects/ConveyorLabels.h"

#include <array>

#include "show/Cp1251.h"

namespace orv {

namespace {
constexpr std::array<char, 19> Letters = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
                                          'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
}

// The first seven characters of the file name (UTF-8 characters, not bytes),
// then without the extension if what was kept has one.
// A name that is not UTF-8 (a show from a Windows archive) is read as
// Windows-1251, so that the caption shows letters, not replacement boxes.
std::string showShortName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!isUtf8(name)) name = cp1251ToUtf8(name);
    std::size_t end = 0;
    for (int kept = 0; end < name.size() && kept < 7; ++kept) {
        ++end;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    }
    name.erase(end);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

char conveyorKey(int k) {
    return k >= 1 && k <= static_cast<int>(Letters.size()) ? Letters[static_cast<std::size_t>(k - 1)] : '\0';
}

ConveyorCaption conveyorCaption(int k, const std::string& entry, bool cleared) {
    const bool hasLetter = conveyorKey(k) != '\0';
    const std::string letter = hasLetter ? std::string(1, conveyorKey(k)) : "";
    const std::string empty = cleared ? "(пусто)" : "пусто";
    if (entry.empty()) return {hasLetter ? letter + " " + empty : empty, false};
    return {hasLetter ? letter + "=" + showShortName(entry) : " " + showShortName(entry), true};
}

}  // namespace orv
