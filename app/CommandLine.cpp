/*
 * Turns argv into a single action that main acts on before creating any application object.
 * Parsing stops at the first help, version or unknown option, so later arguments go unread, while
 * window or playback is chosen only once the whole list has been walked. The display check looks
 * at the environment and the file system alone, and main calls it just for the window, so playback
 * needs no display.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>

namespace orv {

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool play = false, optionsEnded = false;
    int shows = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "--help" || a == "-h")) {
            return {CommandLine::Action::Help, {}, {}};
        } else if (!optionsEnded && a == "--version") {
            return {CommandLine::Action::Version, {}, {}};
        } else if (!optionsEnded && a == "--play") {
            if (play || i + 1 >= argc) return {CommandLine::Action::Mistake, {}, "--play ждёт файл шоу"};
            play = true;
            // The next argument is taken unexamined, so "--play --help" plays a file called
            // --help.
            line.show = argv[++i];
            ++shows;
        } else if (!optionsEnded && a.size() > 1 && a.front() == '-') {
            // A lone "-" is too short to count as an option and becomes a show name, as does
            // "-x.orv" after "--".
            return {CommandLine::Action::Mistake, {}, "неизвестный параметр " + std::string(a)};
        } else {
            line.show = std::string(a);
            ++shows;
        }
    }
    // Each name overwrites line.show, so only the count reveals a second one: "--play a.orv b.orv"
    // reaches 2 and is refused.
    if (shows > 1) return {CommandLine::Action::Mistake, {}, "можно открыть только одно шоу"};
    line.action = play ? CommandLine::Action::Play : CommandLine::Action::Window;
    return line;
}

std::string programName(const char* argv0) {
    // A null argv0 or a path ending in a slash gives an empty name, hence the fallback below.
    const std::string name = argv0 ? std::filesystem::path(argv0).filename().string() : std::string();
    return name.empty() ? "orvantis" : name;
}

std::string usageText(const std::string& name) {
    const std::string pad(name.size(), ' ');
    return name + " " + std::string(ProgramVersion) + " — DMX512 lighting console\n\n" +
           "  " + name + " [SHOW.orv]   start the console window (opening the show)\n" +
           "  " + name + " --play SHOW.orv\n" +
           "  " + pad + "              play the show with no window and no display:\n" +
           "  " + pad + "              from scene 0 at its tempo, looping, with its fades,\n" +
           "  " + pad + "              into the USB interface (or the virtual one named by\n" +
           "  " + pad + "              ORVANTIS_DMX_CAPTURE) and OLA as Orvy.ini says;\n" +
           "  " + pad + "              SIGTERM or SIGINT end it\n" +
           "  " + name + " --version    the version\n" +
           "  " + name + " --help       this text\n\n" +
           "ORVANTIS_HOME replaces ~/Kelmar as the home of the working folder SHOW/.\n" +
           "ORVANTIS_OLA_PORT names another port of OLA's daemon.\n" +
           "ORVANTIS_REALTIME=none keeps the output tick at normal priority.\n";
}

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("QT_QPA_PLATFORM")) return true;  // chosen: offscreen, a VNC, Wayland…
    std::error_code ec;
    if (set("WAYLAND_DISPLAY")) {
        const std::filesystem::path socket = std::getenv("WAYLAND_DISPLAY");
        // An absolute socket path settles the answer alone; a relative one is looked up in
        // XDG_RUNTIME_DIR, and if it is not there the X display is still tried.
        if (socket.is_absolute()) return std::filesystem::exists(socket, ec);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
    }
    if (!set("DISPLAY")) return false;
    const std::string display = std::getenv("DISPLAY");
    // ":N" or "unix:N" is a local server with a socket; any other host is
    // reached over the network and left to the window system to judge.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string number = display.substr(colon + 1);
    // Drops the screen part: "unix:0.1" leaves 0 and checks /tmp/.X11-unix/X0. With no dot, find
    // returns npos and the whole number stays.
    number = number.substr(0, number.find('.'));
    return std::filesystem::exists("/tmp/.X11-unix/X" + number, ec);
}

}  // namespace orv
