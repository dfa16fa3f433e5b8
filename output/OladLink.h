// A client connection to olad on loopback, for the output's sender and the
// input's reader: the socket (no delay on it) and a set-up client, or
// neither when olad does not answer.
//
// Thread: the thread that owns the connection.
#pragma once

#include <ola/client/OlaClient.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <cstdint>
#include <memory>

namespace orv {

struct OladLink {
    std::unique_ptr<ola::network::TCPSocket> socket;
    std::unique_ptr<ola::client::OlaClient> client;  // set up, or null
};

inline OladLink connectOlad(std::uint16_t port) {
    OladLink link;
    link.socket.reset(ola::network::TCPSocket::Connect(ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
    if (!link.socket) return link;
    link.socket->SetNoDelay();
    link.client = std::make_unique<ola::client::OlaClient>(link.socket.get());
    if (!link.client->Setup()) link.client.reset();
    return link;
}

}  // namespace orv
