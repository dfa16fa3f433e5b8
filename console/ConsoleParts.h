// The console below the window (orv::Console), as the main window holds it.
#pragma once

#include <memory>

#include "core/Console.h"

struct ConsoleParts : orv::Console {
    explicit ConsoleParts(std::unique_ptr<orv::DmxDriver> interfaceDriver) : orv::Console(std::move(interfaceDriver)) {}
    orv::ConsoleState& states = state;
};
