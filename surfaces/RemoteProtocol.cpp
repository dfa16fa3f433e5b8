/*
 * Turns one message into a command or refuses it whole. parseRemoteCommand() splits off exactly
 * three words, then checks the name, the number and the verb before it fills in the result.
 */
#include "surfaces/RemoteProtocol.h"

#include <charconv>

namespace orv {

namespace {

// Splits off the next word (single spaces between words, none at the ends).
std::optional<std::string_view> nextWord(std::string_view& rest) {
    if (rest.empty()) return std::nullopt;
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    // Two spaces in a row leave an empty word here, so "set  a 1" is refused.
    if (word.empty()) return std::nullopt;
    return word;
}

std::optional<int> number(std::string_view text) {
    // Seven characters at most can't overflow an int. A leading '+' is refused by from_chars, and
    // "12a" by the check that the whole text was read.
    if (text.empty() || text.size() > 7) return std::nullopt;  // values are small: -999999..9999999
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

bool isControlName(std::string_view name) {
    if (name.empty() || name.size() > MaxControlName) return false;
    // '/' only between words ("channel/7", "picture/3"): never first, last or twice.
    if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string_view::npos) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/'))
            return false;
    return true;
}

std::optional<RemoteCommand> parseRemoteCommand(std::string_view message) {
    // A final space must be caught here: after three words nextWord() leaves the rest empty for
    // both "set a 1" and "set a 1 ".
    if (message.size() > MaxRemoteMessage || message.empty() || message.back() == ' ') return std::nullopt;
    std::string_view rest = message;
    const auto verb = nextWord(rest);
    const auto name = nextWord(rest);
    const auto valueText = nextWord(rest);
    // A rest that isn't empty means a fourth word.
    if (!verb || !name || !valueText || !rest.empty() || !isControlName(*name)) return std::nullopt;
    const auto value = number(*valueText);
    if (!value) return std::nullopt;
    RemoteCommand command;
    if (*verb == "set") {
        command.kind = RemoteCommand::Kind::Set;
    } else if (*verb == "hold") {
        // A hold is only a press or a release, while "set" takes whatever number() accepts.
        if (*value != 0 && *value != 1) return std::nullopt;
        command.kind = RemoteCommand::Kind::Hold;
    } else {
        return std::nullopt;
    }
    command.control = std::string(*name);
    command.value = *value;
    return command;
}

}  // namespace orv
