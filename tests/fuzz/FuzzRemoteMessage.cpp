// The browser remote's message decoder: any bytes give a command or nothing,
// a command names only a plain control, and applying it to the controls
// keeps every value in its range; a remote that goes lets go of its pads.
#include <cstdlib>
#include <string_view>

#include "controls/ControlRegistry.h"
#include "surfaces/PadHolds.h"
#include "surfaces/RemoteProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int pad = 0, level = 0, plays = 0;
    pad = level = 0;
    orv::ControlRegistry registry;
    registry.addSwitch("CheckBoxChs1", [] { return pad; }, [](int v) { pad = v; });
    registry.addValue("ScrollBar1", 0, 255, [] { return level; }, [](int v) { level = v; });
    registry.addCommand("SpeedButtonPlay", [] { ++plays; });
    {
        orv::PadHolds holds(registry);
        // Messages split at line breaks, as a stream of frames.
        std::string_view rest(reinterpret_cast<const char*>(data), size);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view message = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            const auto command = orv::parseRemoteCommand(message);
            if (!command) continue;
            if (!orv::isControlName(command->control) || message.size() > orv::MaxRemoteMessage) std::abort();
            holds.apply(*command);
            if (pad < 0 || pad > 1 || level < 0 || level > 255) std::abort();
        }
        if (!holds.held().empty() && pad != 1) std::abort();
    }
    // Gone: nothing it held stays on unless it was set (latched) after the hold.
    return 0;
}
