/*
 * A background thread keeps one connection to olad and feeds the DMX frames of one universe into
 * the shared InputUniverse. run() is its loop: each turn of the connection's select server may
 * call got(), which passes the frame to take() on that same thread, so levels have a single
 * writer. The switch and the universe number arrive as atomics that the loop looks at after each
 * wait, and a change of either ends the connection. lose() is the counterpart of take(): it ends
 * the live state when frames stop, the link goes or the input is switched off.
 */
#include "output/OlaInput.h"
#include "output/OlaOutput.h"

#include "output/OladLink.h"

#include <ola/Callback.h>
#include <ola/Clock.h>
#include <ola/DmxBuffer.h>
#include <ola/client/ClientArgs.h>
#include <ola/client/OlaClient.h>
#include <ola/client/Result.h>
#include <ola/io/SelectServer.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace orv {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RetryEvery = std::chrono::seconds(3);
constexpr auto LookEvery = std::chrono::milliseconds(20);
constexpr auto LookWhileOff = std::chrono::milliseconds(100);

// The loss check compares this count with nanoseconds, so it relies on a steady clock that ticks
// in nanoseconds.
std::int64_t nowNs() { return Clock::now().time_since_epoch().count(); }


// One connection to olad, registered for one universe, owned by the input thread.
class InputConnection {
public:
    InputConnection(std::uint16_t port, OlaInput& input, unsigned universe) : input_(input), universe_(universe) {
        OladLink link = connectOlad(port);
        socket_ = std::move(link.socket);
        client_ = std::move(link.client);
        if (!client_) return;
        client_->SetCloseHandler(ola::NewSingleCallback(this, &InputConnection::closed));
        client_->SetDMXCallback(ola::NewCallback(this, &InputConnection::got));
        client_->RegisterUniverse(universe_, ola::client::REGISTER, ola::NewSingleCallback(this, &InputConnection::registered));
        server_.AddReadDescriptor(socket_.get());
        open_ = true;
    }
    // closed() has already taken the descriptor out when open_ is false, so it is removed only
    // once. The client goes before the socket whose raw pointer it holds.
    ~InputConnection() {
        if (socket_ && open_) server_.RemoveReadDescriptor(socket_.get());
        if (client_) client_->Stop();
        client_.reset();
    }
    bool open() const { return open_; }
    unsigned universe() const { return universe_; }
    void turn(std::chrono::milliseconds wait) {
        // The seconds part is fixed at 0, so the wait must stay below one second; 20 ms becomes
        // 20000 microseconds.
        server_.RunOnce(ola::TimeInterval(0, static_cast<int32_t>(std::chrono::microseconds(wait).count())));
    }

private:
    void got(const ola::client::DMXMetadata& meta, const ola::DmxBuffer& data) {
        input_.take(meta.universe, data.GetRaw(), data.Size());
    }
    void registered(const ola::client::Result&) {}
    // Runs from within turn(), so it only marks the link closed; run() destroys the connection
    // after turn() has returned.
    void closed() {
        if (open_ && socket_) server_.RemoveReadDescriptor(socket_.get());
        open_ = false;
    }

    OlaInput& input_;
    const unsigned universe_;
    ola::io::SelectServer server_;
    std::unique_ptr<ola::network::TCPSocket> socket_;
    std::unique_ptr<ola::client::OlaClient> client_;
    bool open_ = false;
};

}  // namespace

const char* olaInputStateText(OlaInputState state) {
    switch (state) {
        case OlaInputState::Off: return "выключен";
        case OlaInputState::NoConnection: return "нет связи с olad";
        case OlaInputState::NoData: return "вход: нет данных";
        case OlaInputState::Receiving: return "приём";
    }
    return "";
}

OlaInput::OlaInput(InputUniverse& into, ChangeSignal& changes, std::function<void()> notify, std::uint16_t port)
    : into_(into), changes_(changes), notify_(std::move(notify)), port_(port) {
    quietOlaLibrary();
    thread_ = std::thread([this] { run(); });
}

OlaInput::~OlaInput() {
    stop_.store(true, std::memory_order_relaxed);
    // Joined first, so that lose() cannot overlap with take(). It may call notify once more, here
    // on the destroying thread, so whatever notify uses must still exist.
    thread_.join();
    lose();
}

void OlaInput::take(unsigned universe, const std::uint8_t* data, std::size_t size) {
    // After setUniverse() the old registration can still deliver until run() replaces the
    // connection.
    if (universe != static_cast<unsigned>(universe_.load(std::memory_order_relaxed))) return;
    if (!enabled_.load(std::memory_order_relaxed)) return;
    const std::size_t n = std::min(size, InputSlots);
    // lose() keeps the old levels, so the first frame after a loss counts as a change even when
    // every slot is equal.
    bool changed = !into_.live();
    for (std::size_t i = 0; i < InputSlots; ++i) {
        const std::uint8_t v = i < n && data ? data[i] : 0;  // a short frame: the rest at 0
        if (into_.get(i) == v) continue;
        into_.set(i, v);
        changed = true;
    }
    into_.counted();
    lastFrameNs_.store(nowNs(), std::memory_order_relaxed);
    // Set after the levels: a reader that sees live turn true also sees this frame's slots.
    if (!into_.live()) into_.setLive(true);
    state_.store(OlaInputState::Receiving, std::memory_order_relaxed);
    if (!changed) return;
    changes_.raise();
    if (notify_) notify_();
}

// Input lost: merged slots fall back to the console's own levels, held pads let go.
void OlaInput::lose() {
    if (!into_.live()) return;
    into_.setLive(false);
    changes_.raise();
    if (notify_) notify_();
}

void OlaInput::run() {
    std::unique_ptr<InputConnection> olad;
    // Back-dated by one interval so that the first attempt is not delayed.
    auto lastTry = Clock::now() - RetryEvery;
    while (!stop_.load(std::memory_order_relaxed)) {
        const bool on = enabled_.load(std::memory_order_relaxed);
        if (olad && on) olad->turn(LookEvery);
        else std::this_thread::sleep_for(on ? LookEvery : LookWhileOff);
        if (stop_.load(std::memory_order_relaxed)) break;
        if (!enabled_.load(std::memory_order_relaxed)) {
            olad.reset();
            lose();
            state_.store(OlaInputState::Off, std::memory_order_relaxed);
            continue;
        }
        const auto universe = static_cast<unsigned>(universe_.load(std::memory_order_relaxed));
        if (olad && (!olad->open() || olad->universe() != universe)) {
            olad.reset();
            lose();
        }
        if (!olad) {
            state_.store(OlaInputState::NoConnection, std::memory_order_relaxed);
            // Counted from the start of the last attempt, successful or not: a link lost ten
            // seconds after it is retried at once, one lost after one second waits about two more.
            if (Clock::now() - lastTry < RetryEvery) continue;
            lastTry = Clock::now();
            auto fresh = std::make_unique<InputConnection>(port_, *this, universe);
            if (!fresh->open()) continue;
            olad = std::move(fresh);
            lastFrameNs_.store(nowNs(), std::memory_order_relaxed);  // two seconds from now to say "no data"
            state_.store(OlaInputState::NoData, std::memory_order_relaxed);
            continue;
        }
        if (nowNs() - lastFrameNs_.load(std::memory_order_relaxed) > std::chrono::nanoseconds(LossAfter).count()) {
            // Repeats on each pass while no data comes, but lose() returns early once live is
            // false, so notify is called once per loss.
            lose();
            state_.store(OlaInputState::NoData, std::memory_order_relaxed);
        }
    }
}

}  // namespace orv
