// SMPTE timecode as shows are cued on it: hours, minutes, seconds and
// frames at 24, 25, 29.97 (drop-frame) or 30 frames a second; written
// "HH:MM:SS:FF" (drop-frame "HH:MM:SS;FF" read as well), and counted as a
// frame number and as real time from 00:00:00:00.
//
// Thread: any; plain values.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

enum class TimecodeRate : std::uint8_t { Fps24, Fps25, Fps2997Drop, Fps30 };
// "24", "25", "29.97df", "30".
std::string_view timecodeRateName(TimecodeRate rate);
std::optional<TimecodeRate> timecodeRateOf(std::string_view name);
int nominalFps(TimecodeRate rate);  // 24, 25, 30, 30

struct Timecode {
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    bool operator==(const Timecode&) const = default;
};

// "01:00:02:12"; nullopt for anything else (a field out of range at the rate
// included, and drop-frame's missing frames).
std::optional<Timecode> parseTimecode(std::string_view text, TimecodeRate rate);
std::string timecodeText(const Timecode& t);

// Where a running code stands: its time at a moment of the steady clock.
struct TimecodePosition {
    std::chrono::nanoseconds code{};  // the code's time at `at`
    TimecodeRate rate = TimecodeRate::Fps25;
    std::chrono::steady_clock::time_point at{};
    bool jumped = false;  // a relocation (a full frame)
    bool forward = true;
};

// The frame's number from 00:00:00:00 (drop-frame counted as it drops).
std::int64_t frameNumber(const Timecode& t, TimecodeRate rate);
Timecode fromFrameNumber(std::int64_t frame, TimecodeRate rate);
// Real time from 00:00:00:00 to the start of that frame.
std::chrono::nanoseconds timeOf(std::int64_t frame, TimecodeRate rate);
std::chrono::nanoseconds frameLength(TimecodeRate rate);

}  // namespace orv
