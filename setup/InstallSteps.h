// The installer's six steps and the platform layer under them: create the
// root folder, copy the installation folder into it without overwriting,
// add a menu entry (our stand-in for the Program Manager group and item) and
// register the show-file type with the desktop.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace setup {

namespace fs = std::filesystem;

inline constexpr const char* ProgramFile = "Orvantis5_3";
inline constexpr const char* ProgramFolderName = "Orvantis";
inline constexpr const char* ItemTitle = "Orva v5.3";
inline constexpr const char* GroupName = "Orvantis";
inline constexpr const char* IconFile = "orva.svg";
inline constexpr const char* FileExtension = "orv";
inline constexpr const char* ShowMimeType = "application/x-orvantis-show";

struct Paths {
    fs::path source;        // the folder the installer was started from
    fs::path root;          // ~/Kelmar/ (ORVANTIS_HOME replaces it)
    fs::path dataHome;      // $XDG_DATA_HOME, ~/.local/share by default
    fs::path configHome;    // $XDG_CONFIG_HOME, ~/.config by default

    fs::path programFolder() const { return root / ProgramFolderName; }
    fs::path programPath() const { return programFolder() / ProgramFile; }
    fs::path applications() const { return dataHome / "applications"; }
};

// Paths from the environment, copying from `source`.
Paths pathsFromEnvironment(const fs::path& source);

// "dir/" shown the way the installer names its folders: with a trailing slash.
std::string folderText(const fs::path& folder);

// Copies every file and subfolder of source into root. An existing file is
// never overwritten: the copy gets a new name beside it ("name (2)"). The
// root itself is skipped when it lies inside the source.
void CopyWithDir(const fs::path& source, const fs::path& root);
fs::path freeName(const fs::path& wanted);

// Program Manager commands, interpreted for a freedesktop menu:
// "CreateGroup(name,)" picks the menu group; "AddItem(command line,title,icon
// path,icon index, , ,working folder,,)" writes the group's desktop entry.
// Fields may be in double quotes (as Program Manager allows) so that paths
// with commas stay whole.
class Progman {
public:
    explicit Progman(Paths paths) : paths_(std::move(paths)) {}
    bool ProgmanCommand(const std::string& command);

private:
    Paths paths_;
    std::string group_;
};

// Splits "Name(a,b,"c,d")" into its fields; nullopt for anything else.
struct ProgmanCall {
    std::string name;
    std::vector<std::string> fields;
};
std::optional<ProgmanCall> parseProgmanCommand(const std::string& command);

// Desktop-entry quoting: an Exec argument, and a plain string value.
std::string execArgument(const std::string& arg);
std::string desktopString(const std::string& value);
// The Exec value that starts the program with the show file as argument.
std::string execLine(const std::string& program);

// The desktop entry's id for a group and title ("orvantis-orva-v5-3.desktop").
std::string desktopEntryId(const std::string& group, const std::string& title);

// Registers "*.ext" as the show type with the desktop entry of programPath as
// its default application. Empty on success, else what failed.
std::string RegisterFileType(const Paths& paths, const std::string& ext, const std::string& entryId);

// The step machine of the installer window and of --unattended.
class Installer {
public:
    static constexpr int StepIntervalMs = 210;
    static constexpr int ErrorIntervalMs = 2100;
    static constexpr int FirstIntervalMs = 1000;

    explicit Installer(Paths paths) : paths_(std::move(paths)), progman_(paths_) {}

    struct StepResult {
        int intervalMs = StepIntervalMs;  // pause before the next step
        int progress = 0;                 // 0..100
        bool finished = false;            // step 5 done: stop the timer
        bool stopped = false;             // a registration the system refused: stop here
        std::string error;                // that refusal's report
    };

    StepResult TimerTimer();  // runs the current step and moves on
    int step() const { return step_; }
    int errors() const { return errors_; }
    bool succeeded() const { return step_ > 5 && errors_ == 0; }
    const std::string& text() const { return text_; }
    const Paths& paths() const { return paths_; }
    std::string entryId() const { return desktopEntryId(GroupName, ItemTitle); }

private:
    Paths paths_;
    Progman progman_;
    int step_ = 0;
    int errors_ = 0;
    std::string text_;
};

inline constexpr const char* CancelledText = "Установка прервана пользователем";

}  // namespace setup
