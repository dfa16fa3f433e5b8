// A set of measurements as every bench prints them: sorted once, the value
// at rank p·n (p50, p90, p99) and the extremes. Not for an empty set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class Percentiles {
public:
    explicit Percentiles(std::vector<double> values) : sorted_(std::move(values)) {
        std::sort(sorted_.begin(), sorted_.end());
    }
    double at(double p) const {
        return sorted_[std::min(sorted_.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted_.size())))];
    }
    double max() const { return sorted_.back(); }
    double min() const { return sorted_.front(); }
    std::size_t size() const { return sorted_.size(); }

private:
    std::vector<double> sorted_;
};
