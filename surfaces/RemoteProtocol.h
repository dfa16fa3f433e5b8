// What a browser remote may send: one short line of text a message,
//   "set <control> <value>"   set a control (a command runs),
//   "hold <control> <0|1>"    press or release a pad held under a finger.
// Anything else, longer than MaxRemoteMessage or with a name that is not a
// plain objectName, is refused before it reaches a control.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::size_t MaxRemoteMessage = 4096;
inline constexpr std::size_t MaxControlName = 64;

struct RemoteCommand {
    enum class Kind { Set, Hold };
    Kind kind = Kind::Set;
    std::string control;
    int value = 0;
};

std::optional<RemoteCommand> parseRemoteCommand(std::string_view message);

// Letters, digits, '_' and '/' between words (a name by meaning such as
// "channel/7"), 1..MaxControlName long.
bool isControlName(std::string_view name);

}  // namespace orv
