/*
 * Reads and writes the sections of one INI settings file, a pair of functions for each group of
 * settings. Reading goes through readSettingsText, withoutOverlongLines and IniText, then checks
 * each value; one that does not pass leaves a default, and most readers also note a SettingProblem
 * for it. Writing goes through updateSettingsFile, which loads the current text, lets a callback
 * change that group's keys and writes the whole text back, so the groups can be saved
 * independently. The problems found on reading also steer WriteSurfaceSettings, which leaves the
 * keys they name alone.
 */
#include "show/SettingsFile.h"

#include "show/Timecode.h"

#include <charconv>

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

// These names are the ones in the file; changing one would make the settings already saved under
// it unreachable.
constexpr std::string_view ConveyorSection = "Konveir";
constexpr std::string_view LastFileSection = "LastFile";
constexpr std::string_view OlaSection = "OLA";
constexpr std::string_view RemoteSection = RemoteSectionName;
constexpr std::string_view OscSection = OscSectionName;

// What stands in for the value of a line too long to be read: no setting
// takes it, and its reader says so.
constexpr std::string_view OverlongValue = "\x7f";

std::string tooLong() { return "строка длиннее " + std::to_string(MaxSettingsLine) + " байт"; }

// A value as the operator sees it in a message: short, on one line.
std::string shownValue(std::string_view value) {
    std::string shown;
    // The cast matters where char is signed: without it bytes from 0x80 up, as in Cyrillic text,
    // would be negative and turn into '?'.
    for (const char c : value.substr(0, 24)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return "«" + shown + (value.size() > 24 ? "…" : "") + "»";
}

// A key's value; an over-long one is none, and named in `problems`.
std::optional<std::string> readValue(const IniText& ini, std::string_view section, std::string_view key,
                                     std::vector<SettingProblem>& problems) {
    // A missing key and an over-long one both return none, but only the second adds a problem.
    // Callers can therefore apply a default with value_or and have it pass their checks without a
    // second message.
    auto value = ini.value(section, key);
    if (value && *value == OverlongValue) {
        problems.push_back({std::string(section), std::string(key), tooLong()});
        return std::nullopt;
    }
    return value;
}

// A whole number in [low, high], written as plain decimal digits; anything
// else (a sign, text, a number that would wrap) is none.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
    // Eighteen digits reach at most 999999999999999999, which long long holds, so the sum below
    // cannot overflow. Leading zeros are accepted: "007" is 7.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

// The port of a surface's section: absent, the default; not a port, the
// default and a problem (the surface then stays off).
int portValue(const IniText& ini, std::string_view section, int fallback, std::vector<SettingProblem>& problems) {
    const auto text = readValue(ini, section, "Port", problems);
    if (!text) return fallback;
    // "70000", "+80" and an empty "Port=" all fail here: each gives the fallback and a problem,
    // unlike a missing key, which gives the fallback alone.
    if (const auto port = wholeNumber(*text, 1, 65535)) return static_cast<int>(*port);
    problems.push_back({std::string(section), "Port", "порт " + shownValue(*text) + " не число от 1 до 65535"});
    return fallback;
}

// "1" is on, "0" or nothing off; anything else off, and a problem.
bool switchValue(const IniText& ini, std::string_view section, std::string_view key,
                 std::vector<SettingProblem>& problems) {
    // An over-long value arrives as none, already reported by readValue, so it means off without a
    // second problem.
    const auto text = readValue(ini, section, key, problems);
    if (!text || *text == "0" || text->empty()) return false;
    if (*text == "1") return true;
    problems.push_back({std::string(section), std::string(key), shownValue(*text) + " — не 0 и не 1"});
    return false;
}


// Beside a path that Windows-1251 cannot hold, the same path in UTF-8.
constexpr std::string_view LosslessSuffix = "_UTF8";
// A path with a line break cannot stand on a line of its own: it is kept
// escaped under a key of its own, and the plain key is left empty, so that
// no reader ever takes the name with its breaks dropped for it (that name
// may be another show).
constexpr std::string_view EscapedSuffix = "_ESCAPED";

bool hasLineBreak(std::string_view path) { return path.find_first_of("\r\n") != std::string_view::npos; }

// '%' has to be escaped as well, or a name that really contains "%0A" would come back with a line
// break. It is written as "%250A" and read back unchanged.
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
        // When '%' is the last character, substr starts at the very end and gives an empty code,
        // which is refused below like any unknown one.
        const std::string_view code = value.substr(i + 1, 2);
        if (code == "25") out += '%';
        else if (code == "0D") out += '\r';
        else if (code == "0A") out += '\n';
        else return std::nullopt;
        // Skips the two code characters; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

// Keys count from one and have at least two digits: k = 0 gives "File01", k = 9 gives "File10".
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
    // A missing file sets neither flag. That is how callers tell a first start, where defaults are
    // right, from a file they must report or must not overwrite.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    // A status that could not be obtained also ends here, as do folders and devices.
    if (status.type() != std::filesystem::file_type::regular) {
        unreadable = true;
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        unreadable = true;
        return std::nullopt;
    }
    // The size is tested before anything is loaded, so a huge file does not fill memory.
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

// Cuts every line too long for any setting, so that it is not read: a
// setting keeps its key with a value no reader takes (its reader tells), a
// section header becomes one that no reader knows (its keys are not read as
// another section's), anything else is blanked.
std::string withoutOverlongLines(std::string text, bool& oversized) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The length is in bytes and leaves out the '\n' but counts a '\r' before it.
        if (end - start > MaxSettingsLine) {
            // The flag is raised although the rest of the text is still used, so here it does not
            // mean that nothing was read.
            oversized = true;
            const std::string_view line(text.data() + start, end - start);
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t eq = line.find('=');
            std::string shorter;
            if (first != std::string_view::npos && line[first] == '[')
                shorter = "[" + std::string(OverlongValue) + "]";
            else if (first != std::string_view::npos && line[first] != ';' && eq != std::string_view::npos && eq < 256)
                shorter = std::string(line.substr(0, eq)) + "=" + std::string(OverlongValue);
            // shorter already owns its characters; line views the text being replaced and must not
            // be used after this.
            text.replace(start, end - start, shorter);
            // The text has changed length, so the end is worked out again; the old one would make
            // the next search start inside or beyond a later line.
            end = start + shorter.size();
        }
        start = end + 1;
    }
    return text;
}

