#include <gtest/gtest.h>

#include <random>

#include "surfaces/MidiClockFollower.h"
#include "surfaces/TapTempo.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
const Clock::time_point T0 = Clock::time_point{} + 1h;

TEST(TapTempo, TapsHalfASecondApartGive120BeatsAMinuteOnTheTaps) {
    TapTempo tap;
    EXPECT_FALSE(tap.tap(T0));
    EXPECT_FALSE(tap.tap(T0 + 500ms));
    const auto grid = tap.tap(T0 + 1000ms);
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(tap.bpm(), 120.0);
    EXPECT_EQ(grid->period, 500ms);
    EXPECT_EQ(grid->anchor, T0 + 1000ms);
    EXPECT_EQ(grid->anchorBeat, 2);  // the first tap is the downbeat
}

TEST(TapTempo, AnUnevenTapMovesTheBeatLittleAndAPauseStartsAfresh) {
    TapTempo tap;
    const std::vector<Clock::duration> at{0ms, 503ms, 997ms, 1500ms, 2004ms, 2498ms};
    std::optional<MusicGrid> grid;
    for (const auto d : at) grid = tap.tap(T0 + d);
    ASSERT_TRUE(grid);
    EXPECT_NEAR(tap.bpm(), 120.0, 0.3);
    EXPECT_EQ(grid->anchorBeat, 5);
    // Two seconds and more of silence: two new taps are not yet a tempo.
    EXPECT_FALSE(tap.tap(T0 + 2498ms + 2100ms));
    EXPECT_FALSE(tap.tap(T0 + 2498ms + 2700ms));
    const auto fresh = tap.tap(T0 + 2498ms + 3300ms);
    ASSERT_TRUE(fresh);
    EXPECT_DOUBLE_EQ(tap.bpm(), 100.0);
    EXPECT_EQ(fresh->anchorBeat, 2);
}

// A clock at 128 BPM (19.53125 ms a pulse) with up to ±1.5 ms of jitter.
struct ClockRun {
    MidiClockFollower follower;
    std::mt19937 random{7};
    std::int64_t pulses = 0;
    std::optional<MusicGrid> last;
    Clock::time_point start = T0;
    void pulse(double periodNs, double jitterNs) {
        std::uniform_real_distribution<double> j(-jitterNs, jitterNs);
        const auto t = start + std::chrono::nanoseconds(std::llround(periodNs * static_cast<double>(pulses) + j(random)));
        ++pulses;
        if (follower.hear(MidiClockPulse, t) == MidiClockFollower::Heard::Grid) last = follower.grid();
    }
};

TEST(MidiClockFollower, A128BpmClockWithJitterGivesItsTempoAndBeatsOnTheDownbeat) {
    ClockRun run;
    run.follower.hear(MidiStart, T0 - 1ms);
    const double pulseNs = 60e9 / 128 / 24;
    for (int i = 0; i < 24 * 60; ++i) run.pulse(pulseNs, 1.5e6);
    ASSERT_TRUE(run.last);
    EXPECT_NEAR(run.follower.bpm(), 128.0, 0.2);
    // The grid's beats fall where the clock's beats are, within a millisecond.
    const auto beatNs = 468.75e6;
    const double anchorFromStart = static_cast<double>((run.last->anchor - T0).count());
    EXPECT_NEAR(anchorFromStart, beatNs * static_cast<double>(run.last->anchorBeat), 1e6);
    EXPECT_EQ(run.last->anchorBeat % 4, 3);  // beat 59 of a run from Start: the bar's last
}

