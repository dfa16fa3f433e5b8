// What an outside surface (OSC, MIDI) asks of the desk once its message is
// understood: set a registry control, or set a channel's level by number.
#pragma once

#include <string>

namespace orv {

struct SurfaceAction {
    enum class Kind { Control, Channel };
    Kind kind = Kind::Control;
    std::string control;  // Control: the objectName
    int channel = 0;      // Channel: 1..255
    int value = 0;        // in the control's range; a channel's level 0..255
    bool held = false;    // a switch that follows a key: down while the key is held
    bool operator==(const SurfaceAction&) const = default;
};

}  // namespace orv
