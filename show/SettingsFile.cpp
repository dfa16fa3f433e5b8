#include "show/SettingsFile.h"

#include <algorithm>

#include <cstdlib>
#include <functional>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "show/AtomicFile.h"
#include "show/Cp1251.h"
#include "show/IniText.h"

namespace orv {

namespace {

constexpr std::string_view ConveyorSection = "Konveir";
constexpr std::string_view LastFileSection = "LastFile";
constexpr std::string_view OlaSection = "OLA";
constexpr std::string_view RemoteSection = "Remote";
constexpr std::string_view OscSection = "OSC";

int portValue(const IniText& ini, std::string_view section, int fallback) {
    const int port = std::atoi(ini.value(section, "Port").value_or("").c_str());
    return port >= 1 && port <= 65535 ? port : fallback;
}


// Beside a path that Windows-1251 cannot hold, the same path in UTF-8.
constexpr std::string_view LosslessSuffix = "_UTF8";
// A path with a line break cannot stand on a line of its own: it is kept
// escaped under a key of its own, and the plain key is left empty, so that
// no reader ever takes the name with its breaks dropped for it (that name
// may be another show).
constexpr std::string_view EscapedSuffix = "_ESCAPED";

bool hasLineBreak(std::string_view path) { return path.find_first_of("\r\n") != std::string_view::npos; }

std::string escapePath(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == '%') out += "%25";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

// Nothing for a value that is not exactly what escapePath writes.
std::optional<std::string> unescapePath(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const std::string_view code = value.substr(i + 1, 2);
        if (code == "25") out += '%';
        else if (code == "0D") out += '\r';
        else if (code == "0A") out += '\n';
        else return std::nullopt;
        i += 2;
    }
    return out;
}

std::string conveyorKey(std::size_t k) {
    char key[8];
    std::snprintf(key, sizeof key, "File%02zu", k + 1);
    return key;
}

// The settings text when it can be read: a regular file of sane size.
// "oversized" tells a file refused for its size, "unreadable" one that is
// there but cannot be read.
std::optional<std::string> readSettingsText(const std::filesystem::path& path, bool& oversized, bool& unreadable) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (status.type() != std::filesystem::file_type::regular) {
        unreadable = true;
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        unreadable = true;
        return std::nullopt;
    }
    if (size > MaxSettingsFile) {
        oversized = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        unreadable = true;
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Blanks every line too long for any setting, so that it is not read.
std::string withoutOverlongLines(std::string text, bool& oversized) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start > MaxSettingsLine) {
            oversized = true;
            text.erase(start, end - start);
            end = start;
        }
        start = end + 1;
    }
    return text;
}

// A path, preferring its lossless UTF-8 form when that still matches the
// Windows-1251 value (another program may have changed the value alone).
std::string readPath(const IniText& ini, std::string_view section, const std::string& key) {
    const std::string stored = ini.value(section, key).value_or("");
    // The escaped form stands only while the plain key is empty, as written.
    if (stored.empty()) {
        const auto escaped = ini.value(section, key + std::string(EscapedSuffix));
        if (!escaped) return {};
        return unescapePath(*escaped).value_or(std::string());
    }
    if (const auto lossless = ini.value(section, key + std::string(LosslessSuffix));
        lossless && utf8ToCp1251(*lossless) == stored)
        return *lossless;
    return cp1251ToUtf8(stored);
}

void writePath(IniText& ini, std::string_view section, const std::string& key, const std::string& path) {
    const std::string escapedKey = key + std::string(EscapedSuffix);
    if (hasLineBreak(path)) {
        ini.set(section, key, "");
        ini.erase(section, key + std::string(LosslessSuffix));
        ini.set(section, escapedKey, escapePath(path));
        return;
    }
    ini.erase(section, escapedKey);
    const std::string stored = utf8ToCp1251(path);
    ini.set(section, key, stored);
    const std::string losslessKey = key + std::string(LosslessSuffix);
    if (cp1251ToUtf8(stored) == path)
        ini.erase(section, losslessKey);
    else
        ini.set(section, losslessKey, path);
}

}  // namespace

Settings ReadIniFile(const std::filesystem::path& path) {
    Settings settings;
    const auto text = readSettingsText(path, settings.oversized, settings.unreadable);
    if (!text) return settings;
    const IniText ini(withoutOverlongLines(*text, settings.oversized));
    for (std::size_t k = 0; k < ConveyorEntries; ++k)
        settings.conveyor[k] = readPath(ini, ConveyorSection, conveyorKey(k));
    settings.lastFile = readPath(ini, LastFileSection, "Path");
    settings.olaEnabled = ini.value(OlaSection, "Enabled") == "1";
    const int universe = std::atoi(ini.value(OlaSection, "Universe").value_or("").c_str());
    if (universe >= 1 && universe <= 32767) settings.olaUniverse = universe;
    return settings;
}

