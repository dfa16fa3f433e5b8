// The fader page's strips below any window: the page of channels they show
// (P + 1 .. P + 27) and each strip's level, and what moving one does: the
// level goes to the output (manual mode holds the selected strips there)
// and, while the show does not play, into the current scene. The page's
// bars show it; a surface moves it here, through no widget.
//
// Thread: the window's thread (it stores into the output through its one
// writer, and writes the show image).
#pragma once

#include <array>
#include <cstdint>

#include "output/OutputControls.h"

namespace orv {

class OutputWriter;
class ShowImage;

class FaderBank {
public:
    static constexpr int Strips = static_cast<int>(StripCount);
    static constexpr int MaxPage = 255 - Strips;

    FaderBank(ShowImage& image, OutputWriter& out) : image_(image), out_(out) {}

    int page() const { return page_; }
    void setPage(int page);
    int level(int strip) const { return levels_[static_cast<std::size_t>(strip)]; }
    bool shows(int channel) const { return channel - 1 - page_ >= 0 && channel - 1 - page_ < Strips; }
    int stripOf(int channel) const { return channel - 1 - page_; }

    // The operator's or a surface's move of a strip (0..26): false when it
    // changed nothing.
    bool move(int strip, int level, bool playing);
    // The strip shows its channel's level in the scene (a refresh): the
    // output holds it too, nothing is written.
    bool show(int strip, int level);
    // A channel's level, whatever page is shown: its strip's when the page
    // shows it, else the current scene's.
    int channelLevel(int channel) const;
    // A channel not on the page: into the current scene while stopped.
    bool setHiddenChannel(int channel, int level, bool playing);

private:
    ShowImage& image_;
    OutputWriter& out_;
    int page_ = 0;
    std::array<int, StripCount> levels_{};
};

}  // namespace orv
