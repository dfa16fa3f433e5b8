// The one HTTP request a remote's connection may make, read before anything
// else is looked at: a request line and headers of at most MaxRequestHead
// bytes, no body. The reader keeps at most that much, whatever is sent, so a
// stranger's endless header line costs a fixed few kilobytes, not memory.
// Plain data; one reader a connection, used by one thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::size_t MaxRequestHead = 16 * 1024;

struct HttpRequest {
    std::string method;
    std::string path;   // "/socket", without the query
    std::string query;  // "key=…", without '?'
    std::string host;
    std::string origin;
    std::string cookie;
    std::string upgrade;
    std::string webSocketKey;
    std::string webSocketVersion;
    bool hasBody = false;  // a length above 0 or a transfer coding
};

class HttpRequestReader {
public:
    enum class State {
        Reading,   // the head is not complete yet
        Complete,  // request() holds it
        TooLarge,  // the head passed MaxRequestHead: answer 431
        Malformed, // answer 400
    };

    // Takes the bytes that arrived; what follows a complete head is ignored.
    State feed(std::string_view bytes);
    State state() const { return state_; }
    const HttpRequest& request() const { return request_; }

private:
    State parse();

    std::string head_;
    HttpRequest request_;
    State state_ = State::Reading;
};

// The value of "name" in a query ("a=1&key=…"), undecoded; keys and tokens
// are plain hex, so a value needing decoding is not one of ours anyway.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view name);
// The value of the cookie "name" in a Cookie header ("a=1; name=…").
std::optional<std::string_view> cookieValue(std::string_view header, std::string_view name);

// True when the Origin a browser sent is the page's own: http, the host the
// request was made to (its Host header) and the port the console serves.
bool isOwnOrigin(std::string_view origin, std::string_view host, int port);

}  // namespace orv
