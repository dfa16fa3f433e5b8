#include "output/OlaOutput.h"

#include <ola/DmxBuffer.h>
#include <ola/Logging.h>
#include <ola/client/StreamingClient.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace orv {

namespace {

constexpr auto RetryEvery = std::chrono::seconds(3);
constexpr auto LookEvery = std::chrono::milliseconds(5);
// Switched off, the sender only watches for the switch.
constexpr auto LookWhileOff = std::chrono::milliseconds(100);

void quietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        ola::InitLogging(ola::OLA_LOG_NONE, ola::OLA_LOG_STDERR);
        std::signal(SIGPIPE, SIG_IGN);  // a vanished olad must not end the console
    });
}

}  // namespace

std::uint16_t OlaOutput::portFromEnvironment() {
    const char* text = std::getenv("ORVANTIS_OLA_PORT");
    const long port = text ? std::strtol(text, nullptr, 10) : 0;
    return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : std::uint16_t{9010};
}

OlaOutput::OlaOutput(std::uint16_t port) : port_(port) {
    quietLibrary();
    sender_ = std::thread([this] { run(); });
}

OlaOutput::~OlaOutput() {
    stop_.store(true, std::memory_order_relaxed);
    sender_.join();
}

void OlaOutput::frameReady(const Frame& frame) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    latest_.write() = frame;
    latest_.publish();

}

void OlaOutput::run() {
    std::unique_ptr<ola::client::StreamingClient> client;
    auto lastTry = std::chrono::steady_clock::now() - RetryEvery;
    ola::DmxBuffer buffer;
    while (!stop_.load(std::memory_order_relaxed)) {
        // The sender looks for a new frame every few milliseconds, so the
        // tick never makes a system call for it.
        std::this_thread::sleep_for(enabled_.load(std::memory_order_relaxed) ? LookEvery : LookWhileOff);
        if (stop_.load(std::memory_order_relaxed)) break;
        if (!enabled_.load(std::memory_order_relaxed)) {
            client.reset();
            state_.store(OlaState::Off, std::memory_order_relaxed);
            continue;
        }
        if (!client) {
            state_.store(OlaState::NoConnection, std::memory_order_relaxed);
            if (std::chrono::steady_clock::now() - lastTry < RetryEvery) continue;
            lastTry = std::chrono::steady_clock::now();
            ola::client::StreamingClient::Options options;
            options.auto_start = false;  // the operator's olad, never one of our own
            options.server_port = port_;
            auto fresh = std::make_unique<ola::client::StreamingClient>(options);
            if (!fresh->Setup()) continue;
            client = std::move(fresh);
            latest_.take();
        } else if (!latest_.take()) {
            continue;
        }
        const Frame& frame = latest_.read();
        buffer.Set(frame.data() + 1, 512);  // slots 1..512; slot 0 is the start code
        if (client->SendDmx(static_cast<unsigned int>(universe_.load(std::memory_order_relaxed)), buffer)) {
            sent_.fetch_add(1, std::memory_order_relaxed);
            state_.store(OlaState::Sending, std::memory_order_relaxed);
        } else {
            client.reset();
            state_.store(OlaState::NoConnection, std::memory_order_relaxed);
        }
    }
}

}  // namespace orv
