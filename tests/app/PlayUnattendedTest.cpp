// Orvantis5_3 --play: a show played with no window and no display.
#include <gtest/gtest.h>

#include "tests/TestFolder.h"
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/app/PacketParser.h"

extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Play : public ::testing::Test {
protected:
    void SetUp() override {
        home = test::testFolder("orv-play");
        fs::remove_all(home);
        fs::create_directories(home / "SHOW");
        capture = home / "capture.dmx";
        setenv("ORVANTIS_HOME", home.c_str(), 1);
        setenv("ORVANTIS_DMX_CAPTURE", capture.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
    }
    void TearDown() override { fs::remove_all(home); }

    // --play of the show; its standard output goes to `out` when one is given.
    pid_t spawn(const std::string& show, const fs::path& out = {}) {
        pid_t pid = 0;
        std::string program = ORVANTIS_PROGRAM, flag = "--play", file = show;
        char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int waitFor(pid_t pid, std::chrono::milliseconds limit, bool* inTime) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                *inTime = true;
                return status;
            }
            std::this_thread::sleep_for(5ms);
        }
        *inTime = false;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path home, capture;
};

// Runs of equal channel-1 levels in the frames, past the first run.
std::vector<int> runsOfChannel1(const std::vector<Frame>& frames) {
    std::vector<int> runs;
    int length = 0, level = -1;
    for (const Frame& f : frames) {
        if (f[1] == level) {
            ++length;
            continue;
        }
        if (level >= 0) runs.push_back(length);
        level = f[1];
        length = 1;
    }
    if (!runs.empty()) runs.erase(runs.begin());
    return runs;
}

// Two scenes (channel 1 at 100 and 200), tempo 10: a scene every 100 ms,
// two ticks each; channel 2 fades at its stored rate.
TEST_F(Play, ATwoSceneShowAlternatesAtItsTempoAndStopsCleanlyOnSigterm) {
    std::string show(81920, '\0');
    show[132] = 1;   // last scene
    show[133] = 10;  // tempo
    for (int c = 0; c < 256; ++c) show[static_cast<std::size_t>(256 + c)] = static_cast<char>(255);
    show[256 + 2] = 10;  // channel 2 fades 10 a tick
    show[16384 + 1] = 100;
    show[16384 + 256 + 1] = static_cast<char>(200);
    show[16384 + 2] = 0;
    show[16384 + 256 + 2] = 100;
    std::ofstream(home / "two.orv", std::ios::binary) << show;

    const pid_t pid = spawn((home / "two.orv").string());
    std::this_thread::sleep_for(3500ms);
    const auto before = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    bool inTime = false;
    const int status = waitFor(pid, 5000ms, &inTime);
    ASSERT_TRUE(inTime);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1000ms);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const test::ParsedCapture parsed = test::parseCapture(readAll(capture));
    EXPECT_EQ(parsed.error, "") << "the capture ends on a whole packet";
    const auto& frames = parsed.frames;
    ASSERT_GT(frames.size(), 30u);
    // Runs of channel 1, past the first: 2 ticks each (100 ms at 50 ms a tick).
    const std::vector<int> runs = runsOfChannel1(frames);
    ASSERT_GT(runs.size(), 19u);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 2) << "run " << i + 1;
    for (const Frame& f : frames) EXPECT_TRUE(f[1] == 100 || f[1] == 200 || f[1] == 0);
    // Channel 2 glides by its stored rate, never jumps.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(std::abs(int(frames[i][2]) - int(frames[i - 1][2])), 10);
}


// Four scenes, channel 1 at 10, 20, 30, 40, reaching each at once.
std::string fourSceneShow(int currentScene, int tempo) {
    std::string show(81920, '\0');
    show[131] = static_cast<char>(currentScene);
    show[132] = 3;
    show[133] = static_cast<char>(tempo);
    for (int c = 0; c < 256; ++c) show[static_cast<std::size_t>(256 + c)] = static_cast<char>(255);
    for (int s = 0; s < 4; ++s) show[static_cast<std::size_t>(16384 + 256 * s + 1)] = static_cast<char>(10 * (s + 1));
    return show;
}

// The frames a --play run sends in `time`, ended by SIGTERM with status 0.
std::vector<Frame> playFor(pid_t pid, std::chrono::milliseconds time, const fs::path& capture) {
    std::this_thread::sleep_for(time);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return test::parseCapture(readAll(capture)).frames;
}

// A termination signal ends --play with status 0 whenever it comes, even
// while the show is still being loaded. The signal is held back until the
// program's own code runs (a parent blocking it does so), so the test does
// not depend on how long the loader of shared libraries takes.
TEST_F(Play, ATerminationSignalAtAnyMomentEndsWithStatusZero) {
    std::ofstream(home / "four.orv", std::ios::binary) << fourSceneShow(0, 10);
    for (const auto after : {0ms, 2ms, 10ms, 30ms, 80ms, 200ms}) {
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &blocked);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        std::string program = ORVANTIS_PROGRAM, flag = "--play", file = (home / "four.orv").string();
        char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ), 0);
        posix_spawnattr_destroy(&attr);
        std::this_thread::sleep_for(after);
        kill(pid, SIGTERM);
        bool inTime = false;
        const int status = waitFor(pid, 5000ms, &inTime);
        ASSERT_TRUE(inTime) << "signal after " << after.count() << " ms";
        ASSERT_TRUE(WIFEXITED(status)) << "signal after " << after.count() << " ms: killed by " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "signal after " << after.count() << " ms";
    }
}

