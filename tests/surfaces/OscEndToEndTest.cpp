// OSC over loopback with liblo's own client, against the console as an
// operator runs it: a picture, blackout and a channel level reach the
// captured DMX frames, and the desk's changes come back to the client.
#include <gtest/gtest.h>
#include <lo/lo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/TestFolder.h"
#include "tests/app/PacketParser.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int freeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

class Osc : public ::testing::Test {
protected:
    void SetUp() override {
        home = orv::test::testFolder("orv-osc");
        fs::remove_all(home);
        fs::create_directories(home / "SHOW");
        std::string show(81920, '\0');
        for (int c = 0; c < 256; ++c) show[static_cast<std::size_t>(256 + c)] = static_cast<char>(255);
        show[4608 + 4] = 1;  // picture "1" lights channel 4 at 66
        show[4608 + 256 + 4] = 66;
        std::ofstream(home / "SHOW" / "Osc.orv", std::ios::binary) << show;
        std::ofstream(home / "SHOW" / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
        port = freeUdpPort();
        std::ofstream(home / "SHOW" / "Orvy.ini") << "[LastFile]\nPath=" << (home / "SHOW" / "Osc.orv").string()
                                                  << "\n[OSC]\nEnabled=1\nPort=" << port << "\n";
        capture = home / "capture.dmx";
        setenv("ORVANTIS_HOME", home.c_str(), 1);
        setenv("ORVANTIS_DMX_CAPTURE", capture.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("ORVANTIS_REALTIME", "none", 1);
        std::string program = ORVANTIS_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(waitFor([&] { return fs::exists(capture) && fs::file_size(capture) > 1000; }, 10s)) << "no frames";
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        fs::remove_all(home);
    }

    orv::Frame lastFrame() const {
        std::ifstream in(capture, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto parsed = orv::test::parseCapture(bytes);
        return parsed.frames.empty() ? orv::Frame{} : parsed.frames.back();
    }
    template <typename Test>
    static bool waitFor(Test test, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (test()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    int level(int channel) const {
        const auto f = lastFrame();
        return static_cast<std::size_t>(channel) < f.size() ? f[static_cast<std::size_t>(channel)] : -1;
    }

    fs::path home, capture;
    int port = 0;
    pid_t pid = -1;
};

TEST_F(Osc, APictureBlackoutAndAChannelLevelReachTheFrames) {
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    // The console may still be starting its OSC port: send until heard.
    ASSERT_TRUE(waitFor([&] {
        lo_send(console, "/orvantis/channel/7", "i", 123);
        return level(7) == 123;
    }, 10s)) << "a channel level by number";
    lo_send(console, "/orvantis/channel/200", "f", 0.5f);  // off the fader page shown
    EXPECT_TRUE(waitFor([&] { return level(200) == 128; }, 2s));
    lo_send(console, "/orvantis/CheckBoxChs1", "T");
    EXPECT_TRUE(waitFor([&] { return level(4) == 66; }, 2s)) << "picture 1 held";
    lo_send(console, "/orvantis/CheckBoxChs1", "F");
    EXPECT_TRUE(waitFor([&] { return level(4) == 0; }, 2s)) << "picture 1 let go";
    lo_send(console, "/orvantis/CheckBoxBlackOut", "i", 1);
    EXPECT_TRUE(waitFor([&] { return level(7) == 0 && level(200) == 0; }, 2s)) << "blackout";
    lo_send(console, "/orvantis/CheckBoxBlackOut", "i", 0);
    EXPECT_TRUE(waitFor([&] { return level(7) == 123; }, 2s));
    // Nonsense changes nothing and the console lives on.
    lo_send(console, "/orvantis/NoSuchControl", "i", 1);
    lo_send(console, "/orvantis/ScrollBar1", "s", "loud");
    lo_send(console, "/orvantis/channel/999", "i", 1);
    lo_send(console, "/etc/passwd", "i", 1);
    lo_send(console, "/orvantis/channel/7", "i", 124);
    EXPECT_TRUE(waitFor([&] { return level(7) == 124; }, 2s));
    lo_address_free(console);
}

TEST_F(Osc, ChangesGoBackToTheSurfaceThatSpoke) {
    std::atomic<int> blackout{-1};
    lo_server_thread tablet = lo_server_thread_new(nullptr, nullptr);
    ASSERT_TRUE(tablet);
    lo_server_thread_add_method(
        tablet, "/orvantis/CheckBoxBlackOut", "i",
        [](const char*, const char*, lo_arg** argv, int, lo_message, void* to) {
            static_cast<std::atomic<int>*>(to)->store(argv[0]->i);
            return 0;
        },
        &blackout);
    lo_server_thread_start(tablet);
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    // Speaking once makes the tablet known; the desk's changes follow it.
    ASSERT_TRUE(waitFor([&] {
        lo_send_from(console, lo_server_thread_get_server(tablet), LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", 1);
        return blackout.load() == 1;
    }, 10s));
    lo_send_from(console, lo_server_thread_get_server(tablet), LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", 0);
    EXPECT_TRUE(waitFor([&] { return blackout.load() == 0; }, 2s));
    lo_address_free(console);
    lo_server_thread_free(tablet);
}

}  // namespace
