// A straight line fitted by least squares through points (x, y): the
// followers of taps, of a MIDI clock and of the sound's beats each fit beat
// times against beat numbers, so one early or late beat moves the tempo
// little. x and y should be measured from a nearby origin (the oldest
// point), so that the sums keep their precision.
//
// Thread: one owner; plain arithmetic.
#pragma once

#include <optional>

namespace orv {

class LineFit {
public:
    void add(double x, double y) {
        ++n_;
        sx_ += x;
        sy_ += y;
        sxx_ += x * x;
        sxy_ += x * y;
    }
    struct Line {
        double slope = 0;
        double intercept = 0;
        double at(double x) const { return intercept + slope * x; }
    };
    // None with fewer than two distinct x, or a line that does not rise.
    std::optional<Line> risingLine() const {
        const double d = n_ * sxx_ - sx_ * sx_;
        if (n_ < 2 || !(d > 0)) return std::nullopt;
        const double slope = (n_ * sxy_ - sx_ * sy_) / d;
        if (!(slope > 0)) return std::nullopt;
        return Line{slope, (sy_ - slope * sx_) / n_};
    }

private:
    double n_ = 0, sx_ = 0, sy_ = 0, sxx_ = 0, sxy_ = 0;
};

}  // namespace orv
