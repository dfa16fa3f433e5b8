// Tap tempo: the beat and its phase from the operator's last taps. Three
// taps at least give a beat; up to eight are fitted with a straight line
// (so one tap a little early or late moves the beat little); a pause of two
// seconds starts a new count, whose first tap is the bar's downbeat.
//
// Thread: one owner (the window thread or the player's); no locks inside.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

#include "output/BeatClock.h"

namespace orv {

class TapTempo {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t MaxTaps = 8;
    static constexpr std::size_t MinTaps = 3;
    static constexpr auto ResetAfter = std::chrono::seconds(2);

    // A tap at `t`; the grid once enough taps are in.
    std::optional<MusicGrid> tap(Clock::time_point t);
    // Beats a minute of the last grid, 0 before one.
    double bpm() const { return bpm_; }
    std::size_t taps() const { return count_; }

private:
    std::array<Clock::time_point, MaxTaps> taps_{};  // the last taps, oldest first
    std::size_t count_ = 0;      // taps in the array
    std::int64_t tapNumber_ = 0; // of the newest tap since the count began
    double bpm_ = 0;
};

}  // namespace orv
