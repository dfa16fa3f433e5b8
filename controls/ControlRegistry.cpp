/*
 * Keeps the controls in one vector and finds them through two maps, one of own names and one of
 * aliases, which store positions in that vector. Entries are never removed or reordered, so a
 * position stays good through renames. A set first offers itself to the gate, then notes its
 * origin and calls the control's write function. Listeners are told through changed: by this code
 * for commands and held values, and by the holder of the state for the rest.
 */
#include "controls/ControlRegistry.h"

#include <cmath>
#include <utility>

#include <algorithm>
#include <cassert>
#include <memory>
#include <stdexcept>

namespace orv {

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Switch: return "switch";
        case ControlKind::Command: return "command";
        case ControlKind::Value: return "value";
        case ControlKind::Text: return "text";
    }
    return "value";
}

void ControlRegistry::checkThread() const {
    assert(std::this_thread::get_id() == owner_ && "the control registry is used from its own thread only");
}

void ControlRegistry::add(Entry e) {
    checkThread();
    // One name, one control: a second registration is a wiring mistake.
    if (index_.count(e.info.name) != 0 || aliases_.count(e.info.name) != 0)
        throw std::logic_error("control registered twice: " + e.info.name);
    // The size before the push is the new entry's position; the name is copied into the index
    // before the entry is moved away.
    index_.emplace(e.info.name, entries_.size());
    entries_.push_back(std::move(e));
}

void ControlRegistry::addSwitch(std::string name, std::function<int()> read, std::function<void(int)> write) {
    add({{std::move(name), ControlKind::Switch, 0, 1}, std::move(read), std::move(write)});
}

void ControlRegistry::addValue(std::string name, int minimum, int maximum, std::function<int()> read,
                               std::function<void(int)> write, bool upIsLess) {
    add({{std::move(name), ControlKind::Value, minimum, maximum, upIsLess}, std::move(read), std::move(write)});
}

// A NaN or infinite share becomes 0 before the direction is turned, so it gives the maximum on an
// upIsLess control. On 0..255 a share of 0.25 gives lround(63.75) = 64, or lround(191.25) = 191
// with upIsLess.
int fromParameter(const ControlInfo& control, double share) {
    share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    if (control.upIsLess) share = 1.0 - share;
    return control.minimum + static_cast<int>(std::lround(share * (control.maximum - control.minimum)));
}

int fromMidiValue(const ControlInfo& control, int value) {
    value = std::clamp(value, 0, 127);
    if (control.upIsLess) value = 127 - value;
    // Adding 63 before dividing by 127 rounds to the nearest whole step: 64 on 0..255 gives 16383
    // / 127 = 129, and 127 gives exactly 255.
    return control.minimum + (value * (control.maximum - control.minimum) + 63) / 127;
}

int toMidiValue(const ControlInfo& control, int value) {
    const int span = control.maximum - control.minimum;
    // A control with a single value would otherwise divide by zero below.
    if (span <= 0) return 0;
    const int at = std::clamp(value, control.minimum, control.maximum) - control.minimum;
    // Half the span is added to round to nearest: 129 on 0..255 gives (16383 + 127) / 255 = 64,
    // the MIDI value that fromMidiValue turns into 129.
    const int midi = (at * 127 + span / 2) / span;
    return control.upIsLess ? 127 - midi : midi;
}

void ControlRegistry::addCommand(std::string name, std::function<void()> run) {
    add({{std::move(name), ControlKind::Command, 0, 1}, [] { return 0; }, [run = std::move(run)](int) { run(); }});
    // add has just put the entry at the back, with behaviour still at its Toggle default; a
    // refused name throws, so this line never touches another control.
    entries_.back().info.behaviour = ControlBehaviour::Push;
}

void ControlRegistry::addHeldSwitch(std::string name, int initial, std::function<void(int)> apply) {
    addHeldValue(std::move(name), 0, 1, initial, std::move(apply));
    entries_.back().info.kind = ControlKind::Switch;
}

