/*
 * Rebuilds the image as an empty show, running the hooks between the byte writes in a fixed order.
 */
#include "show/ShowReset.h"

namespace orv {

void ClearAll(ShowImage& image, ShowResetHooks& hooks) {
    hooks.clearSceneBuffer();
    hooks.clearOutputFrame();
    // Rates at 256..511 go to 255; the next fill starts at 4608, so the names at 512..4607
    // survive.
    image.fill(RateOffset, NameOffset, 255);
    image.fill(PictureOffset, ImageSize, 0);  // pictures, selection, reserved block, scenes
    // Covers bytes 0..127 only, so the parameters from 131 up keep their values unless set below.
    image.writeSignature();
    hooks.forgetUndoAndFileName();
    hooks.showUntitledCaption();
    hooks.resetPagesAndSelection();
    image.set(param::ColorRed, ResetColorRed);
    image.set(param::ColorGreen, ResetColorGreen);
    image.set(param::ColorBlue, ResetColorBlue);
    image.set(param::ColorOn, 1);
    hooks.stopPlaying();
    image.set(param::Temp, ResetTemp);
    hooks.applyTempo();
    image.set(param::CurrentScene, 0);
    image.set(param::LastScene, 1);
    hooks.resetGraphZoom();
}

}  // namespace orv
