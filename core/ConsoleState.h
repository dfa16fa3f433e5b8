// The console's switches and choices that more than one place reads or
// sets (a key, a button, a surface, the console's own running): each one
// value that tells only when it changes. The window's widgets show them;
// the output tick sees them only through the atomics mirrorInto keeps in
// step, the one place they reach it.
//
// Thread: the thread that owns the console (see controls/Observed.h).
#pragma once

#include <array>

#include "controls/Observed.h"
#include "effects/Conveyor.h"

namespace orv {

class OutputWriter;

struct ConsoleState {
    Flag blackout;  // all output dark (the levels page's box, the "O" key, the output-mode buttons)
    Flag macroOut;  // only picture M's channels lit ("M"); on, it darkens the rest (blackout)
    Flag manual;    // the selected channels follow the faders in any mode ("Ручное управление")
    Flag playing;   // the show moves on each beat (Play, Stop, a blackout, a show reset)
    Flag autoAdd;   // moving past the last scene adds a copy of it (menu item and tool button)
    std::array<Flag, 16> pictures;  // a picture laid over the show (its check box, held key)
    Flag keyboard{true};            // the window sees keys first: flash keys, "0", "-", "=" ("Включить клавиатуру")
    Flag conveyorKeys{true};        // letter keys load conveyor entries (the conveyor's "Вкл")
    Flag audioGate;                 // a beat waits for the sound's trigger ("Audio" on the sequencer page)
    Flag demoMode;                  // no interface: the output runs as if one were there (the options' "без USB")
    Choice crossfade{0};            // how scenes cross-fade: a CrossfadeMode ("Фейдера", "Автомат", "Выкл")
    Choice conveyorMode{0};         // the conveyor's mode buttons: a ConveyorMode (Hand, RunFromCurrent, RunFromFirst, Compose)

    // The states reach the tick's atomics here, now and on every change,
    // through the output's one writer (which must outlive them); from then
    // on "M" darkens the rest, and a blackout stops the show.
    void mirrorInto(OutputWriter& out);
};

}  // namespace orv
