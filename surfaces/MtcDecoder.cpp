/*
 * Turns timecode messages into a running position counted in quarter frames, and builds the data
 * bytes for the way out. take sorts a message by its length and fixed bytes: a quarter frame goes
 * to quarter, which gathers nibbles until a full cycle yields a time, while a full frame gives its
 * time directly and drops the lock. Once locked, each quarter frame in sequence moves the count by
 * one, and at turns the count into a position.
 */
#include "surfaces/MtcDecoder.h"

namespace orv {

namespace {

TimecodeRate rateOfBits(int bits) {
    switch (bits & 3) {
        case 0: return TimecodeRate::Fps24;
        case 1: return TimecodeRate::Fps25;
        case 2: return TimecodeRate::Fps2997Drop;
        default: return TimecodeRate::Fps30;
    }
}

// The bit fields can hold more than a time allows, such as 63 seconds, so the ranges are checked
// before frameNumber sees them; frame 25 at 25 fps is refused.
std::optional<std::int64_t> frameOf(int hours, int minutes, int seconds, int frames, TimecodeRate rate) {
    if (hours > 23 || minutes > 59 || seconds > 59 || frames >= nominalFps(rate)) return std::nullopt;
    return frameNumber(Timecode{hours, minutes, seconds, frames}, rate);
}

TimecodePosition at(std::int64_t quarters, TimecodeRate rate, std::chrono::steady_clock::time_point when, bool forward) {
    TimecodePosition p;
    p.rate = rate;
    p.code = timeOf(quarters / 4, rate) + frameLength(rate) * (quarters % 4) / 4;
    p.at = when;
    p.forward = forward;
    return p;
}

}  // namespace

std::uint8_t mtcQuarterFrame(const Timecode& t, TimecodeRate rate, int piece) {
    const int bits = rate == TimecodeRate::Fps24 ? 0 : rate == TimecodeRate::Fps25 ? 1 : rate == TimecodeRate::Fps2997Drop ? 2 : 3;
    // Piece 7 shares its nibble between the rate and the top bit of the hours: 10 hours at 25 fps
    // give 0 | (1 << 1) = 2, so the byte is 0x72.
    const int v[8] = {t.frames & 15, t.frames >> 4, t.seconds & 15, t.seconds >> 4,
                      t.minutes & 15, t.minutes >> 4, t.hours & 15, (t.hours >> 4) | (bits << 1)};
    return static_cast<std::uint8_t>(((piece & 7) << 4) | v[piece & 7]);
}

std::optional<TimecodePosition> MtcDecoder::take(std::span<const std::uint8_t> m, Clock::time_point when) {
    if (m.size() == 2 && m[0] == 0xF1 && m[1] < 0x80) return quarter(m[1] >> 4, m[1] & 0x0F, when);
    // Full frame: F0 7F <device> 01 01 hh mm ss ff F7.
    if (m.size() == 10 && m[0] == 0xF0 && m[1] == 0x7F && m[3] == 0x01 && m[4] == 0x01 && m[9] == 0xF7) {
        // The hours byte carries the rate above its five hour bits: 0x2A is rate 1 (25 fps) and
        // hour 10.
        const TimecodeRate rate = rateOfBits(m[5] >> 5);
        const auto frame = frameOf(m[5] & 0x1F, m[6], m[7], m[8], rate);
        // Leaves before any field changes, so a full frame with an impossible time does not
        // disturb a running lock.
        if (!frame) return std::nullopt;
        rate_ = rate;
        locked_ = false;  // the quarter frames that follow lock anew
        seen_ = 0;
        last_ = -1;
        TimecodePosition p = at(*frame * 4, rate, when, true);
        p.jumped = true;
        return p;
    }
    return std::nullopt;
}

std::optional<TimecodePosition> MtcDecoder::quarter(int piece, int nibble, Clock::time_point when) {
    const bool next = last_ >= 0 && piece == (last_ + 1) % 8;
    const bool previous = last_ >= 0 && piece == (last_ + 7) % 8;
    if (!next && !previous) {
        seen_ = 0;
        locked_ = false;
    } else if (forward_ != next) {  // the direction turned: a new cycle
        seen_ = 0;
        locked_ = false;
    }
    // After a gap or at the start this is only a guess; if the next piece shows the other
    // direction, the cycle is begun again.
    forward_ = last_ < 0 ? piece == 0 : next;
    last_ = piece;
    nibbles_[piece] = static_cast<std::uint8_t>(nibble);
    seen_ |= static_cast<std::uint8_t>(1u << piece);
    if (locked_) quarters_ += forward_ ? 1 : -1;
    // Waiting for the last piece of the direction keeps the nibbles to one pass. Joining forwards
    // at piece 4, seen_ is full at the next piece 3, but the time is read only at the 7 after it,
    // when all eight are new.
    const bool complete = seen_ == 0xFF && (forward_ ? piece == 7 : piece == 0);
    if (complete) {
        seen_ = 0;
        const TimecodeRate rate = rateOfBits(nibbles_[7] >> 1);
        const auto frame = frameOf(((nibbles_[7] & 1) << 4) | nibbles_[6], ((nibbles_[5] & 3) << 4) | nibbles_[4],
                                   ((nibbles_[3] & 3) << 4) | nibbles_[2], ((nibbles_[1] & 1) << 4) | nibbles_[0], rate);
        if (!frame) {
            locked_ = false;
            return std::nullopt;
        }
        // Forwards, the eighth quarter frame stands 1¾ frames past the time;
        // backwards, the last one (piece 0) stands a quarter past it.
        const std::int64_t now = *frame * 4 + (forward_ ? 7 : 1);
        // A steady code already agrees here: frame 100 locks at 407, eight steps make 415, and the
        // next time, frame 102, gives 102 * 4 + 7 = 415. Anything else takes the new count.
        if (!locked_ || rate != rate_ || now != quarters_) {
            locked_ = true;
            quarters_ = now;
            rate_ = rate;
        }
    }
    if (!locked_) return std::nullopt;
    return at(quarters_, rate_, when, forward_);
}

}  // namespace orv
