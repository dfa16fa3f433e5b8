// A value of the console's state that tells its listeners each time it
// changes, and only then: a switch (blackout, a picture, playing) or one of
// a few choices (the cross-fade mode, the conveyor's mode). Whoever sets it,
// a click, a key, a surface or the console's own running, runs the same
// chain; the window's widgets only show it.
//
// Thread: the thread that owns the console (the window's, or the player's
// main thread). A listener may set other values, and may listen or forget
// while it is told; one that forgets itself is not told again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace orv {

template <class T>
class Observed {
public:
    using Listener = std::function<void(T)>;
    using ListenerId = std::size_t;

    explicit Observed(T initial = T{}) : value_(initial) {}
    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;

    T value() const { return value_; }
    void set(T value) {
        if (value == value_) return;
        value_ = value;
        // Told in the order they listened; one added meanwhile hears the
        // next change, one forgotten meanwhile is not told.
        std::vector<ListenerId> ids;
        ids.reserve(listeners_.size());
        for (const auto& l : listeners_) ids.push_back(l.first);
        for (const ListenerId id : ids) {
            for (const auto& l : listeners_) {
                if (l.first != id) continue;
                Listener call = l.second;  // a copy: the listener may forget itself
                call(value);
                break;
            }
        }
    }
    ListenerId listen(Listener listener) {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void forget(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }

private:
    T value_;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

class Flag : public Observed<bool> {
public:
    explicit Flag(bool initial = false) : Observed<bool>(initial) {}
    void toggle() { set(!value()); }
};

using Choice = Observed<int>;

}  // namespace orv
