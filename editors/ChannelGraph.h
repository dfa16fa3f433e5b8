// The channel graph editor's arithmetic: which scene and level a point of
// the 512 × 256 chart stands for, and the arrow, pen and line edits of one
// channel's levels across scenes.
#pragma once

#include "editors/GraphZoom.h"
#include "show/ShowImage.h"

namespace orv {

struct GraphView {
    GraphZoom zoom = graphZoomAt(0);  // factor a (column half-width, number of views), scenes b per view
    int view = 0;                     // p: the view shows scenes p·b .. p·b + b − 1
    int firstScene() const { return view * zoom.scenes; }
    int lastScene() const { return firstScene() + zoom.scenes - 1; }
};

// The scene under chart column x, kept within the view: a drag beyond the
// chart's sides stays on the view's first or last scene.
int graphScene(const GraphView& v, int x);
// The level of chart row y (clamped to 0..255): 255 at the top.
int graphLevel(int y);
// Ceil(L / 2.55), 0..100, in whole numbers.
int graphPercent(int level);

std::uint8_t channelLevel(const ShowImage& image, int channel, int scene);
void setChannelLevel(ShowImage& image, int channel, int scene, int level);
// The pen: scenes s..254 take the level.
void penFill(ShowImage& image, int channel, int scene, int level);
// The line tool's ramp from the selected scene to scene s, whose level is
// already set; the truncated step leaves the far end short.
void lineRamp(ShowImage& image, int channel, int selected, int scene);

}  // namespace orv
