// Puts the window's states and value controls into the control registry:
// each entry reads and sets the state itself (a bar's position the model
// holds, the bar showing it), and every change of the state, whatever made
// it, is told to the registry once.
#pragma once

#include <functional>

class BoolState;
class QString;
class ChoiceState;
class QAbstractButton;
class QAbstractSlider;
namespace orv {
class ControlRegistry;
}

void registerSwitch(orv::ControlRegistry& registry, const QString& name, BoolState& state);
// A choice of count items, as a value 0..count-1.
void registerChoice(orv::ControlRegistry& registry, const QString& name, ChoiceState& state, int count);
// One item of a choice as a switch of its own (one of a group of exclusive
// buttons): setting it on runs choose, as a click on it does; setting it
// off is refused, as a click on a down button of the group changes nothing.
void registerChoiceItem(orv::ControlRegistry& registry, const QString& name, ChoiceState& state, int item,
                        std::function<void()> choose);
// A bar's position, held by the model and shown by the bar; setting it
// moves the bar, whose change runs its chain; the bar's own moves are sets.
void registerSlider(orv::ControlRegistry& registry, QAbstractSlider* slider);
// The same for a bar whose own range follows the show: the registry gives
// the widest range, and the bar brings a value into its own.
void registerSlider(orv::ControlRegistry& registry, QAbstractSlider* slider, int minimum, int maximum,
                    bool upIsLess = false);
// A command that a click on button runs as well (button may be null).
void registerCommand(orv::ControlRegistry& registry, const QString& name, QAbstractButton* button, std::function<void()> run);