void ControlRegistry::addHeldValue(std::string name, int minimum, int maximum, int initial,
                                   std::function<void(int)> apply, bool upIsLess) {
    // Shared by the read and write functions; an int captured by value would give each its own
    // copy, and reads would miss the writes.
    auto held = std::make_shared<int>(std::clamp(initial, minimum, maximum));
    // Copied because name is moved into the entry below. After a rename this old name still
    // reaches the control, as its alias.
    const std::string told = name;
    // The function captures this, so the registry must stay at the same address while its held
    // controls are in use.
    auto write = [this, held, told, apply = std::move(apply)](int v) {
        // The new value is stored before apply and the listeners run, so one that sets the same
        // value again stops here instead of looping.
        if (v == *held) return;
        *held = v;
        if (apply) apply(v);
        changed(told, v);
    };
    add({{std::move(name), ControlKind::Value, minimum, maximum, upIsLess}, [held] { return *held; }, std::move(write)});
}

void ControlRegistry::addReading(std::string name, ControlKind kind, int minimum, int maximum, int initial) {
    // Readings pass an empty apply, which the write function checks for before calling it.
    addHeldValue(std::move(name), minimum, maximum, initial, {});
    entries_.back().info.kind = kind;
    entries_.back().info.readOnly = true;
}

void ControlRegistry::show(std::string_view name, int value) {
    checkThread();
    Entry* e = entry(name);
    if (!e || !e->info.readOnly || e->info.kind == ControlKind::Text) return;
    // Calls write directly because set refuses readings; the gate is not asked, and listeners see
    // whichever origin is in force at the time.
    e->write(std::clamp(value, e->info.minimum, e->info.maximum));
}

void ControlRegistry::addTextReading(std::string name) {
    // The text is keyed before the next line moves the name away. The null write function is never
    // called, since set turns back readOnly entries and show turns back texts.
    texts_.emplace(name, std::string());
    add({{std::move(name), ControlKind::Text, 0, 0, false, true}, [] { return 0; }, nullptr});
}

void ControlRegistry::showText(std::string_view name, std::string text) {
    checkThread();
    Entry* e = entry(name);
    if (!e || e->info.kind != ControlKind::Text) return;
    // Keyed by the control's own name, so a call through an alias reaches the same text.
    std::string& shown = texts_[e->info.name];
    if (shown == text) return;
    shown = text;
    // A listener may forget itself or add another while being told.
    const auto listeners = textListeners_;
    for (const auto& [id, listener] : listeners) listener(e->info, text);
}

std::optional<std::string> ControlRegistry::text(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e || e->info.kind != ControlKind::Text) return std::nullopt;
    return texts_.at(e->info.name);
}

void ControlRegistry::holdWhilePressed(std::string_view name) {
    checkThread();
    Entry* e = entry(name);
    if (e && e->info.kind == ControlKind::Switch) e->info.behaviour = ControlBehaviour::Hold;
}

void ControlRegistry::addAlias(std::string alias, std::string_view name) {
    checkThread();
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) throw std::logic_error("alias of an unknown control: " + std::string(name));
    if (index_.count(alias) != 0 || aliases_.count(alias) != 0) throw std::logic_error("name in use: " + alias);
    aliases_.emplace(alias, it->second);
    // The map serves lookups; this list keeps the order of adding, which an unordered_map does
    // not, for aliasesOf.
    aliasOrder_.emplace_back(std::move(alias), it->second);
}

void ControlRegistry::rename(std::string_view name, std::string ownName) {
    checkThread();
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) throw std::logic_error("rename of an unknown control: " + std::string(name));
    if (index_.count(ownName) != 0 || aliases_.count(ownName) != 0) throw std::logic_error("name in use: " + ownName);
    const std::size_t at = it->second;
    // Copied before the erase below destroys the key it refers to.
    std::string old = it->first;
    index_.erase(it);
    index_.emplace(ownName, at);
    // A text is stored by own name and has to move with it, or text() would look for a key that is
    // not there.
    if (const auto text = texts_.find(old); text != texts_.end()) {
        std::string shown = std::move(text->second);
        texts_.erase(text);
        texts_.emplace(ownName, std::move(shown));
    }
    entries_[at].info.name = std::move(ownName);
    aliases_.emplace(old, at);
    aliasOrder_.emplace_back(std::move(old), at);
}

std::vector<std::string> ControlRegistry::aliasesOf(std::string_view name) const {
    std::vector<std::string> out;
    const Entry* e = entry(name);
    if (!e) return out;
    // The entry's distance from the start of the vector is its position, which is what aliasOrder_
    // stores.
    const auto at = static_cast<std::size_t>(e - entries_.data());
    for (const auto& [alias, index] : aliasOrder_)
        if (index == at) out.push_back(alias);
    return out;
}

