/*
 * Decides which connections give way when a new one arrives, working on one list kept in arrival
 * order. arrive takes the evicted entries out of the list itself and hands their ids back for the
 * caller to close. The counts are worked out from the list when asked, so there are no separate
 * counters to keep in step.
 */
#include "surfaces/ConnectionBudget.h"

#include <algorithm>
#include <map>

namespace orv {

ConnectionBudget::Admission ConnectionBudget::arrive(Id id, const std::string& source) {
    Admission admission;
    auto makeRoom = [&](const std::string* from) {
        const Entry* oldest = oldestPending(from);
        if (!oldest) return false;
        admission.close.push_back(oldest->id);
        // oldest points into entries_ and must not be used after this erase.
        remove(oldest->id);
        return true;
    };
    if (pendingFrom(source) >= limits_.pendingPerSource) makeRoom(&source);
    if (pending() >= limits_.pendingTotal) {
        const std::string busiest = busiestSource();
        makeRoom(&busiest);
    }
    // An eviction above has already lowered open(), so a second one happens here only if the list
    // is still full.
    if (open() >= limits_.openTotal && !makeRoom(nullptr)) return admission;  // all answered or talking: refused
    entries_.push_back({id, source, true});
    admission.accepted = true;
    return admission;
}

void ConnectionBudget::promote(Id id) {
    for (Entry& e : entries_)
        if (e.id == id) e.pending = false;
}

void ConnectionBudget::leave(Id id) { remove(id); }

std::size_t ConnectionBudget::pending() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.pending; }));
}

std::size_t ConnectionBudget::pendingFrom(const std::string& source) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.pending && e.source == source; }));
}

const ConnectionBudget::Entry* ConnectionBudget::oldestPending(const std::string* source) const {
    for (const Entry& e : entries_)
        if (e.pending && (!source || e.source == *source)) return &e;
    return nullptr;
}

std::string ConnectionBudget::busiestSource() const {
    std::map<std::string, std::size_t> counts;
    for (const Entry& e : entries_)
        if (e.pending) ++counts[e.source];
    std::string busiest;
    std::size_t most = 0;
    // The map is sorted and the comparison strict, so on a tie the source first in string order is
    // chosen.
    for (const auto& [source, count] : counts)
        if (count > most) most = count, busiest = source;
    return busiest;
}

void ConnectionBudget::remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace orv
