// The controls of an unattended show, for the surfaces --play serves (the
// web remote, OSC, MIDI): the same names, aliases and ranges as the desk's,
// holding their own values (there is no desk), each change stored into the
// output's atomics at once. blackout, macro, picture/1..16, play, stop,
// scene/next, scene/previous and channel/1..255 (the current scene's
// levels; a playing show's scenes are not edited, as on the desk).
//
// Thread: the player's main thread, as the registry's.
#pragma once

namespace orv {
class ControlRegistry;
class OutputEngine;
class ShowImage;

void registerPlayerControls(ControlRegistry& registry, OutputEngine& engine, ShowImage& image);
}  // namespace orv