// A path, preferring its lossless UTF-8 form when that still matches the
// Windows-1251 value (another program may have changed the value alone).
std::string readPath(const IniText& ini, std::string_view section, const std::string& key) {
    const std::string stored = ini.value(section, key).value_or("");
    // An over-long path counts as no path. The two companion keys are not consulted in that case.
    if (stored == OverlongValue) return {};
    // The escaped form stands only while the plain key is empty, as written.
    if (stored.empty()) {
        const auto escaped = ini.value(section, key + std::string(EscapedSuffix));
        if (!escaped || *escaped == OverlongValue) return {};
        return unescapePath(*escaped).value_or(std::string());
    }
    // If another program has put a different file under the plain key, the UTF-8 form no longer
    // converts to that value and is passed over for it.
    if (const auto lossless = ini.value(section, key + std::string(LosslessSuffix));
        lossless && utf8ToCp1251(*lossless) == stored)
        return *lossless;
    return cp1251ToUtf8(stored);
}

// Leaves one valid form of the path in the file. Each branch erases the companion key that belongs
// to the other forms, since a leftover could be taken for the current path by readPath.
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
    // Converts there and back to see whether anything was lost. A Cyrillic path returns unchanged
    // and needs no second key; one with Japanese characters does not, so its UTF-8 form is stored
    // beside it.
    if (cp1251ToUtf8(stored) == path)
        ini.erase(section, losslessKey);
    else
        ini.set(section, losslessKey, path);
}

}  // namespace

