// What the remote reads from the network before the key is checked: any
// bytes, split anywhere, give a request head of bounded size or a refusal,
// and, as a socket's stream, whole messages within the limit or a close
// code; nothing read is ever kept beyond its bound.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "show/Cp1251.h"
#include "surfaces/HttpRequest.h"
#include "surfaces/WebSocketFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says where the stream is cut into pieces.
    const std::size_t piece = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    orv::HttpRequestReader head;
    for (std::size_t at = 0; at < bytes.size(); at += piece) head.feed(bytes.substr(at, piece));
    if (head.state() == orv::HttpRequestReader::State::Complete) {
        const orv::HttpRequest& r = head.request();
        if (r.path.empty() || r.path.front() != '/' || r.path.size() + r.query.size() > orv::MaxRequestHead) std::abort();
        orv::isOwnOrigin(r.origin, r.host, 9811);
        orv::queryValue(r.query, "key");
        orv::cookieValue(r.cookie, "orvantis_9811");
    }

    orv::WebSocketReader frames(4096);
    std::vector<orv::WsMessage> messages;
    for (std::size_t at = 0; at < bytes.size(); at += piece) frames.feed(bytes.substr(at, piece), messages);
    for (const orv::WsMessage& m : messages) {
        if (m.payload.size() > 4096) std::abort();
        if (m.opcode == orv::WsOpcode::Text && !orv::isUtf8(m.payload)) std::abort();
    }
    return 0;
}