namespace {

// Changes our keys in the file and writes it back, readable by its owner
// only. What the file holds beyond our own keys stays as it is; a file whose
// text could not be read is not replaced by ours.
std::string updateSettingsFile(const std::filesystem::path& path, const std::function<void(IniText&)>& change) {
    const std::filesystem::path target = finalTarget(path);
    bool oversized = false, unreadable = false;
    const auto existing = readSettingsText(target, oversized, unreadable);
    if (unreadable || (oversized && !existing))
        return "файл настроек " + path.string() + " не прочитан: он не перезаписан";
    IniText ini(existing.value_or(""));
    change(ini);
    const std::string text = ini.text();
    return writeFileAtomically(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true);
}

}  // namespace

std::string WriteIniFile(const std::filesystem::path& path, const Settings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        for (std::size_t k = 0; k < ConveyorEntries; ++k)
            writePath(ini, ConveyorSection, conveyorKey(k), settings.conveyor[k]);
        writePath(ini, LastFileSection, "Path", settings.lastFile);
        ini.set(OlaSection, "Enabled", settings.olaEnabled ? "1" : "0");
        ini.set(OlaSection, "Universe", std::to_string(settings.olaUniverse));
    });
}

bool isAccessKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SurfaceSettings ReadSurfaceSettings(const std::filesystem::path& path) {
    SurfaceSettings settings;
    bool oversized = false;
    const auto text = readSettingsText(path, oversized, settings.unreadable);
    if (!text) return settings;
    const IniText ini(withoutOverlongLines(*text, oversized));
    settings.remoteEnabled = ini.value(RemoteSection, "Enabled") == "1";
    settings.remotePort = portValue(ini, RemoteSection, DefaultRemotePort);
    const std::string key = ini.value(RemoteSection, "Key").value_or("");
    if (isAccessKey(key)) settings.remoteKey = key;
    settings.oscEnabled = ini.value(OscSection, "Enabled") == "1";
    settings.oscPort = portValue(ini, OscSection, DefaultOscPort);
    settings.oscAddress = ini.value(OscSection, "Address").value_or("all");
    if (settings.oscAddress.empty()) settings.oscAddress = "all";
    settings.oscAllow = ini.value(OscSection, "Allow").value_or("");
    return settings;
}

std::string WriteSurfaceSettings(const std::filesystem::path& path, const SurfaceSettings& settings,
                                 SurfaceSection section) {
    return updateSettingsFile(path, [&](IniText& ini) {
        if (section == SurfaceSection::Remote) {
            ini.set(RemoteSection, "Enabled", settings.remoteEnabled ? "1" : "0");
            ini.set(RemoteSection, "Port", std::to_string(settings.remotePort));
            ini.set(RemoteSection, "Key", isAccessKey(settings.remoteKey) ? settings.remoteKey : std::string());
        } else {
            ini.set(OscSection, "Enabled", settings.oscEnabled ? "1" : "0");
            ini.set(OscSection, "Port", std::to_string(settings.oscPort));
            ini.set(OscSection, "Address", settings.oscAddress);
            ini.set(OscSection, "Allow", settings.oscAllow);
        }
    });
}

namespace {
constexpr const char* SyncSection = "Sync";
bool knownSyncSource(const std::string& name) {
    return std::find(SyncSourceNames.begin(), SyncSourceNames.end(), name) != SyncSourceNames.end();
}
}  // namespace

SyncSettings ReadSyncSettings(const std::filesystem::path& path) {
    SyncSettings settings;
    bool oversized = false, unreadable = false;
    const auto text = readSettingsText(path, oversized, unreadable);
    if (!text) return settings;
    const IniText ini(withoutOverlongLines(*text, oversized));
    const std::string source = ini.value(SyncSection, "Source").value_or("own");
    if (knownSyncSource(source)) settings.source = source;
    const std::string beats = ini.value(SyncSection, "Beats").value_or("1");
    if (beats == "2" || beats == "4") settings.beats = beats[0] - '0';
    settings.clockOut = ini.value(SyncSection, "ClockOut") == "1";
    return settings;
}

std::string WriteSyncSettings(const std::filesystem::path& path, const SyncSettings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        ini.set(SyncSection, "Source", knownSyncSource(settings.source) ? settings.source : std::string("own"));
        ini.set(SyncSection, "Beats", std::to_string(settings.beats == 2 || settings.beats == 4 ? settings.beats : 1));
        ini.set(SyncSection, "ClockOut", settings.clockOut ? "1" : "0");
    });
}

}  // namespace orv
