/*
 * Applies one remote's commands to the registry and keeps the names it holds down, so that
 * releaseAll() can put just those back to 0.
 */
#include "surfaces/PadHolds.h"

namespace orv {

RemoteResult PadHolds::apply(const RemoteCommand& command) {
    const ControlInfo* info = registry_.find(command.control);
    if (!info) return RemoteResult::UnknownControl;
    if (command.kind == RemoteCommand::Kind::Set) {
        // A latch or a plain set: the pad is no longer held by this remote.
        held_.erase(command.control);
        registry_.set(command.control, command.value, origin_);
        return RemoteResult::Applied;
    }
    if (info->kind != ControlKind::Switch) return RemoteResult::NotASwitch;
    if (command.value) held_.insert(command.control);
    else held_.erase(command.control);
    registry_.set(command.control, command.value, origin_);
    return RemoteResult::Applied;
}

void PadHolds::releaseAll() {
    // The set is emptied before the registry is called, so a listener that looks at held() during
    // the release already finds nothing held.
    const std::set<std::string> held = std::move(held_);
    held_.clear();
    for (const std::string& name : held) registry_.set(name, 0, origin_);
}

}  // namespace orv