std::vector<ControlInfo> ControlRegistry::controls() const {
    std::vector<ControlInfo> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.info);
    return out;
}

ControlRegistry::Entry* ControlRegistry::entry(std::string_view name) {
    return const_cast<Entry*>(std::as_const(*this).entry(name));
}

// Own names and aliases never overlap, because add, addAlias and rename refuse a name found in
// either map; the order of the two lookups therefore does not affect the result.
const ControlRegistry::Entry* ControlRegistry::entry(std::string_view name) const {
    const std::string key(name);
    if (const auto it = index_.find(key); it != index_.end()) return &entries_[it->second];
    if (const auto it = aliases_.find(key); it != aliases_.end()) return &entries_[it->second];
    return nullptr;
}

const ControlInfo* ControlRegistry::find(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? &e->info : nullptr;
}

bool ControlRegistry::set(std::string_view name, int value, std::optional<ChangeOrigin> origin) {
    checkThread();
    Entry* e = entry(name);
    if (!e || e->info.readOnly) return false;
    // A press that waits (or a second press that takes the waiting one back)
    // is taken here, for every surface alike; a set inside another's chain
    // never waits.
    if (gate_ && !gating_ && depth_ == 0) {
        // While the gate runs, a set it makes itself skips this block and goes straight through
        // instead of asking the gate again.
        gating_ = true;
        const bool taken = gate_(e->info, e->info.kind == ControlKind::Command ? 1 : std::clamp(value, e->info.minimum, e->info.maximum),
                                 origin.value_or(origin_));
        gating_ = false;
        if (taken) return true;
    }
    // Restored on the way out: a set may run inside another's chain.
    struct Scope {
        // The references let the destructor restore the registry's fields on each way out,
        // exceptions included, so an outer set gets back its own origin and request.
        ChangeOrigin& current;
        ChangeOrigin saved;
        std::optional<Asked>& asked;
        std::optional<Asked> savedAsked;
        ~Scope() {
            current = saved;
            asked = std::move(savedAsked);
            --depth;
        }
        int& depth;
    } scope{origin_, origin_, asked_, asked_, ++depth_};
    if (origin) origin_ = *origin;
    // What a surface asked; a set inside another's chain is the console's own doing.
    if (origin) asked_ = Asked{e->info.name, e->info.kind == ControlKind::Command ? 1 : value};
    else asked_.reset();
    if (e->info.kind == ControlKind::Command) {
        e->write(1);
        // Only commands are told here; a value or switch is told by its write function or by the
        // holder of its state, and telling it here too would repeat the change.
        changed(e->info.name, 1);
        return true;
    }
    e->write(std::clamp(value, e->info.minimum, e->info.maximum));
    return true;
}

// The request is compared as it was asked, before clamping: 300 sent to a 0..255 control is told
// as 255, which does not match, so the sender hears the corrected value.
std::optional<std::uint64_t> ControlRegistry::echoOf(ChangeSource source, const ControlInfo& control, int value) const {
    if (origin_.source != source || !asked_ || asked_->control != control.name || asked_->value != value) return std::nullopt;
    return origin_.sender;
}

std::optional<int> ControlRegistry::value(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e || e->info.kind == ControlKind::Text) return std::nullopt;
    return e->read();
}

ControlRegistry::ListenerId ControlRegistry::listen(Listener listener) {
    checkThread();
    const ListenerId id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

ControlRegistry::ListenerId ControlRegistry::listenTexts(TextListener listener) {
    checkThread();
    const ListenerId id = nextListener_++;
    textListeners_.emplace_back(id, std::move(listener));
    return id;
}

// Both kinds of listener draw their ids from one counter, so an id matches in at most one of the
// two lists.
void ControlRegistry::forget(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(textListeners_, [id](const auto& l) { return l.first == id; });
}

void ControlRegistry::changed(std::string_view name, int value) {
    checkThread();
    const Entry* e = entry(name);
    if (!e || e->info.kind == ControlKind::Text) return;
    // A listener may forget itself or add another while being told.
    const auto listeners = listeners_;
    // Because the round runs over a copy, a listener forgotten during it may still be called once
    // more, and one added waits for the next change. Listeners get the entry's info, so they see
    // the own name even when an alias was passed in.
    for (const auto& [id, listener] : listeners) listener(e->info, value);
}

}  // namespace orv
