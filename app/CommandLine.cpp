/*
 * Turns the argument list into one CommandLine value, builds the usage text and judges from the
 * environment whether a display can be reached. Nothing here prints or exits: a mistake travels
 * back in the result, and main writes it out with the usage text. main parses first and asks
 * displayAvailable only for the Window action, so unattended playback needs no display. No state
 * is kept between calls.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>

namespace orv {

// The first deciding argument wins: help, version or a mistake returns at once and drops what was
// gathered before it.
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
            // The bounds test keeps argv[++i] inside the array. The next argument is taken
            // whatever it looks like, so "--play -x.orv" plays "-x.orv".
            if (play || i + 1 >= argc) return {CommandLine::Action::Mistake, {}, "--play ждёт файл шоу"};
            play = true;
            line.show = argv[++i];
            ++shows;
        } else if (!optionsEnded && a.size() > 1 && a.front() == '-') {
            // A lone "-" fails the size test and counts as a show name, as does anything after
            // "--".
            return {CommandLine::Action::Mistake, {}, "неизвестный параметр " + std::string(a)};
        } else {
            line.show = std::string(a);
            ++shows;
        }
    }
    // Counted after the loop, so "a.orv b.orv --help" still gives help, while "--play a.orv b.orv"
    // counts two shows and is refused.
    if (shows > 1) return {CommandLine::Action::Mistake, {}, "можно открыть только одно шоу"};
    line.action = play ? CommandLine::Action::Play : CommandLine::Action::Window;
    return line;
}

std::string programName(const char* argv0) {
    // A null argv0 must not reach the path constructor; it gives an empty name, which the fallback
    // below replaces.
    const std::string name = argv0 ? std::filesystem::path(argv0).filename().string() : std::string();
    return name.empty() ? "orvantis" : name;
}

std::string usageText(const std::string& name) {
    // Blanks as long as the name keep the --play description aligned however the program was
    // called.
    const std::string pad(name.size(), ' ');
    return name + " " + std::string(ProgramVersion) + " — пульт управления приборами DMX512\n\n" +
           "  " + name + " [SHOW.orv]   окно пульта (и открыть шоу)\n" +
           "  " + name + " --play SHOW.orv\n" +
           "  " + pad + "              играть шоу без окна и без дисплея: со сцены 0\n" +
           "  " + pad + "              в его темпе, по кругу, с его переходами, в\n" +
           "  " + pad + "              интерфейс USB (или виртуальный, названный\n" +
           "  " + pad + "              ORVANTIS_DMX_CAPTURE) и в OLA, как велит Orvy.ini;\n" +
           "  " + pad + "              SIGTERM или SIGINT завершают его\n" +
           "  " + name + " --version    версия\n" +
           "  " + name + " --help       этот текст\n\n" +
           "Настройки: ~/Kelmar/SHOW/Orvy.ini (пишется при закрытии окна пульта):\n" +
           "  [Remote] Enabled=1, Port=9811: пульт в браузере, адрес\n" +
           "           http://<адрес>:9811/?key=<Key> (ключ пульт делает сам);\n" +
           "  [OSC] Enabled=1, Port=9812, Address=, Allow=: OSC (/orvantis/...);\n" +
           "  [Sync] Source=own|link|midiclock|tap|audio, Beats=1|2|4, ClockOut=0|1;\n" +
           "  [OLA] Enabled=1, Universe=1: вывод в OLA.\n" +
           "Привязки MIDI: ~/Kelmar/SHOW/Orvy-midi.ini (порты «Orvantis» в JACK или ALSA).\n\n" +
           "ORVANTIS_HOME заменяет ~/Kelmar как место рабочей папки SHOW/.\n" +
           "ORVANTIS_DMX_CAPTURE=ФАЙЛ: виртуальный интерфейс, кадры пишутся в ФАЙЛ.\n" +
           "ORVANTIS_OLA_PORT задаёт другой порт демона OLA.\n" +
           "ORVANTIS_REALTIME=none оставляет вывод DMX с обычным приоритетом.\n";
}

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset.
        return v && *v;
    };
    if (set("QT_QPA_PLATFORM")) return true;  // chosen: offscreen, a VNC, Wayland…
    std::error_code ec;
    if (set("WAYLAND_DISPLAY")) {
        const std::filesystem::path socket = std::getenv("WAYLAND_DISPLAY");
        // An absolute path decides alone; a relative name is sought under XDG_RUNTIME_DIR, and if
        // not found there, DISPLAY is tried. With ec, a failed lookup reads as false instead of
        // throwing.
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
    // Drops the screen part: ":0.0" gives "0.0", then "0", so the socket looked for is
    // /tmp/.X11-unix/X0.
    number = number.substr(0, number.find('.'));
    return std::filesystem::exists("/tmp/.X11-unix/X" + number, ec);
}

}  // namespace orv
