// Who OSC listens to and who it answers. Where the server listens ("all",
// "loopback" or one address), which senders it obeys (addresses and
// prefixes; empty: everyone), and the feedback peers: only senders whose
// message was valid and obeyed, at most MaxOscPeers of them (the least
// recently heard goes), each forgotten a minute after it was last heard,
// and never more than MaxOscFeedbackPerSecond datagrams a second in all, so
// the console can never be made to flood a network, or a third host whose
// address a stranger forged.
// Plain data, used by one thread at a time (the allow list is read-only
// once made, so the network thread may share it).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

inline constexpr std::size_t MaxOscPeers = 16;
inline constexpr double MaxOscFeedbackPerSecond = 800;
inline constexpr auto OscPeerMemory = std::chrono::minutes(1);

// An IPv4 or IPv6 address; an IPv4 address mapped into IPv6 is IPv4.
struct NetAddress {
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes{};  // IPv4 in the first 4
    bool operator==(const NetAddress&) const = default;
};
std::optional<NetAddress> parseNetAddress(std::string_view text);
// An IPv6 address as received, IPv4 when it is one mapped into IPv6.
NetAddress fromIpv6(const std::array<std::uint8_t, 16>& bytes);
// The form an IPv4 address takes on a dual-stack IPv6 socket.
NetAddress mappedIntoIpv6(const NetAddress& address);
std::string toText(const NetAddress& address);

class OscAllowList {
public:
    // "192.168.1.20, 10.0.0.0/8 ::1"; nothing for a list with a word that is
    // neither an address nor a prefix.
    static std::optional<OscAllowList> parse(std::string_view text);
    bool allows(const NetAddress& address) const;
    bool everyone() const { return rules_.empty(); }
    // The list as it is stored and shown.
    std::string text() const;

private:
    struct Rule {
        NetAddress base;
        int bits = 0;
    };
    std::vector<Rule> rules_;
};

struct OscListen {
    enum class Kind { All, Loopback, Address };
    Kind kind = Kind::All;
    NetAddress address;  // for Address
    std::string text() const;  // "all", "loopback" or the address
};
std::optional<OscListen> parseOscListen(std::string_view text);

class OscFeedback {
public:
    using Clock = std::chrono::steady_clock;

    // A sender ("host:port") whose message was obeyed.
    void heard(const std::string& peer, Clock::time_point now);
    // Those to tell of a change, all but the one who made it.
    std::vector<std::string> targets(const std::string& except, Clock::time_point now);
    // Takes count datagrams from the second's allowance; false (taking
    // nothing) when they do not fit.
    bool spend(std::size_t count, Clock::time_point now);
    std::size_t peers() const { return peers_.size(); }
    void clear() { peers_.clear(); }

private:
    struct Peer {
        std::string address;
        Clock::time_point heard;
    };
    std::vector<Peer> peers_;  // least recently heard first
    double allowance_ = MaxOscFeedbackPerSecond;
    std::optional<Clock::time_point> refilled_;
};

}  // namespace orv
