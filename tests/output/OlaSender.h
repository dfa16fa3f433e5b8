// Another console on the network, for the tests and benchmarks of DMX
// input: an OLA client of its own that sends frames to a universe of an
// olad (its own thread turns the client; send from any thread).
#pragma once

#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace orv::test {

// Another console on the network: an OLA client that sends frames to the universe.
class Sender {
public:
    explicit Sender(unsigned universe = 9) : universe_(universe) {}
    bool start(std::uint16_t port) {
        socket_.reset(ola::network::TCPSocket::Connect(
            ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
        if (!socket_) return false;
        client_ = std::make_unique<ola::client::OlaClient>(socket_.get());
        if (!client_->Setup()) return false;
        server_.AddReadDescriptor(socket_.get());
        thread_ = std::thread([this] { server_.Run(); });
        return true;
    }
    ~Sender() {
        server_.Terminate();
        if (thread_.joinable()) thread_.join();
        client_.reset();
    }
    // Channel k of `levels` (1-based pairs); the rest 0.
    void send(std::initializer_list<std::pair<int, int>> levels) {
        {
            std::lock_guard lock(mutex_);
            buffer_.Blackout();
            for (const auto& [channel, level] : levels) buffer_.SetChannel(static_cast<unsigned>(channel - 1), static_cast<std::uint8_t>(level));
        }
        server_.Execute(ola::NewSingleCallback(this, &Sender::flush));
    }

private:
    void flush() {
        std::lock_guard lock(mutex_);
        client_->SendDMX(universe_, buffer_, ola::client::SendDMXArgs());
    }
    ola::io::SelectServer server_;
    std::unique_ptr<ola::network::TCPSocket> socket_;
    std::unique_ptr<ola::client::OlaClient> client_;
    std::thread thread_;
    std::mutex mutex_;
    ola::DmxBuffer buffer_;
    const unsigned universe_;
};

}  // namespace orv::test
