#include "surfaces/TapTempo.h"

#include <cmath>

namespace orv {

std::optional<MusicGrid> TapTempo::tap(Clock::time_point t) {
    if (count_ > 0 && t - taps_[count_ - 1] > ResetAfter) {
        count_ = 0;
        tapNumber_ = -1;
    }
    if (count_ == 0) tapNumber_ = -1;
    ++tapNumber_;
    if (count_ == MaxTaps) {
        for (std::size_t i = 1; i < MaxTaps; ++i) taps_[i - 1] = taps_[i];
        --count_;
    }
    taps_[count_++] = t;
    if (count_ < MinTaps) return std::nullopt;

    // Least squares of tap time on tap index, in ns from the oldest tap.
    const double n = static_cast<double>(count_);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const double x = static_cast<double>(i);
        const double y = static_cast<double>((taps_[i] - taps_[0]).count());
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    if (!(slope > 0)) return std::nullopt;
    const double intercept = (sy - slope * sx) / n;
    MusicGrid grid;
    grid.period = std::chrono::nanoseconds(std::llround(slope));
    grid.anchor = taps_[0] + std::chrono::nanoseconds(std::llround(intercept + slope * (n - 1)));
    grid.anchorBeat = tapNumber_;
    bpm_ = 60e9 / slope;
    return grid;
}

}  // namespace orv
