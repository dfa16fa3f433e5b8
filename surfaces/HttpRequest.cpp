/*
 * Collects the head of one HTTP request from arbitrary pieces of input, checks it strictly and
 * answers small questions about its fields. feed() gathers bytes until the blank line, then
 * parse() splits the request line and headers and copies the known ones into request_. Any outcome
 * other than Reading is final. The free functions work on the finished fields: they look up query
 * and cookie values and compare an Origin with the Host.
 */
#include "surfaces/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orv {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for negative values, which a
               // plain char above 0x7f can have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Space and colon are not in the set, so a header written "Host : x" is refused: its name
    // would be "Host " with the space.
    return std::isalnum(u) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar); }

// Visible ASCII and tabs only: a header value carries no control bytes.
bool isFieldValue(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass as well. Refused are 0x7f and everything below 0x20 but the tab,
        // so a lone CR or LF inside a line makes the request malformed.
        return c == '\t' || (u >= 0x20 && u != 0x7f);
    });
}

}  // namespace

HttpRequestReader::State HttpRequestReader::feed(std::string_view bytes) {
    // The first verdict stands: bytes that come after it are neither stored nor looked at.
    if (state_ != State::Reading) return state_;
    // Only as much as could still belong to the head is kept.
    const std::size_t room = MaxRequestHead - head_.size();
    // The blank line may be split between two calls, so the search steps back three bytes. With
    // 100 bytes held, ending in CR LF CR, it starts at 97 and finds the end when the LF arrives.
    const std::size_t scanFrom = head_.size() >= 3 ? head_.size() - 3 : 0;
    head_.append(bytes.substr(0, room));
    const std::size_t end = head_.find("\r\n\r\n", scanFrom);
    if (end == std::string::npos) {
        // Checked after the search, so a head that fills the limit exactly, blank line included,
        // is still accepted. Reaching the limit also ends Reading, which is why the room computed
        // above cannot wrap below zero.
        if (head_.size() >= MaxRequestHead) {
            state_ = State::TooLarge;
            head_.clear();
            head_.shrink_to_fit();
        }
        return state_;
    }
    head_.resize(end + 2);  // the last header line keeps its CRLF
    state_ = parse();
    // parse() has copied what it keeps into strings of its own, so no view into this buffer is
    // left when it is emptied.
    head_.clear();
    head_.shrink_to_fit();
    return state_;
}

