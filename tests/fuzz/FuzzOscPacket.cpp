// OSC packets as they come off the network: liblo's parser, the server's
// reading of the argument, then the desk's decoder. Any bytes give an action within the control's range, or nothing.
#include <lo/lo.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ControlRegistry.h"
#include "surfaces/OscDecode.h"
#include "surfaces/OscServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orv::ControlRegistry* registry = [] {
        auto* r = new orv::ControlRegistry;
        r->addSwitch("CheckBoxBlackOut", [] { return 0; }, [](int) {});
        r->addValue("ScrollBar1", 0, 255, [] { return 0; }, [](int) {});
        r->addValue("RadioGroupRate", 0, 2, [] { return 0; }, [](int) {});
        r->addCommand("SpeedButtonPlay", [] {});
        return r;
    }();
    std::vector<char> bytes(data, data + size);  // liblo may write while it parses
    int result = 0;
    lo_message message = lo_message_deserialise(bytes.data(), bytes.size(), &result);
    if (!message) return 0;
    // The path is the packet's first string: liblo has checked it is terminated.
    const std::string path(bytes.data());
    const char* types = lo_message_get_types(message);
    const int argc = lo_message_get_argc(message);
    lo_arg** argv = lo_message_get_argv(message);
    std::optional<orv::OscValue> value = argc == 0 ? std::optional<orv::OscValue>(orv::OscValue{}) : std::nullopt;
    if (argc == 1) value = orv::oscValue(types[0], argv[0]);
    const bool usable = value.has_value();
    if (usable) {
        if (const auto action = orv::decodeOsc(path, *value, *registry)) {
            if (action->kind == orv::SurfaceAction::Kind::Channel &&
                (action->channel < 1 || action->channel > 255 || action->value < 0 || action->value > 255))
                std::abort();
            if (action->kind == orv::SurfaceAction::Kind::Control) {
                const orv::ControlInfo* info = registry->find(action->control);
                if (!info || action->value < info->minimum || action->value > info->maximum) std::abort();
            }
        }
    }
    lo_message_free(message);
    return 0;
}
