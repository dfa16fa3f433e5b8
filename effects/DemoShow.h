// A demonstration show and rig of our own making, written from the show
// layout: a PAR chase over 16 scenes with fades, a circle of a moving head
// across them, two running-light automata, three static pictures, named
// channels, and a rig of six heads and sixteen PAR cans for the 3D view.
// It is only ever offered; nothing opens or plays it by itself.
#pragma once

#include "show/ColorEdit.h"
#include "show/ShowImage.h"

namespace orv {

inline constexpr const char* DemoShowName = "Demo.orv";

void makeDemoShow(ShowImage& image);
// The rig: heads 1..6 hung high across the stage, PAR cans 19..34 on two
// front bars. Display colours as the defaults.
ColorEditData makeDemoRig();

}  // namespace orv
