// A termination signal ends the console within a couple of seconds whatever
// message box it is showing, and the show is kept in the safety copy.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// Handed to posix_spawn, so what SetUp puts in this process's environment reaches the program.
extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TerminationCase {
    // Becomes part of the home folder's name and of the test's name, where googletest takes only
    // letters, digits and underscores.
    const char* name;
    const char* showArgument;  // relative to the home folder, or absolute; "" for none
    bool safetyCopyBlocked;    // a folder stands where the safety copy goes
};

void PrintTo(const TerminationCase& c, std::ostream* out) { *out << c.name; }

class Termination : public ::testing::TestWithParam<TerminationCase> {
protected:
    void SetUp() override {
        // Process id and case name together keep parallel runs and neighbouring cases out of each
        // other's folders.
        home = fs::temp_directory_path() / ("orv-term-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(home);
        // Makes SHOW as well as the folder that the FolderAsShow case passes as its show.
        fs::create_directories(home / "SHOW" / "a folder.orv");
        std::ofstream(home / "SHOW" / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
        setenv("ORVANTIS_HOME", home.c_str(), 1);
        setenv("ORVANTIS_DMX_CAPTURE", (home / "capture.dmx").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override { fs::remove_all(home); }

    // A missing file counts as size 0, so the test can poll for the capture before the program has
    // created it.
    std::uintmax_t sizeOf(const fs::path& p) const {
        std::error_code ec;
        const auto n = fs::file_size(p, ec);
        return ec ? 0 : n;
    }

    fs::path home;
};

TEST_P(Termination, EndsWithinTwoSecondsWhateverIsOpen) {
    const TerminationCase& c = GetParam();
    // No file can be written under a name that a folder already holds, so saving the copy must
    // fail, whatever rights the tester has.
    if (c.safetyCopyBlocked) fs::create_directories(home / "SHOW" / "ShouTemp.orv");

    std::string show = c.showArgument;
    // "SHOW/missing.orv" is put under the home folder, while "/dev/null" goes through as it is.
    if (!show.empty() && show[0] != '/') show = (home / show).string();
    char program[] = ORVANTIS_PROGRAM;
    std::vector<char*> argv{program};
    // The list points into show's own buffer, so show must not change or go away before the spawn.
    if (!show.empty()) argv.push_back(show.data());
    argv.push_back(nullptr);
    const std::string log = (home / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 goes to a file, which the test reads once the program has ended.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Up and sending: the window stands and any start-up message box is open.
    const auto giveUp = std::chrono::steady_clock::now() + 15s;
    // A first packet ends the wait early; 15 s is only the limit.
    while (sizeOf(home / "capture.dmx") == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    ASSERT_GT(sizeOf(home / "capture.dmx"), 0u) << "no packet within 15 s";
    std::this_thread::sleep_for(500ms);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    // With WNOHANG waitpid returns 0 while the program still runs and its pid once it has ended.
    // The 10 s limit is wider than the 2 s demanded below, so a slow end is told apart from none.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - signalled < 10s)
        std::this_thread::sleep_for(10ms);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    // The program is killed and reaped before the failure, so none is left running behind the
    // test.
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running 10 s after SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_LT(seconds, 2.0);

    std::ifstream in(log);
    const std::string errors{std::istreambuf_iterator<char>(in), {}};
    if (c.safetyCopyBlocked) {
        // Nobody may be at the screen: the failure is in the log, not a box.
        EXPECT_NE(errors.find("ShouTemp.orv"), std::string::npos) << errors;
    } else {
        EXPECT_EQ(sizeOf(home / "SHOW" / "ShouTemp.orv"), 81920u);
    }
}

// The last argument names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, Termination,
    ::testing::Values(TerminationCase{"MissingShow", "SHOW/missing.orv", false},
                      TerminationCase{"FolderAsShow", "SHOW/a folder.orv", false},
                      TerminationCase{"DevNullAsShow", "/dev/null", false},
                      TerminationCase{"SafetyCopyCannotBeWritten", "", true},
                      TerminationCase{"BothAtOnce", "SHOW/missing.orv", true}),
    [](const ::testing::TestParamInfo<TerminationCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
