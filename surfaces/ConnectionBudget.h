// How many connections a network surface keeps before it knows who is
// calling. A connection is "pending" from its accept until its request is
// read whole; only then is the key looked at. Pending connections are
// bounded in total and per source address: when a source is at its share,
// its own oldest pending connection makes room (so one address's idle
// flood never shuts out a new caller from it, the operator's phone on the
// same machine included); when all are taken, the busiest source's oldest
// goes. Open connections of every kind are bounded too, so the files a
// stranger can make the console hold are a fixed number.
// A connection answered without the key (403, a bad request) still lingers
// a moment while its answer goes: those have a small budget of their own
// and are the first to go, so a stranger who keeps such sockets open never
// keeps out a caller with the key, from another address or the same.
// Plain data, used by the one thread that accepts and closes connections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct ConnectionLimits {
    std::size_t pendingTotal = 64;
    std::size_t pendingPerSource = 16;
    std::size_t openTotal = 96;  // pending, answered and WebSocket together
    std::size_t refusedTotal = 16;  // answered without the key, still open
};

class ConnectionBudget {
public:
    using Id = std::uint64_t;
    struct Admission {
        bool accepted = false;
        std::vector<Id> close;  // older pending connections to close first
    };

    explicit ConnectionBudget(ConnectionLimits limits = {}) : limits_(limits) {}

    // A new connection from source (an address, without the port).
    Admission arrive(Id id, const std::string& source);
    // Its request was read whole and answered: with the key (a page, a
    // socket), it is the operator's; without, it is refused, and the oldest
    // refused connections beyond their budget are to close (returned).
    std::vector<Id> answered(Id id, bool withKey);
    void leave(Id id);

    std::size_t pending() const;
    std::size_t pendingFrom(const std::string& source) const;
    std::size_t refused() const;
    std::size_t open() const { return entries_.size(); }
    const ConnectionLimits& limits() const { return limits_; }

private:
    enum class State : std::uint8_t { Pending, Refused, Served };
    struct Entry {
        Id id;
        std::string source;
        State state;
    };
    // The oldest connection in that state of source, or of any source when none.
    const Entry* oldest(State state, const std::string* source) const;
    std::string busiestSource() const;
    void remove(Id id);

    ConnectionLimits limits_;
    std::vector<Entry> entries_;  // oldest first
};

}  // namespace orv
