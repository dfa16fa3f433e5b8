#include "show/SettingsFile.h"

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "show/AtomicFile.h"
#include "show/Cp1251.h"

namespace orv {

namespace {

std::string trim(std::string s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

bool sameKey(std::string a, std::string b) {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    return lower(std::move(a)) == lower(std::move(b));
}

std::string conveyorKey(std::size_t k) {
    char key[8];
    std::snprintf(key, sizeof key, "File%02zu", k + 1);
    return key;
}

std::string oneLine(const std::string& value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

}  // namespace

Settings ReadIniFile(const std::filesystem::path& path) {
    Settings settings;
    // Only a regular file of sane size: a FIFO would hang the start, a huge
    // file would stall it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return settings;
    if (std::filesystem::file_size(path, ec) > MaxSettingsFile || ec) {
        settings.oversized = !ec;
        return settings;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return settings;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.size() > MaxSettingsLine) {  // no path is that long: the value is passed over
            settings.oversized = true;
            continue;
        }
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = cp1251ToUtf8(trim(line.substr(eq + 1)));
        if (sameKey(section, "Konveir")) {
            for (std::size_t k = 0; k < ConveyorEntries; ++k)
                if (sameKey(key, conveyorKey(k))) settings.conveyor[k] = value;
        } else if (sameKey(section, "LastFile") && sameKey(key, "Path")) {
            settings.lastFile = value;
        } else if (sameKey(section, "OLA") && sameKey(key, "Enabled")) {
            settings.olaEnabled = value == "1";
        } else if (sameKey(section, "OLA") && sameKey(key, "Universe")) {
            const int u = std::atoi(value.c_str());
            if (u >= 1 && u <= 32767) settings.olaUniverse = u;
        }
    }
    return settings;
}

std::string WriteIniFile(const std::filesystem::path& path, const Settings& settings) {
    std::ostringstream out;
    out << "[Konveir]\r\n";
    for (std::size_t k = 0; k < ConveyorEntries; ++k)
        out << conveyorKey(k) << '=' << utf8ToCp1251(oneLine(settings.conveyor[k])) << "\r\n";
    out << "[LastFile]\r\n";
    out << "Path=" << utf8ToCp1251(oneLine(settings.lastFile)) << "\r\n";
    out << "[OLA]\r\n";
    out << "Enabled=" << (settings.olaEnabled ? 1 : 0) << "\r\n";
    out << "Universe=" << settings.olaUniverse << "\r\n";
    const std::string text = out.str();
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace orv
