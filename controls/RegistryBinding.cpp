#include "controls/RegistryBinding.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QString>
#include <algorithm>
#include <memory>
#include <utility>

#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"

void registerSwitch(orv::ControlRegistry& registry, const QString& name, BoolState& state) {
    const std::string key = name.toStdString();
    registry.addSwitch(key, [&state] { return state.value() ? 1 : 0; }, [&state](int on) { state.set(on != 0); });
    QObject::connect(&state, &BoolState::changed, &state, [&registry, key](bool on) { registry.changed(key, on ? 1 : 0); });
}

void registerChoice(orv::ControlRegistry& registry, const QString& name, ChoiceState& state, int count) {
    const std::string key = name.toStdString();
    registry.addValue(key, 0, count - 1, [&state] { return state.value(); }, [&state](int choice) { state.set(choice); });
    QObject::connect(&state, &ChoiceState::changed, &state, [&registry, key](int choice) { registry.changed(key, choice); });
}

void registerChoiceItem(orv::ControlRegistry& registry, const QString& name, ChoiceState& state, int item,
                        std::function<void()> choose) {
    const std::string key = name.toStdString();
    registry.addSwitch(
        key, [&state, item] { return state.value() == item ? 1 : 0; },
        [choose = std::move(choose)](int on) {
            if (on) choose();
        });
    // The item that went off and the one that came on are told, each once.
    auto last = std::make_shared<int>(state.value());
    QObject::connect(&state, &ChoiceState::changed, &state, [&registry, key, item, last](int choice) {
        const int before = std::exchange(*last, choice);
        if (before == item) registry.changed(key, 0);
        if (choice == item) registry.changed(key, 1);
    });
}

void registerSlider(orv::ControlRegistry& registry, QAbstractSlider* slider) {
    registerSlider(registry, slider, slider->minimum(), slider->maximum());
}

void registerSlider(orv::ControlRegistry& registry, QAbstractSlider* slider, int minimum, int maximum, bool upIsLess) {
    const std::string key = slider->objectName().toStdString();
    // The model holds the position; the bar shows it. Setting it moves the
    // bar, whose change runs its chain; the bar's own move (a drag, a wheel,
    // a refresh from the show) is a set, and comes back here as no change.
    auto held = std::make_shared<int>(slider->value());
    registry.addValue(
        key, minimum, maximum, [held] { return *held; },
        [&registry, key, held, slider](int position) {
            // The bar's own range may be narrower (the scene bar follows the show).
            position = std::clamp(position, slider->minimum(), slider->maximum());
            if (position == *held) return;
            *held = position;
            slider->setValue(position);  // its chain runs; its signal comes back as no change
            registry.changed(key, position);
        },
        upIsLess);
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                     [&registry, key](int position) { registry.set(key, position); });
}

void registerCommand(orv::ControlRegistry& registry, const QString& name, QAbstractButton* button, std::function<void()> run) {
    const std::string key = name.toStdString();
    registry.addCommand(key, std::move(run));
    if (button) QObject::connect(button, &QAbstractButton::clicked, button, [&registry, key] { registry.changed(key, 1); });
}
