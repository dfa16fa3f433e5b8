// The WebSocket frames a remote page and the console exchange: the reader
// takes a client's bytes and gives whole messages, refusing what a browser
// never sends (an unmasked frame, a reserved bit or opcode, a control frame
// in pieces, a message over the limit, text that is not UTF-8) with the
// close code to answer; it never holds more than one message's bytes.
// Plain data; one reader a connection, used by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class WsOpcode : std::uint8_t { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

namespace WsClose {
inline constexpr int Normal = 1000;
inline constexpr int ProtocolError = 1002;
inline constexpr int InvalidData = 1007;
inline constexpr int PolicyViolation = 1008;
inline constexpr int TooBig = 1009;
}  // namespace WsClose

struct WsMessage {
    WsOpcode opcode = WsOpcode::Text;  // Text, Binary, Close, Ping or Pong
    std::string payload;
};

class WebSocketReader {
public:
    explicit WebSocketReader(std::size_t maxMessage) : maxMessage_(maxMessage) {}

    // Appends every message the bytes complete to out. After a fault the
    // reader takes nothing more; failure() tells the close code.
    void feed(std::string_view bytes, std::vector<WsMessage>& out);
    bool failed() const { return failure_ != 0; }
    int failure() const { return failure_; }

private:
    bool takeFrame(std::vector<WsMessage>& out);
    void fail(int code);

    std::size_t maxMessage_;
    std::string pending_;  // bytes of the frame being read
    std::string message_;  // a text or binary message in pieces
    bool inMessage_ = false;
    WsOpcode messageOpcode_ = WsOpcode::Text;
    int failure_ = 0;
};

// A server's frame (never masked), whole.
std::string webSocketFrame(WsOpcode opcode, std::string_view payload);
std::string webSocketClose(int code, std::string_view reason);

}  // namespace orv