HttpRequestReader::State HttpRequestReader::parse() {
    std::string_view rest(head_);
    // Only CR LF ends a line. The lambda moves rest past each line it returns, so the request line
    // and the headers are read from one shared position.
    auto nextLine = [&rest]() -> std::optional<std::string_view> {
        const std::size_t eol = rest.find("\r\n");
        if (eol == std::string_view::npos) return std::nullopt;
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
        return line;
    };
    const auto requestLine = nextLine();
    if (!requestLine) return State::Malformed;
    // METHOD SP TARGET SP HTTP/1.x
    const std::size_t sp1 = requestLine->find(' ');
    // Without a first space, npos is passed on; searching from sp1 + 1 would wrap to 0 and start
    // again at the beginning.
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine->find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos) return State::Malformed;
    const std::string_view method = requestLine->substr(0, sp1);
    const std::string_view target = requestLine->substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine->substr(sp2 + 1);
    // The line is cut at its first two spaces, so a third one ends up in version and fails the
    // exact comparison. Only targets that begin with a slash are taken, not absolute URLs.
    if (!isToken(method) || target.empty() || target.front() != '/' || !isFieldValue(target) ||
        target.find(' ') != std::string_view::npos || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return State::Malformed;
    request_.method = method;
    const std::size_t question = target.find('?');
    // "/socket?key=1" gives the path "/socket" and the query "key=1". Without a question mark
    // substr receives npos and the whole target is the path.
    request_.path = target.substr(0, question);
    if (question != std::string_view::npos) request_.query = target.substr(question + 1);

    // Headers the remote reads; each may come once.
    struct Known {
        std::string_view name;
        std::string* value;
        bool seen = false;
    };
    std::string contentLength, transferEncoding;
    // Headers not in this table must still be well formed, but their values are dropped.
    Known known[] = {{"Host", &request_.host},
                     {"Origin", &request_.origin},
                     {"Cookie", &request_.cookie},
                     {"Upgrade", &request_.upgrade},
                     {"Sec-WebSocket-Key", &request_.webSocketKey},
                     {"Sec-WebSocket-Version", &request_.webSocketVersion},
                     {"Content-Length", &contentLength},
                     {"Transfer-Encoding", &transferEncoding}};
    while (const auto line = nextLine()) {
        if (line->empty()) break;
        const std::size_t colon = line->find(':');
        if (colon == std::string_view::npos) return State::Malformed;
        const std::string_view name = line->substr(0, colon);
        const std::string_view value = trimmed(line->substr(colon + 1));
        if (!isToken(name) || !isFieldValue(value)) return State::Malformed;
        for (Known& k : known) {
            if (!equalNoCase(k.name, name)) continue;
            if (k.seen) return State::Malformed;  // two answers to one question: trust neither
            // A flag and not a test for a non-empty value: an empty Host followed by a second Host
            // is a repeat too.
            k.seen = true;
            *k.value = value;
        }
    }
    // Both framings at once: which one a proxy on the way took is anyone's
    // guess (a request smuggled behind this one): neither is trusted.
    if (!transferEncoding.empty() && !contentLength.empty()) return State::Malformed;
    if (!transferEncoding.empty()) request_.hasBody = true;
    if (!contentLength.empty()) {
        unsigned long long length = 0;
        const auto [end, error] = std::from_chars(contentLength.data(), contentLength.data() + contentLength.size(), length);
        // The whole value must be digits: "12a" and "5, 5" stop short of the end, "-1" does not
        // parse, and a number too large for the type reports an error.
        if (error != std::errc() || end != contentLength.data() + contentLength.size()) return State::Malformed;
        // "Content-Length: 0" counts as no body.
        request_.hasBody = length > 0;
    }
    return State::Complete;
}

namespace {
// The value of name in "name=value" pairs split by separator.
std::optional<std::string_view> pairValue(std::string_view list, char separator, std::string_view name) {
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        // Trimming removes the space that follows each semicolon in a Cookie header, so "a=1; b=2"
        // yields "a=1" and "b=2".
        const std::string_view pair = trimmed(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        const std::size_t eq = pair.find('=');
        // Only the first equals sign splits, so "key=ab==" gives "ab==". Names match by exact
        // case, the first match wins, and "key=" gives an empty value, which differs from no value
        // at all.
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
    }
    return std::nullopt;
}
}  // namespace

// The result is a view into query, so it is valid only as long as the caller's string is
// unchanged; cookieValue() follows the same rule.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view name) {
    return pairValue(query, '&', name);
}

std::optional<std::string_view> cookieValue(std::string_view header, std::string_view name) {
    return pairValue(header, ';', name);
}

namespace {
// "host" or "host:port" (an IPv6 host in brackets); the port 80 when absent.
std::optional<std::pair<std::string_view, int>> hostAndPort(std::string_view authority) {
    if (authority.empty()) return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets stay part of the host: "[::1]:8080" becomes "[::1]" and 8080. Colons inside
        // them are never taken for the port separator.
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    int number = 80;
    // The check for a final colon catches "desk:", whose port is empty but was announced; it is
    // refused instead of falling back to 80.
    if (!port.empty() || authority.back() == ':') {
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
            return std::nullopt;
    }
    return std::pair{host, number};
}
}  // namespace

bool isOwnOrigin(std::string_view origin, std::string_view host, int port) {
    constexpr std::string_view scheme = "http://";
    if (origin.size() <= scheme.size() || !equalNoCase(origin.substr(0, scheme.size()), scheme)) return false;
    const auto from = hostAndPort(origin.substr(scheme.size()));
    const auto to = hostAndPort(host);
    return from && to && from->second == port && to->second == port && equalNoCase(from->first, to->first);
}

}  // namespace orv
