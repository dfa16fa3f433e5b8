// The console's controls in its control model, the same for the desk and
// for --play: every switch, choice, command and value a surface may drive,
// by its name, with the names by meaning as aliases. Each acts through the
// console's operations (core/Console.h), so a click, a key, the remote,
// OSC and MIDI run one chain, and a change is told as what the console
// took. The desk adds the few that need its window (the keyboard switch,
// adding scenes, the conveyor).
//
// Thread: the console's (the registry's).
#pragma once

namespace orv {

struct Console;

void registerConsoleControls(Console& console);

}  // namespace orv
