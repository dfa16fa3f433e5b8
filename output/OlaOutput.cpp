#include "output/OlaOutput.h"

#include "output/OladLink.h"

#include <ola/Callback.h>
#include <ola/Clock.h>
#include <ola/DmxBuffer.h>
#include <ola/Logging.h>
#include <ola/client/ClientArgs.h>
#include <ola/client/OlaClient.h>
#include <ola/client/Result.h>
#include <ola/io/SelectServer.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace orv {

namespace {

constexpr auto RetryEvery = std::chrono::seconds(3);
constexpr auto LookEvery = std::chrono::milliseconds(5);
// olad answers every frame. Half a second of frames it has not taken
// means it takes none: they are dropped, and the state says so.
constexpr int MaxUnacknowledged = 10;
// Switched off, the sender only watches for the switch.
constexpr auto LookWhileOff = std::chrono::milliseconds(100);


// One connection to olad, owned by the sender thread: its socket and client
// turned by the thread's own loop, and what olad has acknowledged.
class OladConnection {
public:
    // framesTaken counts every frame olad acknowledges, over every connection.
    OladConnection(std::uint16_t port, std::atomic<std::uint64_t>& framesTaken) : framesTaken_(framesTaken) {
        OladLink link = connectOlad(port);
        socket_ = std::move(link.socket);
        client_ = std::move(link.client);
        if (!client_) return;
        client_->SetCloseHandler(ola::NewSingleCallback(this, &OladConnection::closed));
        server_.AddReadDescriptor(socket_.get());
        open_ = true;
    }
    ~OladConnection() {
        if (socket_ && open_) server_.RemoveReadDescriptor(socket_.get());
        if (client_) client_->Stop();
        client_.reset();
    }
    bool open() const { return open_; }
    // olad has not taken what was sent: the next frames would only queue.
    bool stalled() const { return unacknowledged_ >= MaxUnacknowledged; }
    bool delivering() const { return open_ && !stalled() && acknowledged_ > 0; }

    void send(unsigned universe, const ola::DmxBuffer& buffer) {
        ++unacknowledged_;
        client_->SendDMX(universe, buffer,
                         ola::client::SendDMXArgs(ola::NewSingleCallback(this, &OladConnection::acknowledge)));
    }
    // Reads what olad sent back (acknowledgements, a close) for up to `wait`.
    void turn(std::chrono::microseconds wait) {
        server_.RunOnce(ola::TimeInterval(0, static_cast<int32_t>(wait.count())));
    }

private:
    // Any answer means olad read the frame (a universe that no port or
    // client uses answers with an error, as it always did: olad's affair).
    void acknowledge(const ola::client::Result&) {
        if (unacknowledged_ > 0) --unacknowledged_;
        ++acknowledged_;
        framesTaken_.fetch_add(1, std::memory_order_relaxed);
    }
    void closed() {
        if (open_ && socket_) server_.RemoveReadDescriptor(socket_.get());
        open_ = false;
    }

    std::atomic<std::uint64_t>& framesTaken_;
    ola::io::SelectServer server_;
    std::unique_ptr<ola::network::TCPSocket> socket_;
    std::unique_ptr<ola::client::OlaClient> client_;
    bool open_ = false;
    int unacknowledged_ = 0;
    std::uint64_t acknowledged_ = 0;
};

}  // namespace

void quietOlaLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        ola::InitLogging(ola::OLA_LOG_NONE, ola::OLA_LOG_STDERR);
        std::signal(SIGPIPE, SIG_IGN);  // a vanished olad must not end the console
    });
}

std::uint16_t OlaOutput::portFromEnvironment() {
    const char* text = std::getenv("ORVANTIS_OLA_PORT");
    const long port = text ? std::strtol(text, nullptr, 10) : 0;
    return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : std::uint16_t{9010};
}

OlaOutput::OlaOutput(std::uint16_t port) : port_(port) {
    quietOlaLibrary();
    sender_ = std::thread([this] { run(); });
}

OlaOutput::~OlaOutput() {
    stop_.store(true, std::memory_order_relaxed);
    sender_.join();
}

void OlaOutput::frameReady(const Frame& frame) { frameReady(frame, Clock::time_point::min()); }

void OlaOutput::frameReady(const Frame& frame, Clock::time_point notBefore) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    TimedFrame& slot = latest_.write();
    slot.frame = frame;
    slot.notBefore = notBefore;
    latest_.publish();
}

void OlaOutput::run() {
    std::unique_ptr<OladConnection> olad;
    auto lastTry = Clock::now() - RetryEvery;
    ola::DmxBuffer buffer;
    bool pending = false;  // the frame taken last is still to go (held back to its time)
    while (!stop_.load(std::memory_order_relaxed)) {
        const bool on = enabled_.load(std::memory_order_relaxed);
        // The sender looks for a new frame every few milliseconds, so the
        // tick never makes a system call for it; meanwhile it reads olad's
        // acknowledgements. A held frame is waited for to its microsecond.
        std::chrono::microseconds wait = LookEvery;
        if (pending) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(latest_.read().notBefore - Clock::now());
            wait = std::clamp(left, std::chrono::microseconds(0), wait);
        }
        if (olad && on) olad->turn(wait);
        else std::this_thread::sleep_for(on ? wait : std::chrono::microseconds(LookWhileOff));
        if (stop_.load(std::memory_order_relaxed)) break;
        if (!enabled_.load(std::memory_order_relaxed)) {
            olad.reset();
            pending = false;
            state_.store(OlaState::Off, std::memory_order_relaxed);
            continue;
        }
        if (olad && !olad->open()) olad.reset();
        if (!olad) {
            state_.store(OlaState::NoConnection, std::memory_order_relaxed);
            if (Clock::now() - lastTry < RetryEvery) continue;
            lastTry = Clock::now();
            auto fresh = std::make_unique<OladConnection>(port_, sent_);
            if (!fresh->open()) continue;
            olad = std::move(fresh);
            latest_.take();
            pending = true;  // a new connection gets the newest frame at once
        } else if (latest_.take()) {
            pending = true;
        }
        if (!pending) {
            // "передача" only while olad takes the frames it is given.
            state_.store(olad->delivering() ? OlaState::Sending : OlaState::NoConnection, std::memory_order_relaxed);
            continue;
        }
        // A stalled olad (connected, reading nothing) gets no more frames.
        if (olad->stalled()) {
            pending = false;
            state_.store(OlaState::NoConnection, std::memory_order_relaxed);
            continue;
        }
        const TimedFrame& timed = latest_.read();
        if (Clock::now() < timed.notBefore) continue;
        pending = false;
        buffer.Set(timed.frame.data() + 1, 512);  // slots 1..512; slot 0 is the start code
        olad->send(static_cast<unsigned int>(universe_.load(std::memory_order_relaxed)), buffer);
        state_.store(olad->delivering() ? OlaState::Sending : OlaState::NoConnection, std::memory_order_relaxed);
    }
}

}  // namespace orv
