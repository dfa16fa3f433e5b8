#include "surfaces/OscDecode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "surfaces/RemoteProtocol.h"

namespace orv {

namespace {

// The argument in [minimum, maximum]; a float scales from 0..1.
std::optional<int> inRange(const OscValue& a, int minimum, int maximum) {
    switch (a.type) {
        case 'T': return maximum;
        case 'F': return minimum;
        case 'i':
        case 'h':
            if (!std::isfinite(a.number)) return std::nullopt;
            return static_cast<int>(std::clamp(a.number, double(minimum), double(maximum)));
        case 'f':
        case 'd': {
            if (!std::isfinite(a.number)) return std::nullopt;
            const double share = std::clamp(a.number, 0.0, 1.0);
            return minimum + static_cast<int>(std::lround(share * (maximum - minimum)));
        }
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<SurfaceAction> decodeOsc(std::string_view path, const OscValue& argument, const ControlRegistry& registry) {
    if (!path.starts_with(OscPrefix)) return std::nullopt;
    SurfaceAction action;
    if (path.starts_with(OscChannelPrefix)) {
        const std::string_view number = path.substr(OscChannelPrefix.size());
        int channel = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), channel);
        if (number.empty() || ec != std::errc{} || end != number.data() + number.size() || channel < 1 || channel > 255)
            return std::nullopt;
        const auto level = inRange(argument, 0, 255);
        if (!level) return std::nullopt;
        action.kind = SurfaceAction::Kind::Channel;
        action.channel = channel;
        action.value = *level;
        return action;
    }
    const std::string_view name = path.substr(OscPrefix.size());
    if (!isControlName(name)) return std::nullopt;
    const ControlInfo* info = registry.find(name);
    if (!info) return std::nullopt;
    action.control = std::string(name);
    if (info->kind == ControlKind::Command) {
        // A button sends 1 when pressed and 0 when let go: only the press runs it.
        if (argument.type != 0) {
            const auto v = inRange(argument, 0, 1);
            if (!v || *v == 0) return std::nullopt;
        }
        action.value = 1;
        return action;
    }
    // A fader's 0..1 (and a toggle's true/false) run as the control's "up";
    // a whole number is the control's own value.
    if (argument.type == 'f' || argument.type == 'd') {
        if (!std::isfinite(argument.number)) return std::nullopt;
        action.value = fromParameter(*info, argument.number);
        return action;
    }
    if (argument.type == 'T' || argument.type == 'F') {
        action.value = fromParameter(*info, argument.type == 'T' ? 1.0 : 0.0);
        return action;
    }
    const auto value = inRange(argument, info->minimum, info->maximum);
    if (!value) return std::nullopt;
    action.value = *value;
    return action;
}

std::string oscAddress(std::string_view control) { return std::string(OscPrefix) + std::string(control); }

}  // namespace orv
