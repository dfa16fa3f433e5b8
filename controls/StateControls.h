// The console's switches and choices (controls/Observed.h) in the control
// registry: each entry reads and sets the state itself, and every change of
// the state, whatever made it, is told to the registry once.
//
// Thread: the registry's.
#pragma once

#include <functional>
#include <string>

#include "controls/Observed.h"

namespace orv {

class ControlRegistry;

void registerFlag(ControlRegistry& registry, const std::string& name, Flag& state);
// A choice of count items, as a value 0..count-1.
void registerChoice(ControlRegistry& registry, const std::string& name, Choice& state, int count);
// One item of a choice as a switch of its own (one of a group of exclusive
// buttons): setting it on runs choose, as a click on it does; setting it
// off is refused, as a click on a down button of the group changes nothing.
void registerChoiceItem(ControlRegistry& registry, const std::string& name, Choice& state, int item, std::function<void()> choose);

}  // namespace orv
