// The controls of an unattended show, for the surfaces --play serves (the
// web remote, OSC, MIDI): the same names, aliases and ranges as the desk's,
// holding their own values (there is no desk), each change stored into the
// output's atomics at once. blackout, macro, picture/1..16, play, stop,
// scene/next, scene/previous and channel/1..255 (the current scene's
// levels; a playing show's scenes are not edited, as on the desk).
//
// Thread: the player's main thread, as the registry's.
#pragma once

#include <array>
#include <cstdint>

namespace orv {
class ControlRegistry;
class FaderBank;
class OutputEngine;
class ShowImage;

// faders: the player's strips (the same bank as the desk's page holds),
// which must outlive the registry's controls.
void registerPlayerControls(ControlRegistry& registry, OutputEngine& engine, ShowImage& image, FaderBank& faders);

// After a beat moved the playing show's scene, every surface hears the
// scene and the levels of the page's channels that moved with it, as the
// desk's refresh tells them: the held values follow the scene.
class PlayerSceneFollower {
public:
    PlayerSceneFollower(ControlRegistry& registry, const ShowImage& image, const FaderBank& faders);
    void look();

private:
    ControlRegistry& registry_;
    const ShowImage& image_;
    const FaderBank& faders_;
    int scene_ = -1;
    std::array<int, 256> told_{};
};
}  // namespace orv