// Returns the defaults when there is no text, with the flags telling why. oversized can also be
// set when the settings were read, if a single line was cut for its length.
Settings ReadIniFile(const std::filesystem::path& path) {
    Settings settings;
    const auto text = readSettingsText(path, settings.oversized, settings.unreadable);
    if (!text) return settings;
    const IniText ini(withoutOverlongLines(*text, settings.oversized));
    for (std::size_t k = 0; k < ConveyorEntries; ++k)
        settings.conveyor[k] = readPath(ini, ConveyorSection, conveyorKey(k));
    settings.lastFile = readPath(ini, LastFileSection, "Path");
    // Comparing an optional with "1" is false for a missing key, so absent means off.
    settings.olaEnabled = ini.value(OlaSection, "Enabled") == "1";
    // The empty string that stands for a missing key is no number, so olaUniverse keeps its
    // default then, as it does for "0" or text.
    if (const auto universe = wholeNumber(ini.value(OlaSection, "Universe").value_or(""), 1, 32767))
        settings.olaUniverse = static_cast<int>(*universe);
    return settings;
}

namespace {

// Changes our keys in the file and writes it back, readable by its owner
// only. What the file holds beyond our own keys stays as it is; a file whose
// text could not be read is not replaced by ours.
std::string updateSettingsFile(const std::filesystem::path& path, const std::function<void(IniText&)>& change) {
    // Reading and writing both use this one resolved path, so the text that is changed comes from
    // the same file that is replaced.
    const std::filesystem::path target = finalTarget(path);
    bool oversized = false, unreadable = false;
    const auto existing = readSettingsText(target, oversized, unreadable);
    // A missing file passes this test and starts from an empty text; a file that is there but was
    // not loaded stops the write before anything is touched.
    if (unreadable || (oversized && !existing))
        return "файл настроек " + path.string() + " не прочитан: он не перезаписан";
    // The text is taken as it stands, without withoutOverlongLines: cutting is for reading, and
    // here it would destroy the operator's long lines on the next save.
    IniText ini(existing.value_or(""));
    change(ini);
    const std::string text = ini.text();
    return writeFileAtomically(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true);
}

}  // namespace

// Writes all the conveyor places, the empty ones too, so a path removed from the list does not
// survive in the file.
std::string WriteIniFile(const std::filesystem::path& path, const Settings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        for (std::size_t k = 0; k < ConveyorEntries; ++k)
            writePath(ini, ConveyorSection, conveyorKey(k), settings.conveyor[k]);
        writePath(ini, LastFileSection, "Path", settings.lastFile);
        ini.set(OlaSection, "Enabled", settings.olaEnabled ? "1" : "0");
        ini.set(OlaSection, "Universe", std::to_string(settings.olaUniverse));
    });
}

// Exactly 32 lower-case hex digits; upper-case ones are refused. Reading and writing share this
// test, so a key it refuses is neither taken from the file nor stored in it.
bool isAccessKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Gives the first problem of the section and no more, so the order in which a reader checks its
// keys decides what is shown. An empty key marks a problem with the whole file, and the message
// then names no key. No problem gives an empty string.
std::string problemText(const std::vector<SettingProblem>& problems, std::string_view section) {
    for (const SettingProblem& p : problems) {
        if (p.section != section) continue;
        if (p.key.empty()) return "Orvy.ini: " + p.why;
        return "Orvy.ini [" + p.section + "] " + p.key + ": " + p.why;
    }
    return {};
}

// Call this once the operator has given a new value: until the problem is gone,
// WriteSurfaceSettings skips that key and the new value does not reach the file. A problem with
// the whole file has an empty key and stays when a named key is settled.
void SurfaceSettings::settled(std::string_view section, std::string_view key) {
    std::erase_if(problems, [&](const SettingProblem& p) { return p.section == section && p.key == key; });
}

