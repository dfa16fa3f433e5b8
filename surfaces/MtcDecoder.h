// MIDI Time Code in: quarter-frame messages (F1 0nnndddd) and full-frame
// SysEx (F0 7F <device> 01 01 hh mm ss ff F7). Eight quarter frames, two
// frames of timecode, carry one whole time; that time is the frame the
// first of them belongs to, so when the eighth arrives the code stands
// 1¾ frames past it, and each quarter frame after moves it a quarter
// further (backwards when they come in reverse order). A full frame is a
// relocation: the code stands there at once, and quarter frames lock anew.
//
// Thread: the MIDI thread's, or any one thread; plain arithmetic.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "show/Timecode.h"

namespace orv {

// The data byte of quarter frame `piece` (0..7) of the eight that carry `t`
// at `rate` (the status byte is F1).
std::uint8_t mtcQuarterFrame(const Timecode& t, TimecodeRate rate, int piece);

class MtcDecoder {
public:
    using Clock = std::chrono::steady_clock;
    // One message as the port gives it; a position once the code is known.
    std::optional<TimecodePosition> take(std::span<const std::uint8_t> message, Clock::time_point at);

private:
    std::optional<TimecodePosition> quarter(int piece, int nibble, Clock::time_point at);

    std::uint8_t nibbles_[8] = {};
    std::uint8_t seen_ = 0;  // pieces of this cycle received
    int last_ = -1;          // the last piece's number
    bool forward_ = true;
    bool locked_ = false;
    std::int64_t quarters_ = 0;  // the code in quarter frames, once locked
    TimecodeRate rate_ = TimecodeRate::Fps25;
};

}  // namespace orv
