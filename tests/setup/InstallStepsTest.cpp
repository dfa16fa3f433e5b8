/*
 * Runs the installer against a throwaway folder tree and checks what it leaves on disk, what it
 * says at each step and how it behaves when a step cannot be done. The fixture builds an
 * installation folder and puts source, root, data and configuration paths below one base. runAll
 * steps an Installer as its timer would and collects texts and progress. Some tests pass the
 * result to desktop-file-validate, xdg-mime, gio or run the setup program itself, so these must be
 * present. Command parsing and desktop entry quoting are checked without files.
 */
#include <gtest/gtest.h>

#include "tests/TestFolder.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "setup/InstallSteps.h"

extern char** environ;

namespace setup {
namespace {

// A file that cannot be opened reads as an empty text, so a missing file fails the comparison
// instead of throwing.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program and returns its exit status and standard output.
std::pair<int, std::string> run(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return {-1, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The pointers lead into args, which must stay unchanged until the spawn is done. posix_spawnp
    // needs the list to end with a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed before reading, or the loop below would never see
    // the end of the output.
    close(out[1]);
    std::string text;
    char buf[4096];
    // Reads to the end before waiting for the child: one that fills the pipe would otherwise block
    // while the parent waits for it to exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (rc != 0) return {-1, {}};
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, the same as one that could not be started.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        base = orv::test::testFolder("orv-setup");
        // Clears what a run that ended before TearDown may have left.
        fs::remove_all(base);
        // An installation folder as "cmake --install" lays it out.
        media = base / "media";
        fs::create_directories(media / "Orvantis");
        fs::create_directories(media / "SHOW");
        std::ofstream(media / "SetupOrva") << "installer";
        std::ofstream(media / "Orvantis" / "Orvantis5_3") << "console v1";
        std::ofstream(media / "Orvantis" / "orva.svg") << "<svg/>";
        paths.source = media;
        paths.root = base / "home" / "Kelmar";
        paths.dataHome = base / "home" / ".local" / "share";
        paths.configHome = base / "home" / ".config";
    }
    void TearDown() override { fs::remove_all(base); }

    // Each TimerTimer call carries out one step, so a full run gives six texts for steps 0 to 5. A
    // refused step does not advance, so the loop has to leave on stopped or it would repeat that
    // step forever. progress is a member and keeps growing when a test calls this twice.
    std::vector<std::string> runAll(Installer& installer) {
        std::vector<std::string> texts;
        while (installer.step() <= 5) {
            const auto r = installer.TimerTimer();
            texts.push_back(installer.text());
            progress.push_back(r.progress);
            if (r.stopped) break;
        }
        return texts;
    }

    fs::path base, media;
    Paths paths;
    std::vector<int> progress;
};

TEST_F(Install, CleanRunShowsTheSixTextsAndInstalls) {
    Installer installer(paths);
    const std::string root = folderText(paths.root);
    const auto texts = runAll(installer);
    const std::vector<std::string> expected = {
        "Создание директорий " + root, "Директория " + root + " cоздана", "Директория " + root + " cоздана",
        "Создание дерева меню...",     "Регистрация расширений",          "Установка прошла успешно"};
    EXPECT_EQ(texts, expected);
    // Each step adds 20, and the value reported belongs to the step just done.
    EXPECT_EQ(progress, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_TRUE(installer.succeeded());
    EXPECT_EQ(readText(paths.root / "Orvantis" / "Orvantis5_3"), "console v1");
    EXPECT_TRUE(fs::is_directory(paths.root / "SHOW"));
    EXPECT_TRUE(fs::exists(paths.applications() / "orvantis-orva-v5-3.desktop"));
}

// Started from a folder that does not hold the program (from inside
// Orvantis/, say): nothing is copied, no menu entry points at a missing
// program, and no success is reported.
TEST_F(Install, AFolderWithoutTheProgramIsRefusedBeforeAnyCopy) {
    paths.source = media / "Orvantis";
    Installer installer(paths);
    const auto texts = runAll(installer);
    EXPECT_EQ(texts.back(), "Установка не выполнена");
    EXPECT_FALSE(installer.succeeded());
    // With Orvantis/ as the source, a copy would have put the program directly into the root, so
    // this is where it would show.
    EXPECT_FALSE(fs::exists(paths.root / "Orvantis5_3"));
    EXPECT_FALSE(fs::exists(paths.applications() / "orvantis-orva-v5-3.desktop"));
    for (const std::string& t : texts) EXPECT_EQ(t.find("успешно"), std::string::npos);
}

TEST_F(Install, RootThatCannotBeCreatedCountsOneErrorAndGoesOn) {
    std::ofstream(base / "file") << "x";
    paths.root = base / "file" / "Kelmar";  // a folder under a plain file
    Installer installer(paths);
    // The first call only announces the folder; the second tries to create it and reports the
    // result.
    installer.TimerTimer();
    const auto r = installer.TimerTimer();
    EXPECT_EQ(installer.text(), "Директория " + folderText(paths.root) + " не cоздана");
    // The failed step asks for the error interval but does not stop the run, and the closing text
    // carries the count.
    EXPECT_EQ(r.intervalMs, Installer::ErrorIntervalMs);
    while (installer.step() <= 5) installer.TimerTimer();
    EXPECT_EQ(installer.text(), "Установка не выполнена. Ошибок: 1");
    EXPECT_FALSE(installer.succeeded());
}

// An existing file is never overwritten: the new one goes beside it with (2) before the extension,
// or at the end of a name without one. Contents are not compared, so the unchanged SetupOrva gets
// a second copy too.
TEST_F(Install, SecondRunKeepsTheFirstCopyAndAddsNewNames) {
    {
        Installer first(paths);
        runAll(first);
    }
    std::ofstream(media / "Orvantis" / "Orvantis5_3", std::ios::trunc) << "console v2";
    std::ofstream(media / "show.orv") << "show";
    // Plays a show the user saved under a name that the installation folder also holds.
    std::ofstream(paths.root / "show.orv") << "mine";
    Installer second(paths);
    runAll(second);
    EXPECT_EQ(readText(paths.root / "Orvantis" / "Orvantis5_3"), "console v1");
    EXPECT_EQ(readText(paths.root / "Orvantis" / "Orvantis5_3 (2)"), "console v2");
    EXPECT_EQ(readText(paths.root / "SetupOrva (2)"), "installer");
    EXPECT_EQ(readText(paths.root / "show.orv"), "mine");
    EXPECT_EQ(readText(paths.root / "show (2).orv"), "show");
}

TEST_F(Install, StartingFromTheRootNeverCopiesItIntoItself) {
    fs::create_directories(paths.root);
    // The copy walks home/ and meets the root there. Without the guard it would create Kelmar
    // inside Kelmar and could go on into its own output.
    paths.source = paths.root.parent_path();  // the root lies inside the source
    CopyWithDir(paths.source, paths.root);
    EXPECT_FALSE(fs::exists(paths.root / "Kelmar"));
}

// Empty fields are kept and the blanks around a field are dropped, so the quoted folder stays at
// index 6 of 9. An unclosed quote, or text that is no call, gives no result.
TEST(Progman, CommandsSplitOnUnquotedCommasOnly) {
    const auto call = parseProgmanCommand(R"(AddItem("/a,b/Orvantis5_3",Orva v5.3,"/a,b/orva.svg",0, , , "/a,b/",,))");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "AddItem");
    ASSERT_EQ(call->fields.size(), 9u);
    EXPECT_EQ(call->fields[0], "/a,b/Orvantis5_3");
    EXPECT_EQ(call->fields[1], "Orva v5.3");
    EXPECT_EQ(call->fields[6], "/a,b/");
    EXPECT_FALSE(parseProgmanCommand("AddItem(\"open"));
    EXPECT_FALSE(parseProgmanCommand("nonsense"));
}

TEST(DesktopEntry, ExecArgumentsAreQuotedSoAPathStaysOneArgument) {
    EXPECT_EQ(execArgument("/opt/Orvantis5_3"), "/opt/Orvantis5_3");
    EXPECT_EQ(execArgument("/home/a b/Orvantis5_3"), "\"/home/a b/Orvantis5_3\"");
    // A single % starts a field code in a desktop entry, so a literal one is doubled; that alone
    // needs no quotes.
    EXPECT_EQ(execArgument("/x/100%/p"), "/x/100%%/p");
    // $ ` " and \ are escaped inside the quotes, then backslashes doubled for the file.
    EXPECT_EQ(execArgument("/x/$(rm -rf ~)/p"), "\"/x/\\\\$(rm -rf ~)/p\"");
    // The inner quote becomes \" and then \\" in the file, while the semicolon and the blank need
    // only the surrounding quotes.
    EXPECT_EQ(execArgument("/x/a\"b; c"), "\"/x/a\\\\\"b; c\"");
    // A raw line break would end the entry's line, so it is written as the two characters \n.
    EXPECT_EQ(desktopString("a\nb"), "a\\nb");
}

TEST_F(Install, DesktopEntryValidatesAndTheShowTypeResolvesToIt) {
    // A blank, a percent sign and shell characters in one path, so the entry has to quote and
    // double them and still pass the validator.
    paths.root = base / "home" / "with space" / "100% $(x)";
    Installer installer(paths);
    runAll(installer);
    ASSERT_TRUE(installer.succeeded());
    const fs::path entry = paths.applications() / installer.entryId();
    const std::string text = readText(entry);
    EXPECT_NE(text.find("Name=Orva v5.3\n"), std::string::npos);
    EXPECT_NE(text.find("MimeType=application/x-orvantis-show;\n"), std::string::npos);
    EXPECT_NE(text.find("%%"), std::string::npos);

    const auto [valid, validOut] = run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(valid, 0) << validOut;

    // Points xdg-mime at the test's folders instead of the user's. setenv changes this whole
    // process, and run() hands that environment on to the child.
    setenv("XDG_DATA_HOME", paths.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", paths.configHome.c_str(), 1);
    setenv("XDG_DATA_DIRS", (paths.dataHome.string() + ":/usr/share").c_str(), 1);
    // With a desktop name set, xdg-mime could take a desktop-specific list before the
    // mimeapps.list written here.
    unsetenv("XDG_CURRENT_DESKTOP");
    const auto [rc, out] = run({"xdg-mime", "query", "default", ShowMimeType});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, installer.entryId() + "\n");
    EXPECT_TRUE(fs::exists(paths.dataHome / "mime" / "packages" / "orvantis-orv.xml"));
}

// The menu entry starts the installed program with a show file, through
// GLib as desktop menus do, whatever characters the installation path holds.
class HostilePath : public Install, public ::testing::WithParamInterface<const char*> {};

// Follows the path from the installed entry to the started program: the script notes its
// arguments, and the file must hold the show path as one single line. A path split at a blank or
// changed by a % or $ would give other text.
TEST_P(HostilePath, TheMenuEntryLaunchesWithGio) {
    paths.root = base / "home" / GetParam() / "Kelmar";
    // A stand-in console that notes how it was started.
    {
        std::ofstream script(media / "Orvantis" / "Orvantis5_3", std::ios::trunc);
        // Writes to a temporary name and renames it, so the waiting loop never sees a half-written
        // file.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ORV_LAUNCHED.tmp\" && mv \"$ORV_LAUNCHED.tmp\" \"$ORV_LAUNCHED\"\n";
    }
    // The stream creates the script without the execute bit, which starting it needs. It is set
    // before the install, since the installed copy is what gets launched.
    fs::permissions(media / "Orvantis" / "Orvantis5_3", fs::perms::owner_all);
    Installer installer(paths);
    runAll(installer);
    ASSERT_TRUE(installer.succeeded()) << installer.text();
    const fs::path entry = paths.applications() / installer.entryId();
    ASSERT_TRUE(fs::exists(entry));
    const auto [valid, validOut] = run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(valid, 0) << validOut;

    const fs::path launched = base / "launched.txt";
    setenv("ORV_LAUNCHED", launched.c_str(), 1);
    // The show file is never created; only its name, with a blank and Cyrillic letters, has to
    // arrive.
    const std::string show = (paths.root / "SHOW" / "Шоу 1.orv").string();
    const auto [rc, out] = run({"gio", "launch", entry.string(), show});
    EXPECT_EQ(rc, 0) << out << readText(entry);
    // gio returns without waiting for the program it starts, so the result is polled for up to 500
    // * 10 ms = 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(launched); ++i) usleep(10000);
    EXPECT_EQ(readText(launched), show + "\n") << readText(entry);
}

// The names hold what a desktop entry or a shell would interpret: quotes, backslashes, $ and
// backticks, and % codes such as %f, which would otherwise be replaced by the file.
INSTANTIATE_TEST_SUITE_P(Paths, HostilePath,
                         ::testing::Values("with space", "quote\"d", "100%", "50%% a%fb", "$HOME $(id)",
                                           "back`tick`", "back\\slash", "Пульт оператора", "all \" % $ ` \\ ;&|"));

TEST_F(Install, AMenuEntryThatCannotBeWrittenIsAFailure) {
    fs::create_directories(paths.dataHome);
    // A plain file takes the folder's name, so creating the folder fails even for a user with full
    // rights.
    std::ofstream(paths.dataHome / "applications") << "x";  // no folder can be made there
    Installer installer(paths);
    runAll(installer);
    EXPECT_EQ(installer.text(), "Установка не выполнена. Ошибок: 1");
    EXPECT_FALSE(installer.succeeded());
}

// Inside quotes a doubled quote stands for one and does not end the field, so the comma after b
// still belongs to the path. A field of just two quotes is empty.
TEST(Progman, AQuoteInsideAQuotedFieldIsDoubled) {
    const auto call = parseProgmanCommand(R"(AddItem("/a ""b"", c/Orvantis5_3",Orva v5.3,"",0))");
    ASSERT_TRUE(call);
    ASSERT_EQ(call->fields.size(), 4u);
    EXPECT_EQ(call->fields[0], "/a \"b\", c/Orvantis5_3");
    EXPECT_EQ(call->fields[2], "");
}

TEST_F(Install, RegistrationKeepsOtherAssociations) {
    fs::create_directories(paths.configHome);
    std::ofstream(paths.configHome / "mimeapps.list") << "[Default Applications]\ntext/plain=gedit.desktop\n";
    // An empty result means success. The second call has to replace its own line and leave the
    // entry for text/plain as it was.
    ASSERT_EQ(RegisterFileType(paths, "orv", "orvantis-orva-v5-3.desktop"), "");
    ASSERT_EQ(RegisterFileType(paths, "orv", "orvantis-orva-v5-3.desktop"), "");  // again: written, not doubled
    const std::string list = readText(paths.configHome / "mimeapps.list");
    EXPECT_NE(list.find("text/plain=gedit.desktop"), std::string::npos);
    // The first and the last match lie at the same position, so the line is not repeated.
    EXPECT_EQ(list.find("application/x-orvantis-show=orvantis-orva-v5-3.desktop\n"),
              list.rfind("application/x-orvantis-show=orvantis-orva-v5-3.desktop\n"));
}

// Unlike a failed root or menu entry, which is counted while the run goes on, a refused
// registration halts it. The step stays at 4 and progress at 60, the value of the menu step, where
// a clean run would show 80.
TEST_F(Install, RefusedRegistrationStopsAtStep4) {
    std::ofstream(base / "cfg") << "x";
    paths.configHome = base / "cfg" / "sub";  // cannot hold mimeapps.list
    Installer installer(paths);
    const auto texts = runAll(installer);
    EXPECT_EQ(installer.step(), 4);
    EXPECT_EQ(texts.back(), "Регистрация расширений");
    EXPECT_EQ(progress.back(), 60);
}

// Runs the real setup program, which takes its target folders from the environment and its source
// from the current folder. That folder is changed only around each run and then restored, since it
// belongs to the whole test process.
TEST_F(Install, UnattendedRunPrintsEachStepAndExitsZero) {
    setenv("ORVANTIS_HOME", paths.root.c_str(), 1);
    setenv("XDG_DATA_HOME", paths.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", paths.configHome.c_str(), 1);
    const fs::path here = fs::current_path();
    fs::current_path(media);
    const auto [rc, out] = run({SETUP_PROGRAM, "--unattended"});
    fs::current_path(here);
    EXPECT_EQ(rc, 0);
    const std::string root = folderText(paths.root);
    // Steps 1 and 2 give the same text, and it is printed once, so six steps make five lines.
    EXPECT_EQ(out, "Создание директорий " + root + "\nДиректория " + root +
                       " cоздана\nСоздание дерева меню...\nРегистрация расширений\nУстановка прошла успешно\n");
    EXPECT_TRUE(fs::exists(paths.root / "Orvantis" / "Orvantis5_3"));

    std::ofstream(base / "blocker") << "x";
    // The root now lies under a plain file and cannot be created; the run still goes to the end,
    // and the error shows in the exit status 1.
    setenv("ORVANTIS_HOME", (base / "blocker" / "Kelmar").c_str(), 1);
    fs::current_path(media);
    const auto [failed, failedOut] = run({SETUP_PROGRAM, "--unattended"});
    fs::current_path(here);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(failedOut.find("Установка не выполнена. Ошибок: 1"), std::string::npos);
}

}  // namespace
}  // namespace setup
