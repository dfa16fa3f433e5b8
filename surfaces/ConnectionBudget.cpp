/*
 * Keeps the list of open connections in order of arrival and decides which must go when a limit is
 * reached. arrive makes room and adds a pending entry, answered turns it into a served or refused
 * one, and leave takes it out. Nothing is closed here: the ids returned have already left the
 * list, and the caller has to close them.
 */
#include "surfaces/ConnectionBudget.h"

#include <algorithm>
#include <map>

namespace orv {

ConnectionBudget::Admission ConnectionBudget::arrive(Id id, const std::string& source) {
    Admission admission;
    auto makeRoom = [&](State state, const std::string* from) {
        const Entry* old = oldest(state, from);
        if (!old) return false;
        admission.close.push_back(old->id);
        remove(old->id);
        return true;
    };
    // Done before the total check because it can make that one needless: with 64 pending and 16 of
    // them from this source, dropping its oldest leaves 63, and no other source loses one.
    if (pendingFrom(source) >= limits_.pendingPerSource) makeRoom(State::Pending, &source);
    if (pending() >= limits_.pendingTotal) {
        const std::string busiest = busiestSource();
        makeRoom(State::Pending, &busiest);
    }
    // All open: a refused connection goes first, then the oldest waiting;
    // with every one of them the operator's, the caller is refused.
    if (open() >= limits_.openTotal && !makeRoom(State::Refused, nullptr) && !makeRoom(State::Pending, nullptr))
        return admission;
    // Adding at the back keeps the order that oldest() relies on.
    entries_.push_back({id, source, State::Pending});
    admission.accepted = true;
    return admission;
}

std::vector<ConnectionBudget::Id> ConnectionBudget::answered(Id id, bool withKey) {
    for (Entry& e : entries_)
        if (e.id == id) e.state = withKey ? State::Served : State::Refused;
    std::vector<Id> close;
    while (refused() > limits_.refusedTotal) {
        // Never null, since a count above the limit means at least one refused entry. Age goes by
        // arrival, so the connection just answered can itself be the one returned.
        const Id old = oldest(State::Refused, nullptr)->id;
        close.push_back(old);
        remove(old);
    }
    return close;
}

// An id already removed by arrive or answered is simply not found, so a late leave does no harm.
void ConnectionBudget::leave(Id id) { remove(id); }

std::size_t ConnectionBudget::pending() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state == State::Pending; }));
}

std::size_t ConnectionBudget::refused() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state == State::Refused; }));
}

std::size_t ConnectionBudget::pendingFrom(const std::string& source) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.state == State::Pending && e.source == source;
    }));
}

const ConnectionBudget::Entry* ConnectionBudget::oldest(State state, const std::string* source) const {
    for (const Entry& e : entries_)
        if (e.state == state && (!source || e.source == *source)) return &e;
    return nullptr;
}

// Equal counts go to the source that sorts first; empty when nothing is pending.
std::string ConnectionBudget::busiestSource() const {
    std::map<std::string, std::size_t> counts;
    for (const Entry& e : entries_)
        if (e.state == State::Pending) ++counts[e.source];
    std::string busiest;
    std::size_t most = 0;
    for (const auto& [source, count] : counts)
        if (count > most) most = count, busiest = source;
    return busiest;
}

void ConnectionBudget::remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace orv
