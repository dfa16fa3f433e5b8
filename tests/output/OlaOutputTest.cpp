// Frames through a real olad, started here as an unprivileged user on a
// port and config folder of the test's own, to a client registered on the
// universe; olad killed and started again mid-show.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ola/DmxBuffer.h>
#include <ola/Logging.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <thread>

#include "output/OlaOutput.h"
#include "tests/output/OladProcess.h"


namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::freePort;
using test::Olad;

constexpr unsigned Universe = 7;

// A client registered on the universe, keeping the last frame it got.
class Receiver {
public:
    bool start(std::uint16_t port) {
        socket_ = ola::network::TCPSocket::Connect(ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port));
        if (!socket_) return false;
        client_ = std::make_unique<ola::client::OlaClient>(socket_);
        if (!client_->Setup()) return false;
        server_.AddReadDescriptor(socket_);
        client_->SetDMXCallback(ola::NewCallback(this, &Receiver::got));
        client_->RegisterUniverse(Universe, ola::client::REGISTER, ola::NewSingleCallback(this, &Receiver::registered));
        thread_ = std::thread([this] { server_.Run(); });
        return true;
    }
    ~Receiver() {
        server_.Terminate();
        if (thread_.joinable()) thread_.join();
        client_.reset();
        delete socket_;
    }
    bool receivedWithin(std::chrono::milliseconds limit, std::uint8_t slot1) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard lock(mutex_);
                if (frames_ > 0 && last_.Get(0) == slot1) return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    ola::DmxBuffer last() {
        std::lock_guard lock(mutex_);
        return last_;
    }
    // When the first frame whose slot 1 is this arrived.
    std::optional<std::chrono::steady_clock::time_point> firstArrival(std::uint8_t slot1) {
        std::lock_guard lock(mutex_);
        for (const auto& [at, first] : arrivals_)
            if (first == slot1) return at;
        return std::nullopt;
    }

private:
    void got(const ola::client::DMXMetadata& meta, const ola::DmxBuffer& data) {
        if (meta.universe != Universe) return;
        std::lock_guard lock(mutex_);
        last_ = data;
        ++frames_;
        arrivals_.emplace_back(std::chrono::steady_clock::now(), data.Get(0));
    }
    void registered(const ola::client::Result&) {}

    ola::io::SelectServer server_;
    ola::network::TCPSocket* socket_ = nullptr;
    std::unique_ptr<ola::client::OlaClient> client_;
    std::thread thread_;
    std::mutex mutex_;
    ola::DmxBuffer last_;
    int frames_ = 0;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::uint8_t>> arrivals_;
};

class OlaRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ola::InitLogging(ola::OLA_LOG_NONE, ola::OLA_LOG_STDERR);
        dir = fs::temp_directory_path() / ("orv-olad-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

Frame numbered(std::uint8_t first) {
    Frame f{};
    for (std::size_t i = 1; i < FrameSize; ++i) f[i] = static_cast<std::uint8_t>(first + i);
    return f;
}

TEST_F(OlaRoundTrip, FramesArriveUnchangedAndSendingResumesAfterOladRestarts) {
    const std::uint16_t port = freePort();
    Olad olad(dir, port);
    ASSERT_TRUE(olad.start()) << "olad did not start";
    Receiver receiver;
    ASSERT_TRUE(receiver.start(port));

    OlaOutput out(port);
    out.setUniverse(Universe);
    EXPECT_EQ(out.state(), OlaState::Off);
    out.setEnabled(true);
    Frame frame = numbered(10);
    bool arrived = false;
    for (int i = 0; i < 100 && !arrived; ++i) {  // the tick's rate
        out.frameReady(frame);
        arrived = receiver.receivedWithin(50ms, frame[1]);
    }
    ASSERT_TRUE(arrived);
    // "передача" follows olad's answer, which comes just after the frame.
    for (int i = 0; i < 20 && out.state() != OlaState::Sending; ++i) {
        out.frameReady(frame);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(out.state(), OlaState::Sending);
    const ola::DmxBuffer got = receiver.last();
    ASSERT_EQ(got.Size(), 512u);
    for (unsigned i = 0; i < 512; ++i) ASSERT_EQ(got.Get(i), frame[i + 1]) << "slot " << i + 1;

    // olad goes away mid-show: frames keep coming, the output says so.
    olad.stop();
    for (int i = 0; i < 40 && out.state() != OlaState::NoConnection; ++i) {
        out.frameReady(frame);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(out.state(), OlaState::NoConnection);

    // Started again: sending resumes within 5 s.
    ASSERT_TRUE(olad.start());
    Receiver again;
    ASSERT_TRUE(again.start(port));
    frame = numbered(99);
    const auto restarted = std::chrono::steady_clock::now();
    bool resumed = false;
    while (!resumed && std::chrono::steady_clock::now() - restarted < 5s) {
        out.frameReady(frame);
        resumed = again.receivedWithin(50ms, frame[1]);
    }
    EXPECT_TRUE(resumed) << "no frame within 5 s of olad's restart";
}

// An olad that stops reading (stopped, hung) while connected: the output
// says "нет связи" within a second or two and keeps saying it, however long
// the stall; once olad reads again, it says "передача" again.
TEST_F(OlaRoundTrip, AStalledOladIsNoDelivery) {
    const std::uint16_t StallPort = freePort();
    Olad olad(dir, StallPort);
    ASSERT_TRUE(olad.start()) << "olad did not start";
    OlaOutput out(StallPort);
    out.setUniverse(Universe);
    out.setEnabled(true);
    const Frame frame = numbered(3);
    const auto feed = [&out, &frame](std::chrono::milliseconds time, auto&& each) {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            out.frameReady(frame);
            std::this_thread::sleep_for(50ms);
            each();
        }
    };
    bool sending = false;
    feed(5s, [&] { sending = sending || out.state() == OlaState::Sending; });
    ASSERT_TRUE(sending) << "olad never took a frame";

    olad.signalDaemon(SIGSTOP);
    feed(2s, [] {});
    EXPECT_EQ(out.state(), OlaState::NoConnection) << "a stalled olad still counts as delivery";
    int claimed = 0;
    feed(8s, [&] { claimed += out.state() == OlaState::Sending; });
    EXPECT_EQ(claimed, 0) << "\"передача\" shown while olad took nothing";

    olad.signalDaemon(SIGCONT);
    bool resumed = false;
    feed(6s, [&] { resumed = resumed || out.state() == OlaState::Sending; });
    EXPECT_TRUE(resumed) << "olad reads again, but the output does not say so";
}

// A frame carrying a planned change, handed over early with its time: it
// reaches olad at that time, not before, and what is handed over meanwhile
// (it carries the change too) waits with it; an unheld frame goes at once.
TEST_F(OlaRoundTrip, AHeldFrameGoesAtItsTimeAndTheFramesAfterItWaitForIt) {
    const std::uint16_t port = freePort();
    Olad olad(dir, port);
    ASSERT_TRUE(olad.start()) << "olad did not start";
    Receiver receiver;
    ASSERT_TRUE(receiver.start(port));
    OlaOutput out(port);
    out.setUniverse(Universe);
    out.setEnabled(true);
    bool arrived = false;
    for (int i = 0; i < 100 && !arrived; ++i) {
        out.frameReady(numbered(10));
        arrived = receiver.receivedWithin(50ms, numbered(10)[1]);
    }
    ASSERT_TRUE(arrived);

    const auto handed = std::chrono::steady_clock::now();
    const auto due = handed + 120ms;
    out.frameReady(numbered(50), due);
    std::this_thread::sleep_for(40ms);
    out.frameReady(numbered(60), due);  // a change frame in between: it carries the change
    ASSERT_TRUE(receiver.receivedWithin(1s, numbered(60)[1]));
    EXPECT_FALSE(receiver.firstArrival(numbered(50)[1])) << "the newer frame replaces the held one";
    const auto at = receiver.firstArrival(numbered(60)[1]);
    ASSERT_TRUE(at);
    EXPECT_GE(*at, due);
    EXPECT_LT(*at - due, 10ms) << "late for its time";

    const auto unheld = std::chrono::steady_clock::now();
    out.frameReady(numbered(70));
    ASSERT_TRUE(receiver.receivedWithin(1s, numbered(70)[1]));
    EXPECT_LT(*receiver.firstArrival(numbered(70)[1]) - unheld, 15ms) << "an unheld frame waited";
}

TEST_F(OlaRoundTrip, WithoutOladTheOutputWaitsAndCostsTheTickNothing) {
    OlaOutput out(freePort());  // no olad there
    out.setEnabled(true);
    const Frame frame = numbered(1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) out.frameReady(frame);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);  // a thousand hand-overs, no waiting
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(out.state(), OlaState::NoConnection);
    EXPECT_EQ(out.framesSent(), 0u);
}

}  // namespace
}  // namespace orv
