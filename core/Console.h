// The console below every window: the show's core, the interface driver and
// its link, the output engine, the network output, and the control model
// every surface drives by name. The program's start makes it once, for the
// window or for --play, attaches what follows the tick's frames, and keeps
// it until every window and surface is gone.
//
// Thread: made and ended on the program's main thread; the engine runs the
// output thread (see OutputEngine), everything else is the main thread's.
#pragma once

#include <memory>

#include "controls/ControlRegistry.h"
#include "core/ConsoleCore.h"
#include "output/DmxDriver.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"

namespace orv {

struct Console {
    // interfaceDriver: never null; the link drives it from the start.
    // own: the origin of changes told outside any set (the desk's, the player's).
    explicit Console(std::unique_ptr<DmxDriver> interfaceDriver, ChangeOrigin own = ChangeOrigin::Desk)
        : driver(std::move(interfaceDriver)), usb(*driver), engine(core.image(), usb), controls(own) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The 3D view's feed and the network output follow every finished
    // frame; attached before the tick starts.
    void listenToFrames() {
        engine.setFrameListener(&core.stageFeed());
        engine.addFrameListener(&ola);
    }

    ConsoleCore core;
    std::unique_ptr<DmxDriver> driver;
    UsbLink usb;
    OlaOutput ola;        // before the engine: the tick, stopped first, may still be sending to it
    OutputEngine engine;  // its end stops the tick, before the link and the driver go
    ControlRegistry controls;
};

}  // namespace orv
