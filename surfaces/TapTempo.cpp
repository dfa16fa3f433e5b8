/*
 * Fits a line through the last taps' times and reads the beat off it: the slope is the period, and
 * the line's value at the newest tap is the anchor.
 */
#include "surfaces/TapTempo.h"

#include "surfaces/LineFit.h"

#include <cmath>

namespace orv {

std::optional<MusicGrid> TapTempo::tap(Clock::time_point t) {
    if (count_ > 0 && t - taps_[count_ - 1] > ResetAfter) count_ = 0;  // a new count
    if (count_ == 0) tapNumber_ = -1;
    ++tapNumber_;
    if (count_ == MaxTaps) {
        // tapNumber_ runs on past the shift, so the ninth tap is beat 8, a downbeat again.
        for (std::size_t i = 1; i < MaxTaps; ++i) taps_[i - 1] = taps_[i];
        --count_;
    }
    taps_[count_++] = t;
    if (count_ < MinTaps) return std::nullopt;

    // Tap time on tap number, in ns from the oldest tap.
    LineFit fit;
    for (std::size_t i = 0; i < count_; ++i)
        fit.add(static_cast<double>(i), static_cast<double>((taps_[i] - taps_[0]).count()));
    const auto line = fit.risingLine();
    if (!line) return std::nullopt;
    const double slope = line->slope;
    MusicGrid grid;
    grid.period = std::chrono::nanoseconds(std::llround(slope));
    // Taps at 0, 510 and 1000 ms give a period of 500 ms (120 BPM) and put beat 2 at about 1003
    // ms, not at the tap itself.
    grid.anchor = taps_[0] + std::chrono::nanoseconds(std::llround(line->at(static_cast<double>(count_ - 1))));
    grid.anchorBeat = tapNumber_;
    bpm_ = 60e9 / slope;
    return grid;
}

}  // namespace orv
