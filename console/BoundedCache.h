// A window-thread cache of things that are costly to make and cheap to keep
// (pictures of a widget, areas between two of them): made once on first
// use, emptied whole when it holds Max, which the console's handful of looks
// never reaches. Keys need == and a qHash.
#pragma once

#include <QHash>

template <class Key, class Value, qsizetype Max>
class BoundedCache {
public:
    const Value* find(const Key& key) const {
        const auto it = kept_.constFind(key);
        return it == kept_.cend() ? nullptr : &*it;
    }

    template <class Make>
    const Value& findOrMake(const Key& key, Make make) {
        if (const Value* found = find(key)) return *found;
        if (kept_.size() >= Max) kept_.clear();
        return *kept_.insert(key, make());
    }

private:
    QHash<Key, Value> kept_;
};
