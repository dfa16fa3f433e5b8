/*
 * Follows a MIDI clock by numbering its pulses and keeping the latest ones, with their times, in a
 * ring. While the clock runs, a median line through the ring is fitted at regular pulse numbers to
 * refresh the grid and tempo. Pulses are still counted and timed after a Stop, but no grid is
 * published then.
 */
#include "surfaces/MidiClockFollower.h"

#include "surfaces/LineFit.h"

#include <cmath>

namespace orv {

MidiClockFollower::Heard MidiClockFollower::hear(std::uint8_t status, Clock::time_point t) {
    switch (status) {
        case MidiStart:
            // The next pulse raises this to 0, so it falls on beat 0.
            pulse_ = -1;
            running_ = true;
            clearFit();
            return Heard::Nothing;
        case MidiContinue:
            // Unlike Start, this keeps the pulse count and the fitted points.
            running_ = true;
            return Heard::Nothing;
        case MidiStop:
            running_ = false;
            return Heard::Stopped;
        case MidiClockPulse:
            break;
        default:
            return Heard::Nothing;
    }
    ++pulse_;
    // A gap of a second without pulses: the clock was away, the old line is void.
    if (count_ > 0 && t - times_[(head_ + Window - 1) % Window] > std::chrono::seconds(1)) clearFit();
    times_[head_] = t;
    numbers_[head_] = pulse_;
    head_ = (head_ + 1) % Window;
    if (count_ < Window) ++count_;
    if (!running_ || count_ < PublishEvery || pulse_ % PublishEvery != 0) return Heard::Nothing;
    return fit() ? Heard::Grid : Heard::Nothing;
}

bool MidiClockFollower::fit() {
    // Time on pulse number, from the oldest pulse kept.
    const int oldest = (head_ + Window - count_) % Window;
    const Clock::time_point t0 = times_[oldest];
    const std::int64_t p0 = numbers_[oldest];
    MedianLine<Window> fit;
    for (int k = 0; k < count_; ++k) {
        const int i = (oldest + k) % Window;
        fit.add(static_cast<double>(numbers_[i] - p0), static_cast<double>((times_[i] - t0).count()));
    }
    const auto line = fit.risingLine();
    if (!line) return false;
    const double slope = line->slope;  // ns a pulse
    // Rounds down to the beat under way: at 24 pulses a beat, pulse 50 gives beat 2, on pulse 48.
    const std::int64_t beat = pulse_ / MidiPulsesPerBeat;
    // Negative if that beat began before the oldest pulse kept; the line is then extended
    // backwards.
    const double beatX = static_cast<double>(beat * MidiPulsesPerBeat - p0);
    grid_.period = std::chrono::nanoseconds(std::llround(slope * MidiPulsesPerBeat));
    grid_.anchor = t0 + std::chrono::nanoseconds(std::llround(line->at(beatX)));
    grid_.anchorBeat = beat;
    bpm_ = 60e9 / (slope * MidiPulsesPerBeat);
    return true;
}

}  // namespace orv
