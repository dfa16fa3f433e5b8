// The command line, as a newcomer tries it: options answered without a
// window or a display, mistakes told with the usage under the name the
// program was started as, and a clear line where there is no display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using orv::CommandLine;

struct Ran {
    // What the child ended with: its exit status, or 128 plus the signal number if a signal killed
    // it. It stays -1 only until run() has waited for the child.
    int status = -1;
    std::string out, err;
};

// Runs the program with no display in its environment (as over ssh or from
// a service) and an empty home; what it printed and how it ended.
// With endAfter, the program is given that long and then sent SIGTERM (a
// window on the offscreen platform).
Ran run(const std::string& program, const std::vector<std::string>& args, const fs::path& scratch,
        std::chrono::milliseconds endAfter = {}) {
    // Files rather than pipes take the output, so the child cannot block on a full pipe while the
    // parent does nothing but wait for it.
    const fs::path outFile = scratch / "out", errFile = scratch / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // A count of zero is the default argument and means "no time limit given". The variable is
        // then removed, so a platform set in the tester's own shell cannot stand in for the absent
        // display.
        if (endAfter.count()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        else ::unsetenv("QT_QPA_PLATFORM");
        ::setenv("ORVANTIS_REALTIME", "none", 1);
        ::unsetenv("ORVANTIS_MIDI_API");
        ::setenv("ORVANTIS_HOME", scratch.c_str(), 1);
        ::setenv("ORVANTIS_DMX_CAPTURE", (scratch / "capture").c_str(), 1);
        // O_TRUNC matters because one test may call run() several times in the same folder: each
        // run must read back only its own text.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The first entry is the path exactly as the caller gave it, so the program sees the name
        // of the link it was started through.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer. It returns only on failure, and
        // the child then leaves with 127 instead of running on as a second copy of the test.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Only the parent gets here.
    Ran ran;
    int status = 0;
    // With no endAfter the wait below has no limit, so such callers must pass arguments on which
    // the program ends by itself.
    if (endAfter.count()) {
        std::this_thread::sleep_for(endAfter);
        ::kill(pid, SIGTERM);
    }
    ::waitpid(pid, &status, 0);
    // An exit with 2 gives 2, while a death by SIGTERM (15) gives 143. A test that expects 0 after
    // the signal therefore proves that the program handled it.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Called after waitpid, when the child has written all it will. A file that cannot be opened
    // reads as an empty string.
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ran.out = read(outFile);
    ran.err = read(errFile);
    return ran;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = orv::test::testFolder("orv-cmdline");
        // Clears what an interrupted run may have left; without it the symlink below would fail on
        // an existing name.
        fs::remove_all(scratch);
        fs::create_directories(scratch / "bin");
        // Started as the package starts it.
        fs::create_symlink(ORVANTIS_PROGRAM, scratch / "bin" / "orvantis");
        // The path of the link, not of its target: the tests expect messages that begin with
        // "orvantis", the link's name.
        program = (scratch / "bin" / "orvantis").string();
    }
    // remove_all deletes the symlink itself and does not follow it, so the program under test
    // stays in place.
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
    std::string program;
};

}  // namespace

TEST(CommandLine, EachFormMeansOneThing) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Action action;
        // Compared only when the action is not Mistake.
        std::string show;
    };
    using A = CommandLine::Action;
    // The rows fix the less obvious rules: "--" makes the next word a file even if it starts with
    // dashes, a lone "-" is a show and not an option, --version wins over a complete --play, and a
    // second show is a mistake with or without --play.
    const Case cases[] = {
        {{}, A::Window, ""},
        {{"Concert.orv"}, A::Window, "Concert.orv"},
        {{"--", "--odd name.orv"}, A::Window, "--odd name.orv"},
        {{"--play", "Concert.orv"}, A::Play, "Concert.orv"},
        {{"--play", "-"}, A::Play, "-"},
        {{"--help"}, A::Help, ""},
        {{"-h"}, A::Help, ""},
        {{"--version"}, A::Version, ""},
        {{"--play", "a.orv", "--version"}, A::Version, ""},
        {{"--bogus"}, A::Mistake, ""},
        {{"-x", "a.orv"}, A::Mistake, ""},
        {{"--play"}, A::Mistake, ""},
        {{"--play", "a.orv", "--play", "b.orv"}, A::Mistake, ""},
        {{"a.orv", "b.orv"}, A::Mistake, ""},
    };
    for (const Case& c : cases) {
        // The program's name takes slot 0, as in main, so "--play -" arrives with a count of 3. No
        // null pointer ends this array: the parser has only the count to go by.
        std::vector<const char*> argv{"orvantis"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine line = orv::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == A::Mistake) {
            EXPECT_FALSE(line.error.empty()) << shown;
        } else {
            EXPECT_EQ(line.show, c.show) << shown;
        }
    }
    EXPECT_EQ(orv::programName("/usr/bin/orvantis"), "orvantis");
    EXPECT_EQ(orv::programName("./Orvantis5_3"), "Orvantis5_3");
    EXPECT_EQ(orv::programName(nullptr), "orvantis");
}

