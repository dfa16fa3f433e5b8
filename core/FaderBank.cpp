/*
 * Keeps a level for each strip and passes changes to the output. A move goes through show, which
 * clamps and drops an unchanged level, and then into the current scene unless the show plays.
 * Channels off the page are read from and written to the image directly.
 */
#include "core/FaderBank.h"

#include <algorithm>

#include "output/OutputWriter.h"
#include "show/ShowImage.h"

namespace orv {

// The strips keep the old page's levels until the caller shows each one again.
void FaderBank::setPage(int page) {
    page_ = std::clamp(page, 0, MaxPage);
    out_.pageOffset(static_cast<std::uint8_t>(page_));
}

bool FaderBank::show(int strip, int level) {
    if (strip < 0 || strip >= Strips) return false;
    level = std::clamp(level, 0, 255);
    const auto k = static_cast<std::size_t>(strip);
    if (levels_[k] == level) return false;
    levels_[k] = level;
    out_.faderLevel(k, static_cast<std::uint8_t>(level));
    return true;
}

// With page_ at 27, strip 0 moved to 300 writes the clamped 255 to channel 28.
bool FaderBank::move(int strip, int level, bool playing) {
    if (!show(strip, level)) return false;
    // A playing show's scenes are not edited.
    if (!playing) image_.DataWrite(image_.currentScene(), static_cast<std::uint8_t>(page_ + strip + 1), levels_[static_cast<std::size_t>(strip)]);
    return true;
}

int FaderBank::channelLevel(int channel) const {
    if (channel < 1 || channel > 255) return 0;
    if (shows(channel)) return level(stripOf(channel));
    return image_.DataRead(image_.currentScene(), static_cast<std::uint8_t>(channel));
}

bool FaderBank::setHiddenChannel(int channel, int level, bool playing) {
    if (channel < 1 || channel > 255 || shows(channel) || playing) return false;
    level = std::clamp(level, 0, 255);
    if (image_.DataRead(image_.currentScene(), static_cast<std::uint8_t>(channel)) == level) return false;
    image_.DataWrite(image_.currentScene(), static_cast<std::uint8_t>(channel), level);
    return true;
}

}  // namespace orv
