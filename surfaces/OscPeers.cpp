/*
 * Reads, prints and compares the addresses OSC works with, and keeps the list of peers that get
 * feedback. Text and received addresses are brought to one form, IPv4 staying IPv4 even when it
 * arrived mapped into IPv6, so a rule and a sender can be compared byte by byte. Feedback takes
 * the time from its caller: hearing a peer renews its place, asking for targets drops the stale
 * ones, and a refilling allowance limits the datagrams.
 */
#include "surfaces/OscPeers.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace orv {

namespace {
constexpr std::uint8_t MappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
}

NetAddress fromIpv6(const std::array<std::uint8_t, 16>& bytes) {
    NetAddress a;
    if (std::equal(std::begin(MappedPrefix), std::end(MappedPrefix), bytes.begin())) {
        std::copy(bytes.begin() + 12, bytes.end(), a.bytes.begin());
        return a;
    }
    a.v6 = true;
    a.bytes = bytes;
    return a;
}

NetAddress mappedIntoIpv6(const NetAddress& address) {
    if (address.v6) return address;
    NetAddress mapped;
    mapped.v6 = true;
    std::copy(std::begin(MappedPrefix), std::end(MappedPrefix), mapped.bytes.begin());
    std::copy(address.bytes.begin(), address.bytes.begin() + 4, mapped.bytes.begin() + 12);
    return mapped;
}

std::optional<NetAddress> parseNetAddress(std::string_view text) {
    if (text.empty() || text.size() > 45) return std::nullopt;
    // inet_pton needs a zero-terminated string, which a string_view does not promise.
    const std::string s(text);
    NetAddress a;
    if (inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) return a;
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET6, s.c_str(), bytes.data()) != 1) return std::nullopt;
    return fromIpv6(bytes);
}

std::string toText(const NetAddress& address) {
    char buffer[INET6_ADDRSTRLEN] = {};
    inet_ntop(address.v6 ? AF_INET6 : AF_INET, address.bytes.data(), buffer, sizeof buffer);
    return buffer;
}

// One bad word refuses the whole list. Empty text, or separators alone, gives a list without
// rules, which admits everyone.
std::optional<OscAllowList> OscAllowList::parse(std::string_view text) {
    OscAllowList list;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(" ,;\t");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::size_t end = text.find_first_of(" ,;\t");
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
        const std::size_t slash = word.find('/');
        const auto base = parseNetAddress(word.substr(0, slash));
        if (!base) return std::nullopt;
        const int most = base->v6 ? 128 : 32;
        int bits = most;
        if (slash != std::string_view::npos) {
            const std::string_view digits = word.substr(slash + 1);
            const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size() || bits < 0 || bits > most)
                return std::nullopt;
        }
        list.rules_.push_back({*base, bits});
    }
    return list;
}

bool OscAllowList::allows(const NetAddress& address) const {
    if (rules_.empty()) return true;
    return std::any_of(rules_.begin(), rules_.end(), [&](const Rule& rule) {
        if (rule.base.v6 != address.v6) return false;
        int bits = rule.bits;
        for (std::size_t i = 0; bits > 0; ++i, bits -= 8) {
            const std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
            if ((rule.base.bytes[i] & mask) != (address.bytes[i] & mask)) return false;
        }
        return true;
    });
}

std::string OscAllowList::text() const {
    std::string out;
    for (const Rule& rule : rules_) {
        if (!out.empty()) out += ", ";
        out += toText(rule.base);
        if (rule.bits != (rule.base.v6 ? 128 : 32)) out += "/" + std::to_string(rule.bits);
    }
    return out;
}

std::optional<OscListen> parseOscListen(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    OscListen listen;
    if (text.empty() || text == "all" || text == "0.0.0.0" || text == "::") return listen;
    // Only the IPv4 loopback is folded in here; "::1" goes on to be parsed as a single address.
    if (text == "loopback" || text == "127.0.0.1" || text == "localhost") {
        listen.kind = OscListen::Kind::Loopback;
        return listen;
    }
    const auto address = parseNetAddress(text);
    if (!address) return std::nullopt;
    listen.kind = OscListen::Kind::Address;
    listen.address = *address;
    return listen;
}

std::string OscListen::text() const {
    switch (kind) {
        case Kind::All: return "all";
        case Kind::Loopback: return "loopback";
        case Kind::Address: return toText(address);
    }
    return "all";
}

void OscFeedback::heard(const std::string& peer, Clock::time_point now) {
    // Erasing and appending again keeps the list in order of last hearing, so the front is the one
    // to drop. A known peer is taken out before the size check and therefore pushes nobody out of
    // a full list.
    std::erase_if(peers_, [&](const Peer& p) { return p.address == peer; });
    if (peers_.size() >= MaxOscPeers) peers_.erase(peers_.begin());
    peers_.push_back({peer, now});
}

std::vector<std::string> OscFeedback::targets(const std::string& except, Clock::time_point now) {
    // Stale peers are removed only here, so peers() can still count them until the next call.
    std::erase_if(peers_, [&](const Peer& p) { return now - p.heard > OscPeerMemory; });
    std::vector<std::string> out;
    for (const Peer& p : peers_)
        if (p.address != except) out.push_back(p.address);
    return out;
}

bool OscFeedback::spend(std::size_t count, Clock::time_point now) {
    if (refilled_) {
        const double seconds = std::chrono::duration<double>(now - *refilled_).count();
        // After the allowance is used up, a quarter of a second gives back 200 datagrams. The cap
        // stops a long silence from saving up more than one second's worth, so a single count
        // above 800 does not fit at any time.
        allowance_ = std::min(MaxOscFeedbackPerSecond, allowance_ + seconds * MaxOscFeedbackPerSecond);
    }
    // Moved on even when the request is then refused: that time is already credited and would
    // otherwise be counted twice.
    refilled_ = now;
    if (static_cast<double>(count) > allowance_) return false;
    allowance_ -= static_cast<double>(count);
    return true;
}

}  // namespace orv