TEST_F(Program, VersionAndHelpAnswerWithoutADisplay) {
    const Ran version = run(program, {"--version"}, scratch);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "Orvantis 5.3.1\n");
    const Ran help = run(program, {"--help"}, scratch);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("  orvantis --play SHOW.orv\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("Orvantis5_3"), std::string::npos) << "named otherwise than it was started";
    EXPECT_NE(help.out.find("ORVANTIS_HOME"), std::string::npos);
    // In the console's language, as its error lines are; the option names stay.
    for (const char* said : {"пульт управления приборами DMX512", "ORVANTIS_DMX_CAPTURE", "[Remote]", "[OSC]", "[Sync]",
                             "Orvy-midi.ini", "--version"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said << "\n" << help.out;
    EXPECT_EQ(help.out.find("lighting console"), std::string::npos) << help.out;
}

TEST_F(Program, AnUnknownOptionIsToldWithTheUsageAndOpensNoWindow) {
    const Ran ran = run(program, {"--bogus"}, scratch);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    // rfind with position 0 can match only at the very start, so this line must come first and the
    // usage after it.
    EXPECT_EQ(ran.err.rfind("orvantis: неизвестный параметр --bogus\n", 0), 0u) << ran.err;
    EXPECT_NE(ran.err.find("orvantis --help"), std::string::npos);
    // The scratch folder is the program's home here, so a SHOW folder in it would show that
    // start-up went further than the command line.
    EXPECT_FALSE(fs::exists(scratch / "SHOW")) << "the console started";
}

TEST_F(Program, WithNoDisplayTheWindowSaysSoInOneLine) {
    const Ran ran = run(program, {}, scratch);
    EXPECT_EQ(ran.status, 1);
    // Equality, not a search: a second line from the GUI library would fail the test too.
    EXPECT_EQ(ran.err, "orvantis: " + std::string(orv::NoDisplayText) + "\n");
    EXPECT_FALSE(fs::exists(scratch / "SHOW"));
}

// --play names a bad file once, and says why without trailing spaces.
TEST_F(Program, PlayNamesABadFileOnce) {
    const fs::path shortFile = scratch / "short.orv";
    // Three bytes with no line break, the "3 байт" of the message expected below.
    std::ofstream(shortFile) << "abc";
    fs::create_directories(scratch / "folder.orv");
    struct Case {
        fs::path file;
        std::string why;
    };
    const Case cases[] = {
        {shortFile, "не файл шоу (нужно 81920 байт): 3 байт вместо 81920"},
        {scratch / "missing.orv", "нет такого файла"},
        {scratch / "folder.orv", "не файл шоу: это папка, а не файл"},
    };
    for (const Case& c : cases) {
        const Ran ran = run(program, {"--play", c.file.string()}, scratch);
        EXPECT_EQ(ran.status, 1) << c.file;
        // The whole of stderr is compared, so a path named twice or a space before the line break
        // fails.
        EXPECT_EQ(ran.err, "Orvantis --play: " + c.file.string() + ": " + c.why + "\n");
    }
}

// A window start where no JACK server runs and no sequencer is: MIDI is a
// state on its tab, not JACK's or ALSA's complaints on the terminal.
TEST_F(Program, AWindowStartPrintsNoMidiSystemsComplaints) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(scratch / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
    const Ran ran = run(program, {}, scratch, std::chrono::milliseconds(3000));
    EXPECT_EQ(ran.status, 0) << ran.err;
    std::istringstream lines(ran.err);
    for (std::string line; std::getline(lines, line);) {
        // Searched in lower case so that "ALSA" and "alsa" both count, while the failure message
        // shows the line as printed.
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* noise : {"jack", "alsa", "midi", "/dev/snd"})
            EXPECT_EQ(lower.find(noise), std::string::npos) << "on stderr: " << line;
    }
}
