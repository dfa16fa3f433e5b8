/*
 * Converts timecode between its text, its fields, a running frame number and real time, all as
 * pure functions that are told the rate. Text goes through parseTimecode to checked fields,
 * frameNumber counts them from 00:00:00:00, and timeOf turns that count into nanoseconds;
 * fromFrameNumber goes back from a count to fields. Drop-frame skips labels, not frames, so the
 * count is corrected on the way in and the labels on the way out.
 */
#include "show/Timecode.h"

#include <charconv>
#include <cstdio>

namespace orv {

std::string_view timecodeRateName(TimecodeRate rate) {
    switch (rate) {
        case TimecodeRate::Fps24: return "24";
        case TimecodeRate::Fps25: return "25";
        case TimecodeRate::Fps2997Drop: return "29.97df";
        case TimecodeRate::Fps30: return "30";
    }
    return "25";
}

std::optional<TimecodeRate> timecodeRateOf(std::string_view name) {
    for (const TimecodeRate r : {TimecodeRate::Fps24, TimecodeRate::Fps25, TimecodeRate::Fps2997Drop, TimecodeRate::Fps30})
        if (timecodeRateName(r) == name) return r;
    return std::nullopt;
}

// Labels in a second, not the true speed: drop-frame counts to 30 just as Fps30 does, and its
// slower pace shows only in timeOf and frameLength.
int nominalFps(TimecodeRate rate) {
    switch (rate) {
        case TimecodeRate::Fps24: return 24;
        case TimecodeRate::Fps25: return 25;
        case TimecodeRate::Fps2997Drop:
        case TimecodeRate::Fps30: return 30;
    }
    return 25;
}

namespace {
// Drop-frame: frames 0 and 1 of every minute are skipped, except each tenth minute.
bool dropped(const Timecode& t) { return t.seconds == 0 && t.frames < 2 && t.minutes % 10 != 0; }
}  // namespace

std::optional<Timecode> parseTimecode(std::string_view text, TimecodeRate rate) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || (text[8] != ':' && text[8] != ';')) return std::nullopt;
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string_view two = text.substr(static_cast<std::size_t>(i * 3), 2);
        // Both characters are checked first because from_chars alone would take a minus sign, as
        // in "-1".
        if (two[0] < '0' || two[0] > '9' || two[1] < '0' || two[1] > '9') return std::nullopt;
        std::from_chars(two.data(), two.data() + 2, v[i]);
    }
    const Timecode t{v[0], v[1], v[2], v[3]};
    if (t.hours > 23 || t.minutes > 59 || t.seconds > 59 || t.frames >= nominalFps(rate)) return std::nullopt;
    if (rate == TimecodeRate::Fps2997Drop && dropped(t)) return std::nullopt;
    return t;
}

std::string timecodeText(const Timecode& t) {
    char buf[16];
    // The remainders hold each field to two digits, three with a minus sign, so the text and its
    // terminator fit in 16 bytes.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%02d", t.hours % 100, t.minutes % 100, t.seconds % 100, t.frames % 100);
    return buf;
}

std::int64_t frameNumber(const Timecode& t, TimecodeRate rate) {
    const int fps = nominalFps(rate);
    const std::int64_t minutes = std::int64_t{t.hours} * 60 + t.minutes;
    std::int64_t n = (minutes * 60 + t.seconds) * fps + t.frames;
    // Two labels are missing from every minute but each tenth: 00:01:00;02 is 1802 - 2 * (1 - 0) =
    // 1800, the frame right after 00:00:59;29 at 1799.
    if (rate == TimecodeRate::Fps2997Drop) n -= 2 * (minutes - minutes / 10);
    return n;
}

Timecode fromFrameNumber(std::int64_t frame, TimecodeRate rate) {
    const int fps = nominalFps(rate);
    if (frame < 0) frame = 0;
    if (rate == TimecodeRate::Fps2997Drop) {
        // 17982 frames in ten minutes: the first minute of each ten keeps all 1800, the others 1798.
        const std::int64_t tens = frame / 17982, rest = frame % 17982;
        // Adds the skipped labels back so the plain division below works. Frame 1800 has tens 0
        // and rest 1800, gains 2 * (1798 / 1798) = 2, and 1802 splits into 00:01:00;02.
        frame += 18 * tens + (rest > 1 ? 2 * ((rest - 2) / 1798) : 0);
    }
    Timecode t;
    t.frames = static_cast<int>(frame % fps);
    const std::int64_t seconds = frame / fps;
    t.seconds = static_cast<int>(seconds % 60);
    t.minutes = static_cast<int>((seconds / 60) % 60);
    // Counts past a day wrap to 00 hours.
    t.hours = static_cast<int>((seconds / 3600) % 24);
    return t;
}

std::chrono::nanoseconds frameLength(TimecodeRate rate) {
    switch (rate) {
        case TimecodeRate::Fps24: return std::chrono::nanoseconds(1'000'000'000 / 24);
        case TimecodeRate::Fps25: return std::chrono::nanoseconds(40'000'000);
        case TimecodeRate::Fps2997Drop: return std::chrono::nanoseconds(1'001'000'000 / 30);
        case TimecodeRate::Fps30: return std::chrono::nanoseconds(1'000'000'000 / 30);
    }
    return std::chrono::nanoseconds(40'000'000);
}

// Multiplies before dividing, so rounding does not build up over a show: frame 24 at Fps24 is
// exactly one second, while 24 times frameLength is 999,999,984 ns.
std::chrono::nanoseconds timeOf(std::int64_t frame, TimecodeRate rate) {
    switch (rate) {
        case TimecodeRate::Fps24: return std::chrono::nanoseconds(frame * 1'000'000'000 / 24);
        case TimecodeRate::Fps25: return std::chrono::nanoseconds(frame * 40'000'000);
        case TimecodeRate::Fps2997Drop: return std::chrono::nanoseconds(frame * 1'001'000'000 / 30);
        case TimecodeRate::Fps30: return std::chrono::nanoseconds(frame * 1'000'000'000 / 30);
    }
    return {};
}

}  // namespace orv
