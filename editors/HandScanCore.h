// The hand-scan window's arithmetic: the field position as hand X/Y levels,
// and their write into every selected pair of the current scene.
#pragma once

#include <cstdint>

#include "show/ShowImage.h"

namespace orv {

struct HandScanOptions {
    bool invertX = false;
    bool invertY = false;
    bool swap = false;
};

struct HandLevels {
    int x = 0;
    int y = 0;
};

// The field position (0..255 each, y downwards) as hand levels.
HandLevels handLevels(int mx, int my, const HandScanOptions& o);

// The pair walk: every selected channel c is an X channel and c + 1 its Y.
// A selected partner loses its mark before the walk reaches it, so two
// adjacent selected channels are one pair. Unless `write` is false (the
// show plays) X and Y go into scene `scene`; a pair on channel 255 has no Y
// channel in the scene and gets X alone. Returns whether a mark was cleared.
bool writeHandPairs(ShowImage& image, std::uint8_t scene, HandLevels levels, bool write);

}  // namespace orv
