// The show reset: a fresh two-scene show that keeps the channel names and the
// automaton settings of the show before it.
#pragma once

#include "show/ShowImage.h"

namespace orv {

// The reset's steps outside the image, called in their place in the sequence.
// The main window fills them in; each defaults to nothing.
class ShowResetHooks {
public:
    virtual ~ShowResetHooks() = default;
    virtual void clearSceneBuffer() {}
    virtual void clearOutputFrame() {}
    virtual void forgetUndoAndFileName() {}
    virtual void showUntitledCaption() {}
    virtual void resetPagesAndSelection() {}
    virtual void stopPlaying() {}
    virtual void applyTempo() {}  // Temp is already 44 when this runs
    virtual void resetGraphZoom() {}
};

inline constexpr std::uint8_t ResetTemp = 44;
inline constexpr std::uint8_t ResetColorRed = 190;
inline constexpr std::uint8_t ResetColorGreen = 197;
inline constexpr std::uint8_t ResetColorBlue = 190;

void ClearAll(ShowImage& image, ShowResetHooks& hooks);

}  // namespace orv
