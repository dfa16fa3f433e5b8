#include "surfaces/OscDecode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "surfaces/RemoteProtocol.h"

namespace orv {

namespace {

// The argument in the control's range: a whole number is the control's own
// value; a fader's 0..1 and a toggle's true/false run as the control's "up".
std::optional<int> inRange(const OscValue& a, const ControlInfo& control) {
    if (a.type == 'T' || a.type == 'F') return fromParameter(control, a.type == 'T' ? 1.0 : 0.0);
    if (a.type != 'i' && a.type != 'h' && a.type != 'f' && a.type != 'd') return std::nullopt;
    // Must come before the clamp: a NaN passes through std::clamp unchanged, and casting it to int
    // is undefined.
    if (!std::isfinite(a.number)) return std::nullopt;
    if (a.type == 'f' || a.type == 'd') return fromParameter(control, a.number);
    // Clamped while still a double, so a 64-bit integer too big for int is cut before the cast:
    // 5000000000 sent to a channel gives 255.
    return static_cast<int>(std::clamp(a.number, double(control.minimum), double(control.maximum)));
}

}  // namespace

std::optional<SurfaceAction> decodeOsc(std::string_view path, const OscValue& argument, const ControlRegistry& registry) {
    if (!path.starts_with(OscPrefix)) return std::nullopt;
    SurfaceAction action;
    if (path.starts_with(OscChannelPrefix)) {
        const std::string_view number = path.substr(OscChannelPrefix.size());
        int channel = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), channel);
        // Only the number as it is written: "7", never "07" or "+7".
        if (number.empty() || number.front() == '0' || ec != std::errc{} || end != number.data() + number.size() ||
            channel < 1 || channel > 255)
            return std::nullopt;
        const auto level = inRange(argument, ControlInfo{{}, ControlKind::Value, 0, 255});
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
            const auto v = inRange(argument, ControlInfo{{}, ControlKind::Value, 0, 1});
            if (!v || *v == 0) return std::nullopt;
        }
        action.value = 1;
        return action;
    }
    const auto value = inRange(argument, *info);
    if (!value) return std::nullopt;
    action.value = *value;
    return action;
}

std::string oscAddress(std::string_view control) { return std::string(OscPrefix) + std::string(control); }

}  // namespace orv