// A busy machine holds pulses up and lets them go together: every pulse due
// in a stall arrives at its end. Stalls of 20 to 90 ms, one a beat, move
// neither the tempo nor the beat the grid predicts.
TEST(MidiClockFollower, PulsesHeldUpAndLetGoInABurstMoveNeitherTempoNorBeat) {
    MidiClockFollower follower;
    follower.hear(MidiStart, T0 - 1ms);
    const double pulseNs = 60e9 / 128 / 24;
    const std::int64_t stallsNs[] = {20'000'000, 50'000'000, 90'000'000, 35'000'000, 70'000'000};
    int grids = 0;
    for (int beat = 0; beat < 40; ++beat) {
        const std::int64_t beatStart = std::llround(pulseNs * 24 * beat);
        const std::int64_t stallFrom = beatStart + std::llround(pulseNs * 7);  // mid-beat
        const std::int64_t stallTo = stallFrom + stallsNs[beat % 5];
        for (int p = 0; p < 24; ++p) {
            const std::int64_t due = std::llround(pulseNs * (24 * beat + p));
            const std::int64_t heard = due >= stallFrom && due < stallTo ? stallTo : due;
            if (follower.hear(MidiClockPulse, T0 + std::chrono::nanoseconds(heard)) != MidiClockFollower::Heard::Grid)
                continue;
            if (beat < 2) continue;  // the first two beats fill the window
            ++grids;
            EXPECT_NEAR(follower.bpm(), 128.0, 0.5) << "beat " << beat << " pulse " << p;
            const MusicGrid& g = follower.grid();
            const double anchorNs = static_cast<double>((g.anchor - T0).count());
            EXPECT_NEAR(anchorNs, 468.75e6 * static_cast<double>(g.anchorBeat), 3e6) << "beat " << beat << " pulse " << p;
        }
    }
    EXPECT_GT(grids, 100);
}

TEST(MidiClockFollower, ATempoChangeIsFollowedWithinTwoBeatsAndStopStops) {
    ClockRun run;
    run.follower.hear(MidiStart, T0 - 1ms);
    for (int i = 0; i < 24 * 8; ++i) run.pulse(60e9 / 120 / 24, 0);
    EXPECT_NEAR(run.follower.bpm(), 120.0, 0.01);
    run.start = run.start + std::chrono::nanoseconds(std::llround(60e9 / 120 / 24 * 24 * 8));
    run.pulses = 0;
    for (int i = 0; i < 24 * 2 + 6; ++i) run.pulse(60e9 / 140 / 24, 0);
    EXPECT_NEAR(run.follower.bpm(), 140.0, 0.01);
    EXPECT_EQ(run.follower.hear(MidiStop, run.start + 2s), MidiClockFollower::Heard::Stopped);
    EXPECT_FALSE(run.follower.running());
    run.last.reset();
    for (int i = 0; i < 24; ++i) run.pulse(60e9 / 140 / 24, 0);
    EXPECT_FALSE(run.last) << "a stopped clock's pulses step nothing";
    run.follower.hear(MidiContinue, run.start + 3s);
    for (int i = 0; i < 24; ++i) run.pulse(60e9 / 140 / 24, 0);
    EXPECT_TRUE(run.last);
}

TEST(MidiClockFollower, AfterAPauseOfOverASecondTheClockIsFollowedAtItsNewPhase) {
    ClockRun run;
    run.follower.hear(MidiStart, T0 - 1ms);
    const double pulse = 60e9 / 120 / 24;
    for (int i = 0; i < 24 * 4; ++i) run.pulse(pulse, 0);
    // 1.6 s of nothing (the cable pulled), then the same tempo a third of a
    // beat off the old grid: the first grid after it lies on the new pulses.
    run.start += std::chrono::nanoseconds(std::llround(pulse * 24 * 4)) + 1600ms + 166ms;
    run.pulses = 0;
    run.last.reset();
    for (int i = 0; i < 12 && !run.last; ++i) run.pulse(pulse, 0);
    ASSERT_TRUE(run.last);
    const MusicGrid& g = *run.last;
    EXPECT_NEAR(static_cast<double>(g.period.count()), pulse * 24, 1e5);
    // Where the grid puts the last pulse heard, against where it came.
    const std::int64_t lastPulse = 24 * 4 + run.pulses - 1;
    const auto predicted = g.anchor + std::chrono::nanoseconds(std::llround(
                                          static_cast<double>(g.period.count()) * static_cast<double>(lastPulse - g.anchorBeat * 24) / 24));
    const auto heard = run.start + std::chrono::nanoseconds(std::llround(pulse * static_cast<double>(run.pulses - 1)));
    EXPECT_LT(std::abs(std::chrono::duration<double, std::milli>(predicted - heard).count()), 1.0);
}

}  // namespace
}  // namespace orv
