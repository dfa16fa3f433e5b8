/*
 * Installs the program into the user's folders, one step per call of Installer::TimerTimer, which
 * keeps the step number, the error count and the text to show. Step 0 only announces, 1 makes the
 * root folder, 2 copies the source into it, 3 writes the menu entry through Progman, 4 registers
 * the show type and 5 judges the result. The order matters: the registration names the desktop
 * entry that step 3 wrote. Both of those steps put their files in place with writeText and only
 * then let runTool refresh the desktop's caches.
 */
#include "setup/InstallSteps.h"

#include "show/IniText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Declared outside the namespace, since it must name the C library's global variable.
extern char** environ;

namespace setup {

namespace {

// A variable set to an empty string counts as unset, so it cannot turn a folder into an empty
// path.
fs::path envPath(const char* name, const fs::path& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? fs::path(v) : fallback;
}

// Runs a desktop database tool with fixed arguments, no shell; a missing tool
// is no failure: the desktop refreshes its caches itself sooner or later.
void runTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into args, which outlives the call; the cast only satisfies the C
    // signature.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;  // the tools' advice goes nowhere
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return;
    int status = 0;
    // Waiting reaps the child, so no zombie stays behind, and the cache is rebuilt before the next
    // step. The exit status is ignored like a failed start.
    waitpid(pid, &status, 0);
}

// Replaces a file whole: the text goes to "name.new" in the same folder and is then renamed over
// the old file, so a reader finds either the old or the new content. On failure error is filled
// and the old file stays.
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // A failure here needs no check of its own: opening the temporary file then fails and is
    // reported below.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, because a full disk may show only when the buffer is written
        // out. The block closes the stream before the rename.
        out.flush();
        if (!out) {
            error = "не удалось записать " + path.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "не удалось записать " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A quoted field's doubled quotes stand for one quote character.
std::string unquote(const std::string& field) {
    const std::string t = trim(field);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return t;
    std::string out;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        // Of a doubled quote the first is kept and the second skipped: "a""b" in quotes gives a"b.
        out.push_back(t[i]);
        if (t[i] == '"' && t[i + 1] == '"') ++i;
    }
    return out;
}

// In a Program Manager command a field is quoted when it holds a path; a
// quote inside it is doubled, so that any path survives the command.
std::string progmanQuote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

Paths pathsFromEnvironment(const fs::path& source) {
    const fs::path home = envPath("HOME", ".");
    Paths p;
    p.source = source;
    p.root = envPath("ORVANTIS_HOME", home / "Kelmar");
    p.dataHome = envPath("XDG_DATA_HOME", home / ".local" / "share");
    p.configHome = envPath("XDG_CONFIG_HOME", home / ".config");
    return p;
}

std::string folderText(const fs::path& folder) {
    std::string s = folder.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

fs::path freeName(const fs::path& wanted) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
    if (!fs::exists(fs::symlink_status(wanted, ec))) return wanted;
    const std::string stem = wanted.stem().string();
    const std::string ext = wanted.extension().string();
    // Numbering starts at 2 and goes before the extension: "show.orv" becomes "show (2).orv", then
    // "show (3).orv". The name is only found, not reserved.
    for (int n = 2;; ++n) {
        fs::path candidate = wanted.parent_path() / (stem + " (" + std::to_string(n) + ")" + ext);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

namespace {
void copyInto(const fs::path& from, const fs::path& to, const fs::path& skip) {
    std::error_code ec;
    // A folder that cannot be opened yields no entries. Copy errors are not reported from here;
    // step 5 checks for the program file instead.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        if (fs::weakly_canonical(entry.path(), ec) == skip) continue;  // never copy the target into itself
        const fs::path target = to / entry.path().filename();
        // The entry's own status is taken, so a link to a folder is copied as a link below and not
        // descended into, which also rules out endless loops through links.
        const auto status = entry.symlink_status(ec);
        if (fs::is_directory(status)) {
            // An existing folder is merged into; only when something other than a folder holds the
            // name does the copy get a numbered folder.
            fs::path dir = target;
            if (fs::exists(fs::symlink_status(dir, ec)) && !fs::is_directory(fs::symlink_status(dir, ec)))
                dir = freeName(dir);
            fs::create_directories(dir, ec);
            copyInto(entry.path(), dir, skip);
        } else {
            fs::copy(entry.path(), freeName(target), fs::copy_options::copy_symlinks, ec);
        }
    }
}
}  // namespace

void CopyWithDir(const fs::path& source, const fs::path& root) {
    std::error_code ec;
    // The root is resolved once, in the same form as the entries it is compared with, so a
    // relative path or a link to it is still recognised.
    copyInto(source, root, fs::weakly_canonical(root, ec));
}

std::optional<ProgmanCall> parseProgmanCommand(const std::string& command) {
    const auto open = command.find('(');
    if (open == std::string::npos || command.empty() || command.back() != ')') return std::nullopt;
    ProgmanCall call;
    call.name = trim(command.substr(0, open));
    // The length leaves out the name, both brackets and nothing else: for "F(a)" it is 4 - 1 - 2 =
    // 1.
    const std::string args = command.substr(open + 1, command.size() - open - 2);
    std::string field;
    bool quoted = false;
    for (char c : args) {
        // The quotes stay in the field for unquote to remove. A doubled quote flips the state
        // twice, so a comma after it still belongs to the quoted field.
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            call.fields.push_back(unquote(field));
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (quoted) return std::nullopt;
    // The last field has no comma after it. "F()" therefore gives one empty field, never an empty
    // list.
    call.fields.push_back(unquote(field));
    return call;
}

// Escapes in three layers, and their order counts: "%" is doubled for the field codes, then the
// argument is quoted, then desktopString escapes the result as a value. A backslash in the path
// thus ends up as four: two from the quoting, each doubled again.
std::string execArgument(const std::string& arg) {
    std::string s;
    for (char c : arg) {
        if (c == '%') s += "%%";
        else s.push_back(c);
    }
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    if (s.find_first_of(reserved) != std::string::npos) {
        std::string q = "\"";
        for (char c : s) {
            // Inside double quotes only these four characters need a backslash; the other reserved
            // ones are covered by the quotes.
            if (c == '"' || c == '`' || c == '$' || c == '\\') q.push_back('\\');
            q.push_back(c);
        }
        s = q + "\"";
    }
    return desktopString(s);
}

std::string execLine(const std::string& program) {
    // GLib looks the program up before it expands "%%", so a path with a
    // percent sign would never be found: env, found on PATH, runs it instead.
    const std::string prefix = program.find('%') != std::string::npos ? "env " : "";
    // "%f" is added after the escaping, so it stays a field code, outside the quotes: "/opt/My
    // App/x" gives "/opt/My App/x" in quotes, then %f.
    return prefix + execArgument(program) + " %f";
}

std::string desktopString(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == ' ' && i == 0) out += "\\s";
        else out.push_back(c);
    }
    return out;
}

// Lowers letters, keeps digits and turns a run of other characters into one dash. Progman names
// the file with this and Installer::entryId passes the same id to the registration, so group and
// title must be the same in both places.
std::string desktopEntryId(const std::string& group, const std::string& title) {
    std::string id;
    for (char c : group + "-" + title) {
        // The character functions are undefined for negative values, which a plain char may hold
        // for non-ASCII bytes.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) id.push_back(static_cast<char>(std::tolower(u)));
        else if (id.empty() || id.back() != '-') id.push_back('-');
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    return id + ".desktop";
}

// CreateGroup must come first: it sets group_, which later AddItem commands use, and without a
// group AddItem is refused. False also stands for a malformed or unknown command and for an entry
// that could not be written.
bool Progman::ProgmanCommand(const std::string& command) {
    const auto call = parseProgmanCommand(command);
    if (!call) return false;
    if (call->name == "CreateGroup" && !call->fields.empty()) {
        group_ = call->fields[0];
        return !group_.empty();
    }
    if (call->name != "AddItem" || call->fields.size() < 2 || group_.empty()) return false;
    // Taken as a single program path: execLine quotes it whole, so options added after the program
    // would become part of its name.
    const std::string& commandLine = call->fields[0];
    const std::string& title = call->fields[1];
    // Fields are found by position, so the empty ones in the command must be kept: the working
    // folder is field 6.
    const std::string icon = call->fields.size() > 2 ? call->fields[2] : std::string();
    const std::string workDir = call->fields.size() > 6 ? call->fields[6] : std::string();
    std::string category;
    for (char c : group_)
        if (std::isalnum(static_cast<unsigned char>(c))) category.push_back(c);

    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Version=1.0\n"
          << "Name=" << desktopString(title) << "\n"
          << "Comment=Программа управления приборами DMX512\n"
          << "Exec=" << execLine(commandLine) << "\n";
    if (!icon.empty()) entry << "Icon=" << desktopString(icon) << "\n";
    if (!workDir.empty()) entry << "Path=" << desktopString(workDir) << "\n";
    entry << "Terminal=false\n"
          << "Categories=AudioVideo;X-" << category << ";\n"
          << "MimeType=" << ShowMimeType << ";\n";
    // The name depends only on group and title, so installing again replaces the entry and does
    // not add a second one.
    const fs::path file = paths_.applications() / desktopEntryId(group_, title);
    std::string error;
    if (!writeText(file, entry.str(), error)) return false;
    runTool({"update-desktop-database", paths_.applications().string()});
    return true;
}

// Describes the type first and then makes entryId its default. ext is given without the dot and
// goes unescaped into both the XML and the file name, so it must be plain letters or digits.
std::string RegisterFileType(const Paths& paths, const std::string& ext, const std::string& entryId) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + std::string(ShowMimeType) + "\">\n"
        "    <comment>Orvantis show</comment>\n"
        "    <comment xml:lang=\"ru\">Шоу Orvantis</comment>\n"
        "    <glob pattern=\"*." + ext + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string error;
    const fs::path mime = paths.dataHome / "mime";
    if (!writeText(mime / "packages" / ("orvantis-" + ext + ".xml"), xml, error)) return error;
    runTool({"update-mime-database", mime.string()});

    const fs::path list = paths.configHome / "mimeapps.list";
    std::string text;
    {
        // The user's present list is read first because writeText replaces the whole file. A
        // missing file reads as empty text and is created.
        std::ifstream in(list, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    orv::IniText associations(text, "\n");
    associations.set("Default Applications", ShowMimeType, entryId);
    associations.set("Added Associations", ShowMimeType, entryId + ";");
    if (!writeText(list, associations.text(), error)) return error;
    return {};
}

Installer::StepResult Installer::TimerTimer() {
    StepResult r;
    const std::string root = folderText(paths_.root);
    switch (step_) {
        case 0:
            text_ = "Создание директорий " + root;
            break;
        case 1: {
            std::error_code ec;
            fs::create_directories(paths_.root, ec);
            if (!ec && fs::is_directory(paths_.root, ec)) {
                text_ = "Директория " + root + " cоздана";
            } else {
                // The error is counted and shown for 2100 ms instead of 210; the later steps still
                // run.
                text_ = "Директория " + root + " не cоздана";
                ++errors_;
                r.intervalMs = ErrorIntervalMs;
            }
            break;
        }
        case 2: {
            // A folder without the program is no installation folder (the
            // installer started from somewhere else): nothing is copied.
            std::error_code ec;
            if (!fs::is_regular_file(paths_.source / ProgramFolderName / ProgramFile, ec)) {
                text_ = "Установка не выполнена";
                r.stopped = true;
                r.error = "В папке " + folderText(paths_.source) + " нет программы " + ProgramFolderName + "/" +
                          ProgramFile + ": запустите установку из папки установки";
                // Gives the progress of the step before, here 20. step_ does not advance, so
                // another call would try this step again.
                r.progress = step_ * 20 - 20;
                return r;
            }
            CopyWithDir(paths_.source, paths_.root);
            break;
        }
        case 3: {
            text_ = "Создание дерева меню...";
            const std::string icon = (paths_.programFolder() / IconFile).string();
            // A menu entry that could not be written is an error: the
            // operator would otherwise look for it in vain after "success".
            const bool made =
                progman_.ProgmanCommand(std::string("CreateGroup(") + GroupName + ",)") &&
                progman_.ProgmanCommand("AddItem(" + progmanQuote(paths_.programPath().string()) + "," + ItemTitle +
                                        "," + progmanQuote(icon) + ",0, , , " + progmanQuote(root) + ",,)");
            if (!made) {
                ++errors_;
                r.intervalMs = ErrorIntervalMs;
            }
            break;
        }
        case 4: {
            text_ = "Регистрация расширений";
            const std::string error = RegisterFileType(paths_, FileExtension, entryId());
            if (!error.empty()) {
                r.stopped = true;
                r.error = "Регистрация расширений не выполнена: " + error;
                r.progress = step_ * 20 - 20;
                return r;
            }
            break;
        }
        case 5: {
            // Success only with the program where the menu entry points.
            std::error_code ec;
            // Checked only when nothing has failed so far, so an earlier error is not counted
            // twice.
            if (errors_ == 0 && !fs::is_regular_file(paths_.programPath(), ec)) ++errors_;
            text_ = errors_ == 0 ? "Установка прошла успешно" : "Установка не выполнена. Ошибок: " + std::to_string(errors_);
            r.finished = true;
            break;
        }
        default:
            r.finished = true;
            return r;
    }
    r.progress = step_ * 20;
    // After step 5 this makes 6, which succeeded() asks for along with zero errors; a stopped run
    // never gets there.
    ++step_;
    return r;
}

}  // namespace setup
