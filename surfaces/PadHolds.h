// One remote's part in the controls: it applies what the remote sends to the
// registry and remembers the pads the remote holds down, so that they are
// let go when the remote goes away (a phone that lost its network must not
// leave a flash lit).
#pragma once

#include <set>
#include <string>

#include "controls/ControlRegistry.h"
#include "surfaces/RemoteProtocol.h"

namespace orv {

enum class RemoteResult {
    Applied,
    UnknownControl,
    NotASwitch,  // "hold" is for switches only
};

class PadHolds {
public:
    explicit PadHolds(ControlRegistry& registry, ChangeOrigin origin = ChangeOrigin::Remote)
        : registry_(registry), origin_(origin) {}
    PadHolds(const PadHolds&) = delete;
    PadHolds& operator=(const PadHolds&) = delete;
    // Lets go what is still held.
    ~PadHolds() { releaseAll(); }

    RemoteResult apply(const RemoteCommand& command);
    // Sets every held pad back to 0.
    void releaseAll();
    const std::set<std::string>& held() const { return held_; }

private:
    ControlRegistry& registry_;
    ChangeOrigin origin_;
    std::set<std::string> held_;
};

}  // namespace orv
