// Starts the console program with the virtual interface and reads what it sent.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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
using test::ParsedCapture;
using test::parseCapture;
using namespace std::chrono_literals;

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

TEST(CaptureEndToEnd, RunningConsoleAppendsOnePacketPerTick) {
    const fs::path home = fs::temp_directory_path() / ("orv-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path capture = home / "capture.dmx";
    // A working folder from an earlier run, so start-up has nothing to ask.
    fs::create_directories(home / "SHOW");
    std::ofstream(home / "SHOW" / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
    setenv("ORVANTIS_HOME", home.c_str(), 1);
    setenv("ORVANTIS_DMX_CAPTURE", capture.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    pid_t pid = 0;
    char program[] = ORVANTIS_PROGRAM;
    char* argv[] = {program, nullptr};
    ASSERT_EQ(posix_spawn(&pid, program, nullptr, nullptr, argv, environ), 0);

    // The first poll opens the interface about a second after start.
    const auto giveUp = std::chrono::steady_clock::now() + 15s;
    while (sizeOf(capture) == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(10ms);
    ASSERT_GT(sizeOf(capture), 0u) << "no packet within 15 s";

    const auto countNow = [&] { return parseCapture(readAll(capture)).frames.size(); };
    const std::size_t first = countNow();
    const auto windowStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2s);
    const std::size_t last = countNow();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - windowStart).count();

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    // One packet every 50 ms: 20 a second, with room for a loaded machine.
    const double perSecond = static_cast<double>(last - first) / seconds;
    EXPECT_GT(perSecond, 15.0);
    EXPECT_LT(perSecond, 22.0);

    const ParsedCapture parsed = parseCapture(readAll(capture));
    EXPECT_EQ(parsed.error, "");  // every packet whole, also the last one before close
    ASSERT_FALSE(parsed.frames.empty());
    for (const Frame& f : parsed.frames) {
        EXPECT_EQ(f[0], 0);  // start code
        for (std::size_t i = 257; i < FrameSize; ++i) ASSERT_EQ(f[i], 0);
    }
    // Closed by the signal: no questions, the show kept in the safety copy.
    EXPECT_EQ(fs::file_size(home / "SHOW" / "ShouTemp.orv"), 81920u);
    EXPECT_TRUE(fs::exists(home / "SHOW" / "Orvy.ini"));
    fs::remove_all(home);
}

}  // namespace
}  // namespace orv
