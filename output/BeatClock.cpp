#include "output/BeatClock.h"

#include <algorithm>

namespace orv {

namespace {
std::int64_t nsOf(BeatClock::Clock::time_point t) { return t.time_since_epoch().count(); }
BeatClock::Clock::time_point pointOf(std::int64_t ns) { return BeatClock::Clock::time_point(BeatClock::Clock::duration(ns)); }
}  // namespace

std::int64_t beatAt(const MusicGrid& grid, std::chrono::steady_clock::time_point t) {
    const std::int64_t period = grid.period.count();
    if (period <= 0) return 0;
    const std::int64_t since = (t - grid.anchor).count();
    // Division truncates toward zero, so a negative remainder takes one more off: with a period of
    // 500 and since = -200 the quotient is 0 and the beat is anchorBeat - 1.
    return grid.anchorBeat + since / period - (since % period < 0 ? 1 : 0);  // floor, before the anchor too
}

void BeatClock::publish(Mode mode, int intervalMs, std::int64_t fromNs, std::int64_t periodNs, std::int64_t anchorBeat,
                        int beatsPerStep, std::int64_t takenNs) {
    constexpr auto relaxed = std::memory_order_relaxed;
    std::lock_guard lock(writers_);
    sequence_.fetch_add(1, relaxed);  // odd: a write is under way
    // Keeps the stores below from showing before the odd count, so a reader that picks up a new
    // value finds the count changed at its second look.
    std::atomic_thread_fence(std::memory_order_release);
    mode_.store(mode, relaxed);
    interval_.store(intervalMs, relaxed);
    fromNs_.store(fromNs, relaxed);
    periodNs_.store(periodNs, relaxed);
    anchorBeat_.store(anchorBeat, relaxed);
    beatsPerStep_.store(beatsPerStep, relaxed);
    takenNs_.store(takenNs, relaxed);
    sequence_.fetch_add(1, std::memory_order_release);
}

void BeatClock::restart(int intervalMs, Clock::time_point from) { publish(Mode::Own, intervalMs, nsOf(from), 0, 0, 1, 0); }

void BeatClock::follow(const MusicGrid& grid, Clock::time_point now) {
    const int perStep = std::clamp(grid.beatsPerStep, 1, 4);
    const std::int64_t period = std::max<std::int64_t>(grid.period.count(), 1'000'000);  // 1 ms at least
    // A 500 ms beat with 4 beats per step gives 2000 ms; the cap keeps the value within an int.
    const int stepMs = static_cast<int>(std::min<std::int64_t>(period * perStep / 1'000'000, 1'000'000));
    publish(Mode::Grid, std::max(stepMs, 1), nsOf(grid.anchor), period, grid.anchorBeat, perStep, nsOf(now));
}

// Publishes the present interval again, so intervalMs() still gives the last step length during a
// hold.
void BeatClock::hold() { publish(Mode::Held, intervalMs(), 0, 0, 0, 1, 0); }

void BeatClock::refresh() {
    constexpr auto relaxed = std::memory_order_relaxed;
    const std::uint32_t s1 = sequence_.load(std::memory_order_acquire);
    if (s1 == seen_ || (s1 & 1u) != 0) return;  // nothing new, or a write under way: next time
    const Mode mode = mode_.load(relaxed);
    const int interval = interval_.load(relaxed);
    const std::int64_t from = fromNs_.load(relaxed);
    const std::int64_t period = periodNs_.load(relaxed);
    const std::int64_t anchorBeat = anchorBeat_.load(relaxed);
    const int perStep = beatsPerStep_.load(relaxed);
    const std::int64_t taken = takenNs_.load(relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    // seen_ is not yet updated here, so the next call tries the set again.
    if (sequence_.load(relaxed) != s1) return;  // overwritten while read
    seen_ = s1;
    runMode_ = mode;
    switch (mode) {
        case Mode::Own:
            if (interval <= 0) return;
            armed_ = true;
            // A step landed on an earlier grid must not delay the first step of a later one.
            lastLanded_.reset();
            period_ = std::chrono::milliseconds(interval);
            nextDue_ = pointOf(from) + period_;
            break;
        case Mode::Grid: {
            grid_ = MusicGrid{std::chrono::nanoseconds(period), pointOf(from), anchorBeat, perStep};
            // A step just landed is not landed again when the grid moved a
            // little; nor does a step fall before the grid was known.
            Clock::time_point after = pointOf(taken) - std::chrono::milliseconds(1);
            // Half a step must pass after the last landing. With 500 ms beats, 2 per step and a
            // landing at 10.000 s, a grid that now puts that step at 10.020 s resumes at 11.020 s.
            if (lastLanded_) after = std::max(after, *lastLanded_ + std::chrono::nanoseconds(period * perStep / 2));
            nextDue_ = firstStepAfter(after);
            armed_ = true;
            break;
        }
        case Mode::Held:
            armed_ = false;
            break;
    }
}

// The first step (a beat whose number is a multiple of beats-per-step)
// strictly after t.
BeatClock::Clock::time_point BeatClock::firstStepAfter(Clock::time_point t) const {
    // The + 1 makes the result strictly later than t, even when t falls exactly on a beat.
    std::int64_t beat = beatAt(grid_, t) + 1;
    const int perStep = grid_.beatsPerStep;
    // Keeps the remainder non-negative for beats before 0: beat -3 with 4 per step gives 1, so 3
    // is added and the step is beat 0.
    const std::int64_t over = ((beat % perStep) + perStep) % perStep;
    if (over != 0) beat += perStep - over;
    return grid_.anchor + grid_.period * (beat - grid_.anchorBeat);
}

std::optional<GridPoints> BeatClock::pointsAround(Clock::time_point now, GridDivision division) const {
    constexpr auto relaxed = std::memory_order_relaxed;
    for (;;) {
        const std::uint32_t s1 = sequence_.load(std::memory_order_acquire);
        if ((s1 & 1u) != 0) continue;  // a write under way: it is short
        const Mode mode = mode_.load(relaxed);
        const int interval = interval_.load(relaxed);
        const std::int64_t from = fromNs_.load(relaxed);
        std::int64_t period = periodNs_.load(relaxed);
        const std::int64_t anchorBeat = anchorBeat_.load(relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence_.load(relaxed) != s1) continue;
        if (mode == Mode::Held) return std::nullopt;
        // Own tempo: a beat every interval from the restart, beat 0 there.
        std::int64_t anchor = from, first = anchorBeat;
        if (mode == Mode::Own) {
            if (interval <= 0) return std::nullopt;
            period = std::int64_t{interval} * 1'000'000;
            first = 0;
        }
        if (period <= 0) return std::nullopt;
        // Counted in half beats from the anchor; a bar is 8 of them from a downbeat.
        const std::int64_t half = period / 2;
        const std::int64_t unit = division == GridDivision::Half ? half : division == GridDivision::Beat ? period : 4 * period;
        // The downbeat nearest before the anchor (beat numbers that are multiples of 4).
        const std::int64_t offset = division == GridDivision::Bar ? ((first % 4) + 4) % 4 * period : 0;
        const std::int64_t origin = anchor - offset;
        const std::int64_t since = nsOf(now) - origin;
        std::int64_t k = since / unit - (since % unit < 0 ? 1 : 0);
        GridPoints points{pointOf(origin + k * unit), pointOf(origin + (k + 1) * unit)};
        return points;
    }
}

std::optional<BeatClock::Clock::time_point> BeatClock::upcoming() {
    refresh();
    if (runMode_ != Mode::Grid || !armed_) return std::nullopt;
    return nextDue_;
}

bool BeatClock::due(Clock::time_point tickTime) {
    refresh();
    if (!armed_ || tickTime < nextDue_) return false;
    if (runMode_ == Mode::Grid) {
        lastLanded_ = nextDue_;
        nextDue_ = firstStepAfter(std::max(tickTime, nextDue_));  // steps missed whole are passed over
        return true;
    }
    // Counts from the due time, not the tick: a beat due at 100 ms and landed at 103 is followed
    // by one at 200.
    nextDue_ += period_;
    while (nextDue_ <= tickTime) nextDue_ += period_;  // beats missed whole
    return true;
}

}  // namespace orv
