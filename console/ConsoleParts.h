// What the console works on apart from any window: the show's core, the
// interface driver and its link, the output engine, the network output, and
// the control model (the desk's states and every control by name) that the
// window, the keys and the outside surfaces share.
// The program's start makes it before any window, attaches what follows the
// tick's frames, and keeps it until every window is gone.
#pragma once

#include <memory>

#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"
#include "core/ConsoleCore.h"
#include "output/DmxDriver.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"

struct ConsoleParts {
    // interfaceDriver: never null; the link drives it from the start.
    explicit ConsoleParts(std::unique_ptr<orv::DmxDriver> interfaceDriver)
        : driver(std::move(interfaceDriver)), usb(*driver), engine(core.image(), usb) {
        states.mirrorInto(engine.writer());
    }
    ConsoleParts(const ConsoleParts&) = delete;
    ConsoleParts& operator=(const ConsoleParts&) = delete;

    // The 3D view's feed and the network output follow every finished
    // frame; attached before the tick starts.
    void listenToFrames() {
        engine.setFrameListener(&core.stageFeed());
        engine.addFrameListener(&ola);
    }

    orv::ConsoleCore core;
    std::unique_ptr<orv::DmxDriver> driver;
    orv::UsbLink usb;
    orv::OlaOutput ola;        // before the engine: the tick, stopped first, may still be sending to it
    orv::OutputEngine engine;  // its end stops the tick, before the link and the driver go
    // After the engine: the states mirror into its controls, and go first.
    ControlStates states;
    orv::ControlRegistry controls;
};