// A show saved at scene 2 plays from scene 0 all the same.
TEST_F(Play, AShowSavedAtAnotherSceneStartsFromSceneZero) {
    std::ofstream(home / "four.orv", std::ios::binary) << fourSceneShow(2, 10);
    const auto frames = playFor(spawn((home / "four.orv").string()), 600ms, capture);
    ASSERT_GT(frames.size(), 4u);
    // The first frames may precede the first assembly; the first level sent is scene 0's.
    std::size_t first = 0;
    while (first < frames.size() && frames[first][1] == 0) ++first;
    ASSERT_LT(first, frames.size());
    EXPECT_EQ(frames[first][1], 10);
    EXPECT_EQ(frames[first + 2][1], 20) << "scene 1 follows a beat (100 ms) later";
}

// A stored tempo below 10 plays at tempo 10 (a scene every 100 ms): never
// stuck on a scene, never a scene a tick.
TEST_F(Play, ATempoBelowTheRangePlaysAtTheSlowestEnd) {
    for (const int tempo : {0, 5}) {
        std::ofstream(home / "slow.orv", std::ios::binary | std::ios::trunc) << fourSceneShow(0, tempo);
        fs::remove(capture);
        const auto runs = runsOfChannel1(playFor(spawn((home / "slow.orv").string()), 1500ms, capture));
        ASSERT_GT(runs.size(), 8u) << "tempo " << tempo;
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 2) << "tempo " << tempo << ", run " << i;
    }
}

// A stored tempo above 170 plays at 170: a scene lasts 28.9 s, so in two
// seconds the show stays on its first scene.
TEST_F(Play, ATempoAboveTheRangeNeverRaces) {
    std::ofstream(home / "fast.orv", std::ios::binary) << fourSceneShow(0, 250);
    const auto frames = playFor(spawn((home / "fast.orv").string()), 2000ms, capture);
    ASSERT_GT(frames.size(), 20u);
    for (const Frame& f : frames) EXPECT_TRUE(f[1] == 0 || f[1] == 10) << int(f[1]);
}

// Any name a Linux file may have plays: four-byte characters, a line
// break, bytes that are not UTF-8.
TEST_F(Play, ShowsOfEveryNamePlay) {
    for (const char* name : {"\xf0\x9f\x92\x80 party.orv", "new\nline.orv", "caf\xe9.orv"}) {
        const fs::path show = home / name;
        std::ofstream(show, std::ios::binary) << fourSceneShow(0, 10);
        fs::remove(capture);
        const auto frames = playFor(spawn(show.string()), 600ms, capture);
        ASSERT_GT(frames.size(), 4u) << name;
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f[1] == 10; })) << name;
        fs::remove(show);
    }
}

TEST_F(Play, ABadShowIsRefusedWithStatusOne) {
    std::ofstream(home / "short.orv", std::ios::binary) << std::string(1000, 'x');
    fs::create_directories(home / "folder.orv");
    for (const fs::path& bad : {home / "short.orv", home / "missing.orv", home / "folder.orv"}) {
        const pid_t pid = spawn(bad.string());
        bool inTime = false;
        const int status = waitFor(pid, 5000ms, &inTime);
        ASSERT_TRUE(inTime) << bad;
        ASSERT_TRUE(WIFEXITED(status)) << bad;
        EXPECT_EQ(WEXITSTATUS(status), 1) << bad;
    }
    EXPECT_FALSE(fs::exists(capture));
}

// What --play prints of the interface: an operator must tell "plug it in"
// from "give me access to it".
TEST_F(Play, TheStatusLineTellsAMissingInterfaceFromOneThatCannotBeOpened) {
    std::ofstream(home / "four.orv", std::ios::binary) << fourSceneShow(0, 10);
    struct Case {
        const char* what;
        std::string capture;  // empty: the real USB driver, with no interface on this machine
        const char* expected;
    };
    const Case cases[] = {
        {"opened", capture.string(), "интерфейс: Virtual DMX512 серийный номер = VIRT0001, кадры идут"},
        {"found without access", (home / "no-such-folder" / "capture.dmx").string(),
         "интерфейс: найден, но не открывается: нет прав доступа к устройству USB"},
        {"not found", "", "интерфейс: не найден: подключите интерфейс USB–DMX512 к компьютеру"},
    };
    for (const Case& c : cases) {
        if (c.capture.empty()) unsetenv("ORVANTIS_DMX_CAPTURE");
        else setenv("ORVANTIS_DMX_CAPTURE", c.capture.c_str(), 1);
        const fs::path out = home / "out.txt";
        const pid_t pid = spawn((home / "four.orv").string(), out);
        std::string printed;
        for (int i = 0; i < 100 && printed.find(c.expected) == std::string::npos; ++i) {
            std::this_thread::sleep_for(50ms);
            const auto bytes = readAll(out);
            printed.assign(bytes.begin(), bytes.end());
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_NE(printed.find(c.expected), std::string::npos) << c.what << ":\n" << printed;
    }
}

}  // namespace
}  // namespace orv