SurfaceSettings ReadSurfaceSettings(const std::filesystem::path& path) {
    SurfaceSettings settings;
    bool oversized = false;
    const auto text = readSettingsText(path, oversized, settings.unreadable);
    // A missing file leaves why null: the defaults come back without a problem.
    if (!text) {
        // Not read at all: both stay off, and say why.
        const char* why = oversized ? "файл больше 1 МБ, не прочитан" : settings.unreadable ? "файл не читается" : nullptr;
        if (why)
            for (const std::string_view section : {RemoteSection, OscSection})
                settings.problems.push_back({std::string(section), "", why});
        return settings;
    }
    const IniText ini(withoutOverlongLines(*text, oversized));
    auto& problems = settings.problems;
    settings.remoteEnabled = switchValue(ini, RemoteSection, "Enabled", problems);
    settings.remotePort = portValue(ini, RemoteSection, DefaultRemotePort, problems);
    const std::string key = readValue(ini, RemoteSection, "Key", problems).value_or("");
    // A key of the wrong form leaves remoteKey at its default and adds no problem.
    if (isAccessKey(key)) settings.remoteKey = key;
    settings.oscEnabled = switchValue(ini, OscSection, "Enabled", problems);
    settings.oscPort = portValue(ini, OscSection, DefaultOscPort, problems);
    settings.oscAddress = readValue(ini, OscSection, "Address", problems).value_or("all");
    // "Address=" with nothing after it means the same as no such line.
    if (settings.oscAddress.empty()) settings.oscAddress = "all";
    settings.oscAllow = readValue(ini, OscSection, "Allow", problems).value_or("");
    return settings;
}

// Touches the chosen section alone, so saving one surface cannot overwrite what the file holds for
// the other.
std::string WriteSurfaceSettings(const std::filesystem::path& path, const SurfaceSettings& settings,
                                 SurfaceSection section) {
    return updateSettingsFile(path, [&](IniText& ini) {
        // A key that could not be read stays in the file as the operator wrote it.
        const auto put = [&](std::string_view sec, std::string_view key, const std::string& value) {
            // With "Port=abc" in the file, reading noted a problem for Port, so saving keeps
            // "Port=abc" and still writes the other keys. A problem with an empty key holds back
            // all keys of its section.
            for (const SettingProblem& p : settings.problems)
                if (p.section == sec && (p.key == key || p.key.empty())) return;
            ini.set(sec, key, value);
        };
        if (section == SurfaceSection::Remote) {
            put(RemoteSection, "Enabled", settings.remoteEnabled ? "1" : "0");
            put(RemoteSection, "Port", std::to_string(settings.remotePort));
            put(RemoteSection, "Key", isAccessKey(settings.remoteKey) ? settings.remoteKey : std::string());
        } else {
            put(OscSection, "Enabled", settings.oscEnabled ? "1" : "0");
            put(OscSection, "Port", std::to_string(settings.oscPort));
            put(OscSection, "Address", settings.oscAddress);
            put(OscSection, "Allow", settings.oscAllow);
        }
    });
}

namespace {
constexpr std::string_view SyncSection = SyncSectionName;
// Compares exactly, including case, unlike the section and key names.
bool knownSyncSource(const std::string& name) {
    return std::find(SyncSourceNames.begin(), SyncSourceNames.end(), name) != SyncSourceNames.end();
}
}  // namespace

