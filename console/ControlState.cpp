/*
 * Ties the desk's states to the output engine's atomic controls and to the widgets that show them.
 * Towards the engine the flow is one way: the current value is copied once and each later change
 * follows. Towards widgets it runs both ways, and the circle ends at the widget, because
 * setChecked with an unchanged value emits nothing.
 */
#include "console/ControlState.h"

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>

#include "output/OutputControls.h"

void ControlStates::mirrorInto(orv::OutputControls& controls) {
    // Relaxed order makes each store atomic but gives no order between them, so a reader must not
    // conclude from one control that another has already changed.
    constexpr auto relaxed = std::memory_order_relaxed;
    // The first copies are needed because the connections pass on only later changes. Those hold
    // the controls by reference, so the controls must outlive the states' last change.
    controls.blackout.store(blackout.value(), relaxed);
    controls.macroOut.store(macroOut.value(), relaxed);
    controls.manualMode.store(manual.value(), relaxed);
    controls.playing.store(playing.value(), relaxed);
    controls.crossfadeMode.store(static_cast<orv::CrossfadeMode>(crossfade.value()), relaxed);
    QObject::connect(&crossfade, &ChoiceState::changed, &crossfade,
                     [&controls](int mode) { controls.crossfadeMode.store(static_cast<orv::CrossfadeMode>(mode), relaxed); });
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        auto& checked = controls.pictureChecked[k];
        checked.store(pictures[k].value(), relaxed);
        QObject::connect(&pictures[k], &BoolState::changed, &pictures[k], [&checked](bool on) { checked.store(on, relaxed); });
    }
    QObject::connect(&blackout, &BoolState::changed, &blackout, [&controls](bool on) { controls.blackout.store(on, relaxed); });
    QObject::connect(&macroOut, &BoolState::changed, &macroOut, [&controls](bool on) { controls.macroOut.store(on, relaxed); });
    QObject::connect(&manual, &BoolState::changed, &manual, [&controls](bool on) { controls.manualMode.store(on, relaxed); });
    QObject::connect(&playing, &BoolState::changed, &playing, [&controls](bool on) { controls.playing.store(on, relaxed); });
}

void bindButton(QAbstractButton* button, BoolState& state) {
    // Set before connecting, so the state decides the first look and the button does not write
    // back. The button must be checkable, or setChecked has no effect.
    button->setChecked(state.value());
    QObject::connect(button, &QAbstractButton::toggled, &state, &BoolState::set);
    QObject::connect(&state, &BoolState::changed, button, &QAbstractButton::setChecked);
}

void bindAction(QAction* action, BoolState& state) {
    // The action must be checkable, as otherwise it emits no toggled signal and the state never
    // hears of it.
    action->setChecked(state.value());
    QObject::connect(action, &QAction::toggled, &state, &BoolState::set);
    QObject::connect(&state, &BoolState::changed, action, &QAction::setChecked);
}

void bindChoice(const std::array<QRadioButton*, 3>& buttons, ChoiceState& state) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int choice = static_cast<int>(i);
        buttons[i]->setChecked(state.value() == choice);
        QObject::connect(buttons[i], &QRadioButton::toggled, &state, [&state, choice](bool on) {
            // Going from choice 0 to 2 makes button 0 report off and button 2 report on. Only the
            // latter counts; otherwise the released button would set its own choice again.
            if (on) state.set(choice);
        });
    }
    // One connection serves all three buttons, with the first as its context, so the others must
    // live as long as it does. A choice outside 0 to 2 leaves the buttons as they are.
    QObject::connect(&state, &ChoiceState::changed, buttons[0], [buttons](int choice) {
        if (choice >= 0 && choice < static_cast<int>(buttons.size())) buttons[static_cast<std::size_t>(choice)]->setChecked(true);
    });
}
