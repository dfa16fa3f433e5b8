#include "surfaces/WebSocketFrames.h"

#include "show/Cp1251.h"

namespace orv {

namespace {
// The longest frame head: 2 bytes, 8 of length, 4 of mask.
constexpr std::size_t MaxHead = 14;

// A close frame's body: nothing, or a code a peer may send (1000..1003,
// 1007..1014, or one for libraries and applications, 3000..4999) and a
// reason in UTF-8. 1005, 1006 and 1015 are never sent on the wire.
bool validClose(std::string_view payload) {
    if (payload.empty()) return true;
    if (payload.size() < 2) return false;
    const int code = (static_cast<std::uint8_t>(payload[0]) << 8) | static_cast<std::uint8_t>(payload[1]);
    const bool known = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
    return known && isUtf8(payload.substr(2));
}
}  // namespace

// The code must not be 0, as failed() tests for that. Messages already put in out stay there.
void WebSocketReader::fail(int code) {
    failure_ = code;
    pending_.clear();
    message_.clear();
}

void WebSocketReader::feed(std::string_view bytes, std::vector<WsMessage>& out) {
    while (!failed() && !bytes.empty()) {
        // Taken in slices no larger than a frame can be, so a flood is never
        // copied whole before it is judged.
        const std::size_t slice = std::min(bytes.size(), MaxHead + maxMessage_);
        pending_.append(bytes.substr(0, slice));
        bytes.remove_prefix(slice);
        // Drains every whole frame before the next slice, so pending_ carries over less than one
        // frame.
        while (!failed() && takeFrame(out)) {
        }
    }
}

// Takes one whole frame from pending_, if there is one.
bool WebSocketReader::takeFrame(std::vector<WsMessage>& out) {
    if (pending_.size() < 2) return false;
    const auto b0 = static_cast<std::uint8_t>(pending_[0]);
    const auto b1 = static_cast<std::uint8_t>(pending_[1]);
    const bool fin = b0 & 0x80;
    const auto opcode = static_cast<WsOpcode>(b0 & 0x0f);
    if (b0 & 0x70) return fail(WsClose::ProtocolError), false;  // no extension was agreed
    // A client masks every frame; one that does not is not a browser.
    if (!(b1 & 0x80)) return fail(WsClose::ProtocolError), false;
    const bool control = (b0 & 0x08) != 0;
    switch (opcode) {
        case WsOpcode::Continuation:
        case WsOpcode::Text:
        case WsOpcode::Binary:
        case WsOpcode::Close:
        case WsOpcode::Ping:
        case WsOpcode::Pong: break;
        default: return fail(WsClose::ProtocolError), false;
    }
    std::uint64_t length = b1 & 0x7f;
    std::size_t head = 2;
    if (length == 126 || length == 127) {
        const std::size_t bytes = length == 126 ? 2 : 8;
        if (pending_.size() < head + bytes) return false;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) length = (length << 8) | static_cast<std::uint8_t>(pending_[head + i]);
        head += bytes;
    }
    if (control && (!fin || length > 125)) return fail(WsClose::ProtocolError), false;
    // Judged on the head, before a byte of the payload is kept.
    const std::size_t sofar = inMessage_ && !control ? message_.size() : 0;
    if (length > maxMessage_ || sofar + length > maxMessage_) return fail(WsClose::TooBig), false;
    if (pending_.size() < head + 4 + length) return false;
    const char* mask = pending_.data() + head;
    std::string payload = pending_.substr(head + 4, static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
    pending_.erase(0, head + 4 + static_cast<std::size_t>(length));

    if (control) {
        if (opcode == WsOpcode::Close && !validClose(payload)) return fail(WsClose::ProtocolError), false;
        out.push_back({opcode, std::move(payload)});
        return true;
    }
    if (opcode == WsOpcode::Continuation) {
        if (!inMessage_) return fail(WsClose::ProtocolError), false;
    } else {
        if (inMessage_) return fail(WsClose::ProtocolError), false;
        inMessage_ = true;
        messageOpcode_ = opcode;
        message_.clear();
    }
    message_ += payload;
    if (!fin) return true;
    inMessage_ = false;
    if (messageOpcode_ == WsOpcode::Text && !isUtf8(message_)) return fail(WsClose::InvalidData), false;
    out.push_back({messageOpcode_, std::move(message_)});
    message_.clear();
    return true;
}

std::string webSocketFrame(WsOpcode opcode, std::string_view payload) {
    std::string frame;
    frame += static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode));
    if (payload.size() < 126) {
        frame += static_cast<char>(payload.size());
    } else if (payload.size() <= 0xffff) {
        // A payload of 300 bytes is written as 126, 1, 44.
        frame += static_cast<char>(126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xff);
    } else {
        frame += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((std::uint64_t(payload.size()) >> shift) & 0xff);
    }
    frame += payload;
    return frame;
}

std::string webSocketClose(int code, std::string_view reason) {
    std::string payload;
    payload += static_cast<char>((code >> 8) & 0xff);
    payload += static_cast<char>(code & 0xff);
    // A control frame carries at most 125 bytes, and the code takes two.
    payload += reason.substr(0, 123);
    return webSocketFrame(WsOpcode::Close, payload);
}

}  // namespace orv
