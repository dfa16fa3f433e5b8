// OSC addresses of the desk:
//   /orvantis/<objectName>   any registry control; an int, float or bool
//                            argument in the control's range (a float from
//                            0.0 to 1.0 is scaled to the range, as OSC
//                            controller apps send), none for a command;
//   /orvantis/channel/<n>    a channel's level, n = 1..255.
// Anything else (another address, a wrong type, two arguments, a NaN) is
// refused; values out of range are clamped.
#pragma once

#include <optional>
#include <string_view>

#include "controls/ControlRegistry.h"
#include "surfaces/SurfaceAction.h"

namespace orv {

inline constexpr std::string_view OscPrefix = "/orvantis/";
inline constexpr std::string_view OscChannelPrefix = "/orvantis/channel/";

// One OSC argument, as liblo hands it over: its type tag and value.
struct OscValue {
    char type = 0;  // 'i', 'h', 'f', 'd', 'T', 'F'; 0 for no argument
    double number = 0;
};

std::optional<SurfaceAction> decodeOsc(std::string_view path, const OscValue& argument, const ControlRegistry& registry);

// The address that carries a control's changes back to a surface.
std::string oscAddress(std::string_view control);

}  // namespace orv
