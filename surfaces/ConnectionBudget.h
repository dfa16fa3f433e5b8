// How many connections a network surface keeps before it knows who is
// calling. A connection is "pending" from its accept until its request is
// read whole; only then is the key looked at. Pending connections are
// bounded in total and per source address: when a source is at its share,
// its own oldest pending connection makes room (so one address's idle
// flood never shuts out a new caller from it, the operator's phone on the
// same machine included); when all are taken, the busiest source's oldest
// goes. Open connections of every kind are bounded too, so the files a
// stranger can make the console hold are a fixed number.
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
    // Its request was read whole: it no longer counts as pending.
    void promote(Id id);
    void leave(Id id);

    std::size_t pending() const;
    std::size_t pendingFrom(const std::string& source) const;
    std::size_t open() const { return entries_.size(); }
    const ConnectionLimits& limits() const { return limits_; }

private:
    struct Entry {
        Id id;
        std::string source;
        bool pending;
    };
    // The oldest pending connection of source, or of any source when empty.
    const Entry* oldestPending(const std::string* source) const;
    std::string busiestSource() const;
    void remove(Id id);

    ConnectionLimits limits_;
    std::vector<Entry> entries_;  // oldest first
};

}  // namespace orv
