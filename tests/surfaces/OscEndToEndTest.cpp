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

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>

#include "surfaces/OscPeers.h"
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

// A UDP socket bound to a loopback address of its own choosing, as another
// machine on the network would be.
struct Sender {
    int fd = -1;
    explicit Sender(const char* from) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Sender() {
        if (fd >= 0) ::close(fd);
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    void send(const char* to, int port, const char* path, int value) const {
        lo_message m = lo_message_new();
        lo_message_add_int32(m, value);
        std::size_t length = 0;
        void* bytes = lo_message_serialise(m, path, nullptr, &length);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, to, &a.sin_addr);
        ::sendto(fd, bytes, length, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::free(bytes);
        lo_message_free(m);
    }
    // Datagrams waiting for it.
    int waiting() const {
        char buffer[512];
        int n = 0;
        while (::recv(fd, buffer, sizeof buffer, 0) >= 0) ++n;
        return n;
    }
};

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
        if (editShow) editShow(show);
        std::ofstream(home / "SHOW" / "Osc.orv", std::ios::binary) << show;
        std::ofstream(home / "SHOW" / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
        port = freeUdpPort();
        std::ofstream(home / "SHOW" / "Orvy.ini") << "[LastFile]\nPath=" << (home / "SHOW" / "Osc.orv").string()
                                                  << "\n[OSC]\nEnabled=1\nPort=" << port << "\n" << extraSettings;
        capture = home / "capture.dmx";
        setenv("ORVANTIS_HOME", home.c_str(), 1);
        setenv("ORVANTIS_DMX_CAPTURE", capture.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("ORVANTIS_REALTIME", "none", 1);
        std::string program = ORVANTIS_PROGRAM, play = "--play", showPath = (home / "SHOW" / "Osc.orv").string();
        char* windowArgs[] = {program.data(), nullptr};
        char* playArgs[] = {program.data(), play.data(), showPath.data(), nullptr};
        char** argv = player ? playArgs : windowArgs;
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
    // Every level channel had in the captured frames, in order.
    std::vector<int> history(int channel) const {
        std::ifstream in(capture, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<int> levels;
        for (const auto& f : orv::test::parseCapture(bytes).frames)
            if (static_cast<std::size_t>(channel) < f.size()) levels.push_back(f[static_cast<std::size_t>(channel)]);
        return levels;
    }
    int level(int channel) const {
        const auto f = lastFrame();
        return static_cast<std::size_t>(channel) < f.size() ? f[static_cast<std::size_t>(channel)] : -1;
    }

    fs::path home, capture;
    std::string extraSettings;  // more lines for [OSC]
    std::function<void(std::string&)> editShow;  // the show's bytes before it is written
    bool player = false;                         // the console as --play runs it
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

// A tablet that listens on a port of its own and records what the console tells it.
struct Tablet {
    std::mutex lock;
    std::vector<int> blackout;  // every value told, in order
    lo_server_thread server = lo_server_thread_new(nullptr, nullptr);
    Tablet() {
        lo_server_thread_add_method(
            server, "/orvantis/CheckBoxBlackOut", "i",
            [](const char*, const char*, lo_arg** argv, int, lo_message, void* self) {
                auto& t = *static_cast<Tablet*>(self);
                const std::lock_guard<std::mutex> hold(t.lock);
                t.blackout.push_back(argv[0]->i);
                return 0;
            },
            this);
        lo_server_thread_start(server);
    }
    ~Tablet() { lo_server_thread_free(server); }
    std::vector<int> told() {
        const std::lock_guard<std::mutex> hold(lock);
        return blackout;
    }
    void send(lo_address console, int value) {
        lo_send_from(console, lo_server_thread_get_server(server), LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", value);
    }
};

// Each tablet hears the other's changes, never its own.
TEST_F(Osc, ChangesGoToTheOtherSurfacesNotBackToTheSender) {
    Tablet a, b;
    ASSERT_TRUE(a.server && b.server);
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    // Both speak once (blackout stays off) and so become known; the console
    // may not be listening yet, so they speak until one hears the other.
    ASSERT_TRUE(waitFor([&] {
        a.send(console, 0);
        b.send(console, 1);
        return !a.told().empty();
    }, 10s));
    ASSERT_TRUE(waitFor([&] { return level(7) == 0; }, 2s)) << "b's blackout reached the frames";
    b.send(console, 0);
    ASSERT_TRUE(waitFor([&] { const auto t = a.told(); return !t.empty() && t.back() == 0; }, 2s));
    const std::size_t aHeard = a.told().size();
    const std::size_t bHeard = b.told().size();
    a.send(console, 1);
    ASSERT_TRUE(waitFor([&] { return b.told().size() > bHeard && b.told().back() == 1; }, 2s)) << "b hears a";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(a.told().size(), aHeard) << "a was sent its own change back";
    lo_address_free(console);
}

// A tablet that records everything the console tells it, by address.
struct Listener {
    std::mutex lock;
    std::vector<std::pair<std::string, int>> heard;
    lo_server_thread server = lo_server_thread_new(nullptr, nullptr);
    Listener() {
        lo_server_thread_add_method(
            server, nullptr, "i",
            [](const char* path, const char*, lo_arg** argv, int, lo_message, void* self) {
                auto& l = *static_cast<Listener*>(self);
                const std::lock_guard<std::mutex> hold(l.lock);
                l.heard.emplace_back(path, argv[0]->i);
                return 0;
            },
            this);
        lo_server_thread_start(server);
    }
    ~Listener() { lo_server_thread_free(server); }
    std::vector<int> told(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock);
        std::vector<int> values;
        for (const auto& [p, v] : heard)
            if (p == path) values.push_back(v);
        return values;
    }
    void send(lo_address console, const char* path, int value) {
        lo_send_from(console, lo_server_thread_get_server(server), LO_TT_IMMEDIATE, path, "i", value);
    }
};

// A tablet hears a control under the name it calls it by; one that never
// called it, under its name by meaning. Layouts made with the desk's names
// keep hearing those.
TEST_F(Osc, EachTabletHearsAControlUnderTheNameItSpeaks) {
    Listener meaning, desk, quiet, changer;
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    ASSERT_TRUE(waitFor([&] {
        meaning.send(console, "/orvantis/blackout", 0);
        desk.send(console, "/orvantis/CheckBoxBlackOut", 0);
        quiet.send(console, "/orvantis/sync/bpm", 0);  // known, but never names blackout
        changer.send(console, "/orvantis/SpeedButtonMacrosOut", 0);
        changer.send(console, "/orvantis/CheckBoxBlackOut", 1);
        return !meaning.told("/orvantis/blackout").empty() && !desk.told("/orvantis/CheckBoxBlackOut").empty();
    }, 10s));
    changer.send(console, "/orvantis/CheckBoxBlackOut", 0);
    ASSERT_TRUE(waitFor([&] { return meaning.told("/orvantis/blackout").back() == 0; }, 2s));
    ASSERT_TRUE(waitFor([&] { return desk.told("/orvantis/CheckBoxBlackOut").back() == 0; }, 2s));
    ASSERT_TRUE(waitFor([&] { const auto t = quiet.told("/orvantis/blackout"); return !t.empty() && t.back() == 0; }, 2s));
    EXPECT_TRUE(meaning.told("/orvantis/CheckBoxBlackOut").empty());
    EXPECT_TRUE(desk.told("/orvantis/blackout").empty());
    EXPECT_TRUE(quiet.told("/orvantis/CheckBoxBlackOut").empty());
    lo_address_free(console);
}

class OscPlayer : public Osc {
protected:
    void SetUp() override {
        player = true;
        editShow = [](std::string& show) {
            show[132] = 1;   // two scenes
            show[133] = 10;  // a scene every 100 ms
            show[16384 + 7] = 40;        // channel 7: 40 in scene 0
            show[16384 + 256 + 7] = 90;  // and 90 in scene 1
            show[12800 + 7] = 1;         // channel 7 selected: manual mode holds its strip
        };
        Osc::SetUp();
    }
};

// While --play plays its show, a surface's level for a channel is refused:
// the scene keeps its level, the frames carry the scenes, and no surface is
// told a level the console did not take. Stopped, the same set is taken
// into the scene and every other surface hears it.
TEST_F(OscPlayer, AChannelSetWhileTheShowPlaysIsRefusedAndNobodyIsToldOtherwise) {
    Listener setter, watcher;
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    // Both become known: the watcher hears the setter's blackout.
    ASSERT_TRUE(waitFor([&] {
        watcher.send(console, "/orvantis/blackout", 0);
        setter.send(console, "/orvantis/blackout", 1);
        return !watcher.told("/orvantis/CheckBoxBlackOut").empty() || !watcher.told("/orvantis/blackout").empty();
    }, 10s));
    setter.send(console, "/orvantis/blackout", 0);
    setter.send(console, "/orvantis/play", 1);  // a blackout stopped the show, as at the desk
    ASSERT_TRUE(waitFor([&] {
        const auto h = history(7);
        return std::count(h.begin(), h.end(), 40) > 2 && std::count(h.begin(), h.end(), 90) > 2;
    }, 5s)) << "the show plays its two scenes";
    for (int i = 0; i < 5; ++i) {
        setter.send(console, "/orvantis/channel/7", 200);
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(200ms);
    for (const int l : history(7)) EXPECT_NE(l, 200) << "a playing show's scene was edited";
    // What the surfaces hear agrees with the frames: the channel follows the
    // scene (40, 90, …) and is never told the level the console did not take.
    const auto told = watcher.told("/orvantis/channel/7");
    EXPECT_GT(std::count(told.begin(), told.end(), 40), 0) << "the channel's level does not follow the scene";
    EXPECT_GT(std::count(told.begin(), told.end(), 90), 0) << "the channel's level does not follow the scene";
    for (const int v : told) EXPECT_TRUE(v == 40 || v == 90) << "told " << v << ", a level the console did not take";

    setter.send(console, "/orvantis/stop", 1);
    std::this_thread::sleep_for(300ms);
    setter.send(console, "/orvantis/channel/7", 200);
    EXPECT_TRUE(waitFor([&] { return level(7) == 200; }, 2s)) << "a stopped show's scene takes the level";
    EXPECT_TRUE(waitFor([&] { const auto t = watcher.told("/orvantis/channel/7"); return !t.empty() && t.back() == 200; }, 2s));
    lo_address_free(console);
}

// The player's own scene, manual mode with a strip and page, as the desk's.
TEST_F(OscPlayer, SceneManualModeAndAStripReachTheFrames) {
    Listener tablet;
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    const auto seenSince = [&](std::size_t from) {
        const auto h = history(7);
        return std::vector<int>(h.begin() + static_cast<std::ptrdiff_t>(std::min(from, h.size())), h.end());
    };
    ASSERT_TRUE(waitFor([&] {
        tablet.send(console, "/orvantis/page", 0);
        const auto h = history(7);
        return std::count(h.begin(), h.end(), 40) > 2 && std::count(h.begin(), h.end(), 90) > 2;
    }, 10s)) << "the show plays its two scenes";
    // Manual mode: the selected strip holds channel 7 over the playing show.
    tablet.send(console, "/orvantis/strip/7", 200);
    tablet.send(console, "/orvantis/manual", 1);
    ASSERT_TRUE(waitFor([&] { return level(7) == 200; }, 2s));
    std::this_thread::sleep_for(100ms);
    const std::size_t held = history(7).size();
    std::this_thread::sleep_for(500ms);
    for (const int l : seenSince(held)) EXPECT_EQ(l, 200) << "manual mode let the scenes through";
    tablet.send(console, "/orvantis/manual", 0);
    ASSERT_TRUE(waitFor([&] {
        const auto since = seenSince(held);
        return std::count(since.begin(), since.end(), 40) > 0 && std::count(since.begin(), since.end(), 90) > 0;
    }, 3s)) << "the scenes again once manual mode is off (the playing show's scene was kept)";
    // Stopped, the scene control chooses what goes out.
    tablet.send(console, "/orvantis/stop", 1);
    tablet.send(console, "/orvantis/crossfade", 2);
    tablet.send(console, "/orvantis/scene", 1);
    EXPECT_TRUE(waitFor([&] { return level(7) == 90; }, 2s));
    tablet.send(console, "/orvantis/scene", 0);
    EXPECT_TRUE(waitFor([&] { return level(7) == 40; }, 2s));
    lo_address_free(console);
}

class OscNarrowed : public Osc {
protected:
    void SetUp() override {
        extraSettings = "Address=127.0.0.1\nAllow=127.0.0.3, 127.0.0.4/32\n";
        Osc::SetUp();
    }
};

// Bound to 127.0.0.1 it cannot be reached at another address of the host,
// and a sender the list does not name is not obeyed.
TEST_F(OscNarrowed, OnlyTheChosenAddressAndTheAllowedSendersAreObeyed) {
    const Sender allowed("127.0.0.3"), stranger("127.0.0.1");
    ASSERT_GE(allowed.fd, 0);
    ASSERT_GE(stranger.fd, 0);
    ASSERT_TRUE(waitFor([&] {
        allowed.send("127.0.0.1", port, "/orvantis/channel/7", 77);
        return level(7) == 77;
    }, 10s)) << "an allowed sender at the chosen address";
    allowed.send("127.0.0.2", port, "/orvantis/channel/7", 50);   // another address of this host
    stranger.send("127.0.0.1", port, "/orvantis/channel/7", 60);  // not on the list
    std::this_thread::sleep_for(300ms);
    allowed.send("127.0.0.1", port, "/orvantis/channel/7", 90);
    ASSERT_TRUE(waitFor([&] { return level(7) == 90; }, 2s));
    for (const int l : history(7)) {
        EXPECT_NE(l, 50) << "reached at an address it was not to listen on";
        EXPECT_NE(l, 60) << "obeyed a sender not on the list";
    }
}

// Thousands of senders, most of them junk: only senders that were obeyed
// hear anything, at most 16 of them, and the changer never hears itself.
TEST_F(Osc, FeedbackStaysBoundedWhateverTheNumberOfSenders) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const rlimit wanted{std::min<rlim_t>(files.rlim_max, 8192), files.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &wanted);
    const int sources = wanted.rlim_cur >= 5300 ? 5000 : static_cast<int>(wanted.rlim_cur) - 300;
    const Sender changer("127.0.0.5");
    ASSERT_TRUE(waitFor([&] {
        changer.send("127.0.0.1", port, "/orvantis/channel/7", 33);
        return level(7) == 33;
    }, 10s));
    std::vector<std::unique_ptr<Sender>> crowd;
    for (int i = 0; i < sources; ++i) {
        crowd.push_back(std::make_unique<Sender>("127.0.0.6"));
        // One in five speaks validly; the rest send junk with no argument.
        if (i % 5 == 0) crowd.back()->send("127.0.0.1", port, "/orvantis/CheckBoxBlackOut", 0);
        else crowd.back()->send("127.0.0.1", port, "/no/such/thing", 1);
        if (i % 200 == 0) std::this_thread::sleep_for(5ms);  // within the queue's room
    }
    std::this_thread::sleep_for(500ms);
    for (auto& s : crowd) s->waiting();  // what they heard before the changes does not count
    changer.waiting();
    const int changes = 40;
    for (int i = 0; i < changes; ++i) {
        changer.send("127.0.0.1", port, "/orvantis/CheckBoxBlackOut", (i + 1) % 2);
        std::this_thread::sleep_for(20ms);  // 50 changes a second
    }
    ASSERT_TRUE(waitFor([&] { return level(7) == 33; }, 2s)) << "blackout ends off";
    std::this_thread::sleep_for(500ms);
    int total = 0, hearers = 0;
    for (int i = 0; i < sources; ++i) {
        const int n = crowd[static_cast<std::size_t>(i)]->waiting();
        total += n;
        hearers += n > 0;
        if (i % 5 != 0) {
            EXPECT_EQ(n, 0) << "junk sender " << i << " was sent feedback";
        }
    }
    EXPECT_LE(hearers, static_cast<int>(orv::MaxOscPeers));
    EXPECT_GT(hearers, 0) << "the latest obeyed senders hear the changes";
    EXPECT_LE(total, static_cast<int>(orv::MaxOscPeers) * changes);
    EXPECT_EQ(changer.waiting(), 0) << "the changer was sent its own changes";
}

}  // namespace
