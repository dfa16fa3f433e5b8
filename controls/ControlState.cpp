#include "controls/ControlState.h"

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>

#include "output/OutputWriter.h"

#include <functional>

namespace {

// The output takes the state's value now and on every change; the output
// thread is woken to send the change at once.
void mirror(BoolState& state, std::function<void(bool)> write) {
    write(state.value());
    QObject::connect(&state, &BoolState::changed, &state, std::move(write));
}

}  // namespace

void ControlStates::mirrorInto(orv::OutputWriter& out) {
    mirror(blackout, [&out](bool on) { out.blackout(on); });
    mirror(macroOut, [&out](bool on) { out.macroOut(on); });
    mirror(manual, [&out](bool on) { out.manualMode(on); });
    mirror(playing, [&out](bool on) { out.playing(on); });
    for (std::size_t k = 0; k < pictures.size(); ++k) mirror(pictures[k], [&out, k](bool on) { out.picture(k, on); });
    const auto storeMode = [&out](int mode) { out.crossfade(static_cast<orv::CrossfadeMode>(mode)); };
    storeMode(crossfade.value());
    QObject::connect(&crossfade, &ChoiceState::changed, &crossfade, storeMode);
    // In a run the tick leaves the wrap to the conveyor, so the old show's
    // scene 0 never goes out between two shows.
    const auto storeRun = [&out](int mode) {
        const auto m = static_cast<ConveyorMode>(mode);
        out.conveyorRun(m == ConveyorMode::FromCurrent || m == ConveyorMode::FromFirst);
    };
    storeRun(conveyorMode.value());
    QObject::connect(&conveyorMode, &ChoiceState::changed, &conveyorMode, storeRun);
}

void bindButton(QAbstractButton* button, BoolState& state) {
    button->setChecked(state.value());
    QObject::connect(button, &QAbstractButton::toggled, &state, &BoolState::set);
    QObject::connect(&state, &BoolState::changed, button, &QAbstractButton::setChecked);
}

void bindAction(QAction* action, BoolState& state) {
    action->setChecked(state.value());
    QObject::connect(action, &QAction::toggled, &state, &BoolState::set);
    QObject::connect(&state, &BoolState::changed, action, &QAction::setChecked);
}

void bindChoice(const std::array<QRadioButton*, 3>& buttons, ChoiceState& state) {
    bindChoice(std::vector<QAbstractButton*>(buttons.begin(), buttons.end()), state);
}

void bindChoice(const std::vector<QAbstractButton*>& buttons, ChoiceState& state) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int choice = static_cast<int>(i);
        buttons[i]->setChecked(state.value() == choice);
        QObject::connect(buttons[i], &QAbstractButton::toggled, &state, [&state, choice](bool on) {
            if (on) state.set(choice);
        });
    }
    QObject::connect(&state, &ChoiceState::changed, buttons[0], [buttons](int choice) {
        if (choice >= 0 && choice < static_cast<int>(buttons.size())) buttons[static_cast<std::size_t>(choice)]->setChecked(true);
    });
}
