// What the command line asks for, decided before any window or display is
// touched: the window (with a show to open), unattended playback, the help,
// the version, or a mistake to answer with the usage. Plain functions.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr std::string_view ProgramVersion = "5.3.1";

struct CommandLine {
    enum class Action { Window, Play, Help, Version, Mistake };
    Action action = Action::Window;
    std::string show;   // the show to open or play, byte for byte
    std::string error;  // for a mistake
};

CommandLine parseCommandLine(int argc, const char* const* argv);
// The name the program was started as ("orvantis", "Orvantis5_3").
std::string programName(const char* argv0);
std::string usageText(const std::string& name);

// Whether a window could be shown: a display named by the environment that
// is there (an X server's socket, a Wayland socket) or a platform chosen.
bool displayAvailable();
inline constexpr std::string_view NoDisplayText =
    "нет дисплея: запустите программу на рабочем столе или используйте --play SHOW.orv, чтобы играть шоу без окна";

}  // namespace orv