SyncSettings ReadSyncSettings(const std::filesystem::path& path) {
    SyncSettings settings;
    bool oversized = false, unreadable = false;
    const auto text = readSettingsText(path, oversized, unreadable);
    if (!text) {
        if (oversized || unreadable)
            settings.problems.push_back({std::string(SyncSection), "", oversized ? "файл больше 1 МБ, не прочитан" : "файл не читается"});
        return settings;
    }
    const IniText ini(withoutOverlongLines(*text, oversized));
    auto& problems = settings.problems;
    // A missing key becomes "own" and takes the same path as a written one. So does an over-long
    // one, which readValue has already reported.
    const std::string source = readValue(ini, SyncSection, "Source", problems).value_or("own");
    if (knownSyncSource(source)) settings.source = source;
    else problems.push_back({std::string(SyncSection), "Source", "источник " + shownValue(source) + " не известен, взят own"});
    const std::string beats = readValue(ini, SyncSection, "Beats", problems).value_or("1");
    // The digit's distance from '0' is the number: "4" gives 4. "1" matches neither branch and
    // leaves the default.
    if (beats == "2" || beats == "4") settings.beats = beats[0] - '0';
    else if (beats != "1") problems.push_back({std::string(SyncSection), "Beats", shownValue(beats) + " — не 1, 2 или 4, взято 1"});
    settings.clockOut = switchValue(ini, SyncSection, "ClockOut", problems);
    return settings;
}

// Unlike WriteSurfaceSettings this sets its keys even where reading found a problem, so an unknown
// source in the file is replaced by the value in use. A beats value such as 3 is written as 1.
std::string WriteSyncSettings(const std::filesystem::path& path, const SyncSettings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        ini.set(SyncSection, "Source", knownSyncSource(settings.source) ? settings.source : std::string("own"));
        ini.set(SyncSection, "Beats", std::to_string(settings.beats == 2 || settings.beats == 4 ? settings.beats : 1));
        ini.set(SyncSection, "ClockOut", settings.clockOut ? "1" : "0");
    });
}

TimecodeSettings ReadTimecodeSettings(const std::filesystem::path& path) {
    TimecodeSettings settings;
    bool oversized = false, unreadable = false;
    const auto text = readSettingsText(path, oversized, unreadable);
    if (!text) {
        if (oversized || unreadable)
            settings.problems.push_back({std::string(TimecodeSectionName), "", oversized ? "файл больше 1 МБ, не прочитан" : "файл не читается"});
        return settings;
    }
    const IniText ini(withoutOverlongLines(*text, oversized));
    auto& problems = settings.problems;
    const std::string source = readValue(ini, TimecodeSectionName, "Source", problems).value_or("off");
    if (std::find(TimecodeSources.begin(), TimecodeSources.end(), source) != TimecodeSources.end()) settings.source = source;
    else problems.push_back({std::string(TimecodeSectionName), "Source", shownValue(source) + " — не off, mtc или ltc, взято off"});
    // The rate has to be settled before the offset, which is parsed against it below.
    const std::string rate = readValue(ini, TimecodeSectionName, "Rate", problems).value_or("25");
    if (timecodeRateOf(rate)) settings.rate = rate;
    else problems.push_back({std::string(TimecodeSectionName), "Rate", shownValue(rate) + " — не 24, 25, 29.97df или 30, взято 25"});
    const std::string offset = readValue(ini, TimecodeSectionName, "Offset", problems).value_or("00:00:00:00");
    // The dereference relies on settings.rate being a name timecodeRateOf knows: it is either the
    // one just checked or the default.
    if (parseTimecode(offset, *timecodeRateOf(settings.rate))) settings.offset = offset;
    else problems.push_back({std::string(TimecodeSectionName), "Offset", shownValue(offset) + " — не ЧЧ:ММ:СС:КК, взято 0"});
    const std::string freewheel = readValue(ini, TimecodeSectionName, "Freewheel", problems).value_or("10");
    int frames = 0;
    const auto [end, error] = std::from_chars(freewheel.data(), freewheel.data() + freewheel.size(), frames);
    // The whole text must be a number: "10x" stops early and is refused, "-1" parses but is out of
    // range, and a number too large for int comes back as an error. Each keeps the default and
    // adds a problem.
    if (error == std::errc() && end == freewheel.data() + freewheel.size() && frames >= 0 && frames <= 250) settings.freewheel = frames;
    else problems.push_back({std::string(TimecodeSectionName), "Freewheel", shownValue(freewheel) + " — не 0..250 кадров, взято 10"});
    settings.mtcOut = switchValue(ini, TimecodeSectionName, "MtcOut", problems);
    return settings;
}

