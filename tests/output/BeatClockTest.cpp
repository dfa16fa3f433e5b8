#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "output/BeatClock.h"

namespace orv {
namespace {

using Clock = BeatClock::Clock;
using std::chrono::milliseconds;

// Tick deadlines every 50 ms from t0; returns the tick indices on which beats land.
std::vector<int> beatTicks(BeatClock& beat, Clock::time_point t0, int ticks) {
    std::vector<int> landed;
    for (int n = 0; n < ticks; ++n)
        if (beat.due(t0 + milliseconds(50) * n)) landed.push_back(n);
    return landed;
}

std::map<int, int> gapCounts(const std::vector<int>& landed) {
    std::map<int, int> gaps;
    for (std::size_t i = 1; i < landed.size(); ++i) ++gaps[landed[i] - landed[i - 1]];
    return gaps;
}

TEST(BeatClock, HundredMillisecondBeatsAreExactlyTwoTicksEveryTime) {
    BeatClock beat;
    const Clock::time_point t0{};
    beat.restart(100, t0 + milliseconds(13));  // the window's restart falls between ticks
    const auto landed = beatTicks(beat, t0, 1200);
    ASSERT_FALSE(landed.empty());
    EXPECT_EQ(landed.front(), 3);  // due at 113 ms: the tick at 150 ms
    EXPECT_EQ(gapCounts(landed), (std::map<int, int>{{2, static_cast<int>(landed.size()) - 1}}));
}

TEST(BeatClock, A196MillisecondBeatTakesThreeOrFourTicksAndNeverDrifts) {
    BeatClock beat;
    const Clock::time_point t0{};
    beat.restart(196, t0);
    const int ticks = 20 * 60 * 10;  // ten minutes
    const auto landed = beatTicks(beat, t0, ticks);
    const auto gaps = gapCounts(landed);
    for (const auto& [gap, count] : gaps) EXPECT_TRUE(gap == 3 || gap == 4) << gap << " x" << count;
    const double average = double(landed.back() - landed.front()) / double(landed.size() - 1);
    EXPECT_NEAR(average, 3.92, 0.01);
    // Beat k is due at 196·k ms and lands on the first tick at or after it.
    for (std::size_t k = 0; k < landed.size(); ++k)
        ASSERT_EQ(landed[k], (196 * static_cast<int>(k + 1) + 49) / 50) << k;
}

TEST(BeatClock, ARestartTakesTheNewIntervalFromTheRestart) {
    BeatClock beat;
    const Clock::time_point t0{};
    beat.restart(100, t0);
    EXPECT_FALSE(beat.due(t0 + milliseconds(50)));
    EXPECT_TRUE(beat.due(t0 + milliseconds(100)));
    beat.restart(400, t0 + milliseconds(120));
    for (int ms = 150; ms < 520; ms += 50) EXPECT_FALSE(beat.due(t0 + milliseconds(ms))) << ms;
    EXPECT_TRUE(beat.due(t0 + milliseconds(550)));
    EXPECT_EQ(beat.intervalMs(), 400);
}

TEST(BeatClock, MissedTicksGiveOneBeatNotABurst) {
    BeatClock beat;
    const Clock::time_point t0{};
    beat.restart(100, t0);
    EXPECT_TRUE(beat.due(t0 + milliseconds(1000)));  // ten beats' worth of ticks skipped
    EXPECT_FALSE(beat.due(t0 + milliseconds(1050)));
    EXPECT_TRUE(beat.due(t0 + milliseconds(1100)));  // and the phase is kept
}

TEST(BeatClock, NothingIsDueBeforeTheFirstRestart) {
    BeatClock beat;
    EXPECT_FALSE(beat.due(Clock::now() + std::chrono::hours(1)));
}

}  // namespace
}  // namespace orv
