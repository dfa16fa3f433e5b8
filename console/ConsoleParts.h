// The console below the window (orv::Console) with the window's own states
// (the desk's switches and choices, mirrored into the output through its
// one writer), which go before the console does.
#pragma once

#include <memory>

#include "controls/ControlState.h"
#include "core/Console.h"

struct ConsoleParts : orv::Console {
    explicit ConsoleParts(std::unique_ptr<orv::DmxDriver> interfaceDriver) : orv::Console(std::move(interfaceDriver)) {
        states.mirrorInto(engine.writer());
    }
    ControlStates states;
};
