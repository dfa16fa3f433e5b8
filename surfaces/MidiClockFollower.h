// Follows a MIDI clock: 24 pulses a quarter note, Start, Continue, Stop.
// The tempo is a straight line fitted through the last two beats' pulses,
// so a pulse that arrives a millisecond early or late barely moves it, nor
// do a few pulses held up and let go in a burst by a busy machine; the next
// beat is predicted from the line rather than waited for. Start
// makes the next pulse the bar's downbeat (beat 0).
//
// Thread: one caller (the MIDI input's thread); the caller publishes what it
// returns.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "output/BeatClock.h"

namespace orv {

inline constexpr int MidiPulsesPerBeat = 24;
inline constexpr std::uint8_t MidiClockPulse = 0xF8, MidiStart = 0xFA, MidiContinue = 0xFB, MidiStop = 0xFC;

class MidiClockFollower {
public:
    using Clock = std::chrono::steady_clock;
    enum class Heard { Nothing, Grid, Stopped };

    // One real-time byte and when it came. Grid: grid() has news.
    Heard hear(std::uint8_t status, Clock::time_point t);
    const MusicGrid& grid() const { return grid_; }
    double bpm() const { return bpm_; }
    bool running() const { return running_; }

private:
    static constexpr int Window = 2 * MidiPulsesPerBeat;
    static constexpr int PublishEvery = 6;  // four times a beat
    void clearFit() { count_ = 0; }
    bool fit();

    std::array<Clock::time_point, Window> times_{};  // ring of the last pulses
    std::array<std::int64_t, Window> numbers_{};
    int count_ = 0, head_ = 0;
    std::int64_t pulse_ = -1;  // number of the last pulse since Start
    bool running_ = true;      // a clock heard without a Start runs
    MusicGrid grid_;
    double bpm_ = 0;
};

}  // namespace orv