std::string WriteTimecodeSettings(const std::filesystem::path& path, const TimecodeSettings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        const bool known = std::find(TimecodeSources.begin(), TimecodeSources.end(), settings.source) != TimecodeSources.end();
        ini.set(TimecodeSectionName, "Source", known ? settings.source : std::string("off"));
        ini.set(TimecodeSectionName, "Rate", timecodeRateOf(settings.rate) ? settings.rate : std::string("25"));
        ini.set(TimecodeSectionName, "Offset", parseTimecode(settings.offset, TimecodeRate::Fps30) ? settings.offset : std::string("00:00:00:00"));
        // Writing pulls a value to the nearest limit, 300 becoming 250, where reading 300 would
        // take the default.
        ini.set(TimecodeSectionName, "Freewheel", std::to_string(std::clamp(settings.freewheel, 0, 250)));
        ini.set(TimecodeSectionName, "MtcOut", settings.mtcOut ? "1" : "0");
    });
}

// If the file is there but cannot be loaded, one problem stands for the whole section and the
// defaults are returned; a missing file gives the same defaults silently.
DmxInputSettings ReadDmxInputSettings(const std::filesystem::path& path) {
    DmxInputSettings settings;
    bool oversized = false, unreadable = false;
    const auto text = readSettingsText(path, oversized, unreadable);
    if (!text) {
        if (oversized || unreadable)
            settings.problems.push_back({std::string(DmxInSectionName), "",
                                         oversized ? "файл больше 1 МБ, не прочитан: вход выключен" : "файл не читается: вход выключен"});
        return settings;
    }
    const IniText ini(withoutOverlongLines(*text, oversized));
    auto& problems = settings.problems;
    settings.enabled = switchValue(ini, DmxInSectionName, "Enabled", problems);
    const std::string universe = readValue(ini, DmxInSectionName, "Universe", problems).value_or("1");
    int u = 0;
    const auto [end, error] = std::from_chars(universe.data(), universe.data() + universe.size(), u);
    // "0" is refused, since universes count from 1 here; the default then stays and a problem
    // tells the operator.
    if (error == std::errc() && end == universe.data() + universe.size() && u >= 1 && u <= MaxDmxInUniverse) settings.universe = u;
    else problems.push_back({std::string(DmxInSectionName), "Universe", shownValue(universe) + " — не 1..32767, взят 1"});
    const std::string mode = readValue(ini, DmxInSectionName, "Mode", problems).value_or("htp");
    if (std::find(DmxInModes.begin(), DmxInModes.end(), mode) != DmxInModes.end()) settings.mode = mode;
    else problems.push_back({std::string(DmxInSectionName), "Mode", shownValue(mode) + " — не htp, ltp или surface, взято htp"});
    return settings;
}

std::string WriteDmxInputSettings(const std::filesystem::path& path, const DmxInputSettings& settings) {
    const bool known = std::find(DmxInModes.begin(), DmxInModes.end(), settings.mode) != DmxInModes.end();
    // The callback holds references to known and settings. That works because updateSettingsFile
    // calls it before returning and does not keep it.
    return updateSettingsFile(path, [&](IniText& ini) {
        ini.set(DmxInSectionName, "Enabled", settings.enabled ? "1" : "0");
        ini.set(DmxInSectionName, "Universe", std::to_string(std::clamp(settings.universe, 1, MaxDmxInUniverse)));
        ini.set(DmxInSectionName, "Mode", known ? settings.mode : std::string("htp"));
    });
}

