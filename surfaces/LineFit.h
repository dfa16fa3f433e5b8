// A straight line fitted by least squares through points (x, y): the
// followers of taps and of the sound's beats fit beat times against beat
// numbers, so one early or late beat moves the tempo little. x and y should be measured from a nearby origin (the oldest
// point), so that the sums keep their precision.
//
// Thread: one owner; plain arithmetic.
#pragma once

#include <algorithm>
#include <array>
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

// A line through up to Capacity points that a few far-off points do not
// tilt: its slope is the median of the slopes between every two points and
// its offset the median of the points' offsets from that slope (Theil and
// Sen). Points held up together and let go in a burst, as a busy machine
// delivers a clock's pulses, lie far above the line; least squares would
// lean towards them, the medians do not while they are fewer than about a
// quarter. No allocation: the pair slopes have room of their own.
template <int Capacity>
class MedianLine {
public:
    void add(double x, double y) {
        if (n_ == Capacity) return;
        x_[static_cast<std::size_t>(n_)] = x;
        y_[static_cast<std::size_t>(n_)] = y;
        ++n_;
    }
    // None with fewer than two distinct x, or a line that does not rise.
    std::optional<LineFit::Line> risingLine() {
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i)
            for (std::size_t j = i + 1; j < static_cast<std::size_t>(n_); ++j)
                if (x_[j] != x_[i]) scratch_[pairs++] = (y_[j] - y_[i]) / (x_[j] - x_[i]);
        if (pairs == 0) return std::nullopt;
        const double slope = median(pairs);
        if (!(slope > 0)) return std::nullopt;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) scratch_[i] = y_[i] - slope * x_[i];
        return LineFit::Line{slope, median(static_cast<std::size_t>(n_))};
    }

private:
    double median(std::size_t n) {
        const auto mid = scratch_.begin() + static_cast<std::ptrdiff_t>(n / 2);
        std::nth_element(scratch_.begin(), mid, scratch_.begin() + static_cast<std::ptrdiff_t>(n));
        if (n % 2 != 0) return *mid;
        const double below = *std::max_element(scratch_.begin(), mid);
        return (below + *mid) / 2;
    }
    int n_ = 0;
    std::array<double, Capacity> x_{}, y_{};
    std::array<double, Capacity*(Capacity - 1) / 2> scratch_{};
};

}  // namespace orv
