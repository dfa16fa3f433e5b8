/*
 * Puts observed states into the registry by name, with getters and setters that go straight to the
 * state. Reports come from the state's listener, not the setter, so setting a value already held
 * reports nothing. The listeners are never removed, so the registry must live as long as the state
 * can change.
 */
#include "controls/StateControls.h"

#include <memory>
#include <utility>

#include "controls/ControlRegistry.h"

namespace orv {

void registerFlag(ControlRegistry& registry, const std::string& name, Flag& state) {
    registry.addSwitch(name, [&state] { return state.value() ? 1 : 0; }, [&state](int on) { state.set(on != 0); });
    state.listen([&registry, name](bool on) { registry.changed(name, on ? 1 : 0); });
}

void registerChoice(ControlRegistry& registry, const std::string& name, Choice& state, int count) {
    // The upper bound is inclusive: a count of 3 gives 0 to 2.
    registry.addValue(name, 0, count - 1, [&state] { return state.value(); }, [&state](int choice) { state.set(choice); });
    state.listen([&registry, name](int choice) { registry.changed(name, choice); });
}

void registerChoiceItem(ControlRegistry& registry, const std::string& name, Choice& state, int item, std::function<void()> choose) {
    registry.addSwitch(
        name, [&state, item] { return state.value() == item ? 1 : 0; },
        [choose = std::move(choose)](int on) {
            if (on) choose();
        });
    // The item that went off and the one that came on are told, each once.
    auto last = std::make_shared<int>(state.value());
    state.listen([&registry, name, item, last](int choice) {
        // Observed calls a copy of the listener, so the previous choice sits behind a shared
        // pointer to last between calls. Going from 1 to 2, item 1 reports 0, item 2 reports 1 and
        // item 0 stays silent.
        const int before = std::exchange(*last, choice);
        if (before == item) registry.changed(name, 0);
        if (choice == item) registry.changed(name, 1);
    });
}

}  // namespace orv
