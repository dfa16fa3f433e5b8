// The settings file Orvy.ini: the twenty conveyor entries and the show to
// reopen at start. Windows INI form, Windows-1251 text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

inline constexpr std::size_t ConveyorEntries = 20;
// Beyond these the file or a line of it is not read: a path is a few KB at most.
inline constexpr std::uintmax_t MaxSettingsFile = 1 << 20;
inline constexpr std::size_t MaxSettingsLine = 8192;

struct Settings {
    std::array<std::string, ConveyorEntries> conveyor;  // UTF-8 paths, empty for an empty entry
    std::string lastFile;
    // The network output through OLA, in a section of its own ("OLA").
    bool olaEnabled = false;
    int olaUniverse = 1;  // 1..32767
    // The file, or some of its lines, were too large to be read.
    bool oversized = false;
    // The file is there but could not be read (its permissions, not a
    // regular file): the defaults stand, and the file is never overwritten.
    bool unreadable = false;
};

// A setting that could not be read as written (a line too long, a number
// out of range, an unknown word): its section and key ("" for the whole
// file) and why, in the operator's words.
struct SettingProblem {
    std::string section, key, why;
};
// "Orvy.ini [OSC] Allow: строка длиннее 8192 байт"; "" for none.
std::string problemText(const std::vector<SettingProblem>& problems, std::string_view section);

// The outside surfaces' switches, in sections of their own ("Remote" for the
// browser remote, "OSC"). The file holds the remote's access key, so it is
// always written readable by its owner only.
// A surface whose section holds a setting that could not be read stays off,
// whatever else it says, and its state tells why: a setting that limits who
// may reach the console never falls back to "everyone". Such a key is left
// as it is in the file, until the operator gives it a value of their own.
inline constexpr int DefaultRemotePort = 9811;
inline constexpr int DefaultOscPort = 9812;
inline constexpr std::string_view RemoteSectionName = "Remote";
inline constexpr std::string_view OscSectionName = "OSC";
inline constexpr std::string_view SyncSectionName = "Sync";
struct SurfaceSettings {
    bool remoteEnabled = false;
    int remotePort = DefaultRemotePort;  // 1..65535
    std::string remoteKey;               // 32 hex digits, empty when none was made
    bool oscEnabled = false;
    int oscPort = DefaultOscPort;
    std::string oscAddress = "all";  // "all", "loopback" or one address of this machine
    std::string oscAllow;            // senders obeyed: addresses and prefixes ("192.168.1.0/24"); empty: all
    bool unreadable = false;
    std::vector<SettingProblem> problems;
    // The operator set this key anew: its problem is gone.
    void settled(std::string_view section, std::string_view key);
};
// The remote's access key as it is stored: 32 lower-case hex digits.
bool isAccessKey(std::string_view key);
SurfaceSettings ReadSurfaceSettings(const std::filesystem::path& path);
// Writes one of those sections only; the rest of the file stays as it is.
enum class SurfaceSection { Remote, Osc };
std::string WriteSurfaceSettings(const std::filesystem::path& path, const SurfaceSettings& settings,
                                 SurfaceSection section);

// Where the sequencer's beat comes from ("Sync"): "own" (the tempo control),
// "link", "midiclock", "tap" or "audio"; a scene step every 1, 2 or 4 beats;
// a MIDI clock out at the console's tempo.
// The sources' names, as the file keeps them (in the order of the console's
// sources).
inline constexpr std::array<std::string_view, 5> SyncSourceNames{"own", "link", "midiclock", "tap", "audio"};
struct SyncSettings {
    std::string source = "own";
    int beats = 1;
    bool clockOut = false;
    std::vector<SettingProblem> problems;
};
// Anything unknown reads as the default, and is named in `problems`.
SyncSettings ReadSyncSettings(const std::filesystem::path& path);
std::string WriteSyncSettings(const std::filesystem::path& path, const SyncSettings& settings);

// Which presses wait for the music's grid ("Quantize"): each action by its
// name by meaning, "off" (at once), "beat", "half" (half a beat) or "bar"
// (the next downbeat of a bar of 4); a flash picture's release at once or
// on the grid too. And how much earlier than its time a planned change
// leaves each output ("Output": LeadMs for the USB interface, OlaLeadMs for
// OLA; 0..200 ms).
inline constexpr std::array<std::string_view, 9> QuantizedActions{
    "picture", "macro", "blackout", "scene/next", "scene/previous", "scene", "play", "stop", "conveyor/job"};
inline constexpr std::array<std::string_view, 4> QuantizeValues{"off", "beat", "half", "bar"};
inline constexpr std::string_view QuantizeSectionName = "Quantize";
inline constexpr std::string_view OutputSectionName = "Output";
inline constexpr int MaxLeadMs = 200;
struct QuantizeSettings {
    std::array<std::string, QuantizedActions.size()> actions{"off", "off", "off", "off", "off", "off", "off", "off", "off"};
    bool releaseOnGrid = false;  // release=beat
    int leadMs = 0;
    int olaLeadMs = 0;
    std::vector<SettingProblem> problems;
    // The setting of an action by its name ("off" for one not listed).
    const std::string& of(std::string_view action) const;
};
// Anything unknown reads as "off" (at once), and is named in `problems`.
QuantizeSettings ReadQuantizeSettings(const std::filesystem::path& path);
std::string WriteQuantizeSettings(const std::filesystem::path& path, const QuantizeSettings& settings);

// DMX input through OLA ("DmxIn"): off by default; one universe
// (1..32767); merged into the output, the higher level winning ("htp") or
// the latest change ("ltp"), or driving controls ("surface").
inline constexpr std::string_view DmxInSectionName = "DmxIn";
inline constexpr std::array<std::string_view, 3> DmxInModes{"htp", "ltp", "surface"};
inline constexpr int MaxDmxInUniverse = 32767;
struct DmxInputSettings {
    bool enabled = false;
    int universe = 1;
    std::string mode = "htp";
    std::vector<SettingProblem> problems;
};
// A file that is there but cannot be read leaves the input off (and says
// so): input from the network is taken only where the operator asked.
DmxInputSettings ReadDmxInputSettings(const std::filesystem::path& path);
std::string WriteDmxInputSettings(const std::filesystem::path& path, const DmxInputSettings& settings);

// Timecode ("Timecode"): the source (off, mtc, ltc), its rate, a time
// added to what is received, how many frames of silence the chase rides
// over before it stops, and MIDI Time Code out from the console's clock.
inline constexpr std::string_view TimecodeSectionName = "Timecode";
inline constexpr std::array<std::string_view, 3> TimecodeSources{"off", "mtc", "ltc"};
struct TimecodeSettings {
    std::string source = "off";
    std::string rate = "25";      // "24", "25", "29.97df", "30"
    std::string offset = "00:00:00:00";
    int freewheel = 10;           // frames, 0..250
    bool mtcOut = false;
    std::vector<SettingProblem> problems;
};
TimecodeSettings ReadTimecodeSettings(const std::filesystem::path& path);
std::string WriteTimecodeSettings(const std::filesystem::path& path, const TimecodeSettings& settings);

// A missing or unreadable file gives the defaults: empty conveyor, no show.
Settings ReadIniFile(const std::filesystem::path& path);
// Empty string on success, else the error. Values are written unquoted; line
// breaks inside a value are dropped so a name can never add a setting. A
// file that is there but cannot be read is never replaced.
std::string WriteIniFile(const std::filesystem::path& path, const Settings& settings);

}  // namespace orv