// actions and QuantizedActions run in parallel, so the index of the name is the index of its
// value. An unknown action gives "off", held in a static so that the returned reference stays
// valid; otherwise the reference leads into this object and lasts as long as it does.
const std::string& QuantizeSettings::of(std::string_view action) const {
    static const std::string off = "off";
    for (std::size_t i = 0; i < QuantizedActions.size(); ++i)
        if (QuantizedActions[i] == action) return actions[i];
    return off;
}

namespace {
bool knownQuantize(const std::string& value) {
    return std::find(QuantizeValues.begin(), QuantizeValues.end(), value) != QuantizeValues.end();
}

// Reads from the output section, not the quantize one, although QuantizeSettings carries both.
// Text, a trailing unit as in "20ms", a negative number or one above MaxLeadMs gives 0 and a
// problem.
int leadValue(const IniText& ini, std::string_view key, std::vector<SettingProblem>& problems) {
    const std::string text = readValue(ini, OutputSectionName, key, problems).value_or("0");
    int ms = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (error != std::errc() || end != text.data() + text.size() || ms < 0 || ms > MaxLeadMs) {
        problems.push_back({std::string(OutputSectionName), std::string(key), shownValue(text) + " — не 0..200 мс, взято 0"});
        return 0;
    }
    return ms;
}
}  // namespace

QuantizeSettings ReadQuantizeSettings(const std::filesystem::path& path) {
    QuantizeSettings settings;
    bool oversized = false, unreadable = false;
    const auto text = readSettingsText(path, oversized, unreadable);
    if (!text) {
        if (oversized || unreadable)
            settings.problems.push_back(
                {std::string(QuantizeSectionName), "", oversized ? "файл больше 1 МБ, не прочитан" : "файл не читается"});
        return settings;
    }
    const IniText ini(withoutOverlongLines(*text, oversized));
    auto& problems = settings.problems;
    // The action's name is also its key in the file, so renaming an entry of QuantizedActions
    // would orphan the saved value.
    for (std::size_t i = 0; i < QuantizedActions.size(); ++i) {
        const std::string value = readValue(ini, QuantizeSectionName, QuantizedActions[i], problems).value_or("off");
        if (knownQuantize(value)) settings.actions[i] = value;
        else
            problems.push_back({std::string(QuantizeSectionName), std::string(QuantizedActions[i]),
                                shownValue(value) + " — не off, beat, half или bar, взято off"});
    }
    // Two words in the file stand for one flag: "beat" sets releaseOnGrid, while "now", a missing
    // key or an unknown word leaves its default.
    const std::string release = readValue(ini, QuantizeSectionName, "release", problems).value_or("now");
    if (release == "beat") settings.releaseOnGrid = true;
    else if (release != "now")
        problems.push_back({std::string(QuantizeSectionName), "release", shownValue(release) + " — не now или beat, взято now"});
    settings.leadMs = leadValue(ini, "LeadMs", problems);
    settings.olaLeadMs = leadValue(ini, "OlaLeadMs", problems);
    return settings;
}

// Fills two sections in a single update, so the quantize values and both lead times reach the file
// together or not at all when it could not be read. Unknown values become "off" and the leads are
// held within 0..MaxLeadMs, so what is written passes the checks on the next read.
std::string WriteQuantizeSettings(const std::filesystem::path& path, const QuantizeSettings& settings) {
    return updateSettingsFile(path, [&](IniText& ini) {
        for (std::size_t i = 0; i < QuantizedActions.size(); ++i)
            ini.set(QuantizeSectionName, QuantizedActions[i], knownQuantize(settings.actions[i]) ? settings.actions[i] : "off");
        ini.set(QuantizeSectionName, "release", settings.releaseOnGrid ? "beat" : "now");
        ini.set(OutputSectionName, "LeadMs", std::to_string(std::clamp(settings.leadMs, 0, MaxLeadMs)));
        ini.set(OutputSectionName, "OlaLeadMs", std::to_string(std::clamp(settings.olaLeadMs, 0, MaxLeadMs)));
    });
}

}  // namespace orv
