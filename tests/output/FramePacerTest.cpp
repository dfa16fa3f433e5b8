#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "output/BeatClock.h"
#include "output/FramePacer.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
using Step = FramePacer::Step;

const Clock::time_point T0 = Clock::time_point{} + 1h;
constexpr auto Wire = 22760us;

struct PlanCase {
    const char* what;
    Clock::duration lastFrame;  // since T0; negative: no frame yet
    Clock::duration now;        // since T0 (first deadline at 50 ms)
    bool changePending;
    Step step;
    Clock::duration until;  // for Sleep
    bool wakeOnChange;
};

class PacerPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PacerPlan, ChoosesTheNextFrame) {
    const PlanCase& c = GetParam();
    FramePacer pacer(50ms, Wire, T0);
    if (c.lastFrame >= Clock::duration::zero()) pacer.frameSent(T0 + c.lastFrame);
    const FramePacer::Plan plan = pacer.next(T0 + c.now, c.changePending);
    EXPECT_EQ(plan.step, c.step) << c.what;
    if (c.step == Step::Sleep) {
        EXPECT_EQ(plan.until, T0 + c.until) << c.what;
        EXPECT_EQ(plan.wakeOnChange, c.wakeOnChange) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacerPlan,
    ::testing::Values(
        PlanCase{"nothing to do: sleep to the tick, a change may wake", -1ms, 10ms, false, Step::Sleep, 50ms, true},
        PlanCase{"a change with the wire free goes at once", 0ms, 30ms, true, Step::Change, {}, false},
        PlanCase{"a change before any frame goes at once", -1ms, 1ms, true, Step::Change, {}, false},
        PlanCase{"a change while the last frame is on the wire waits for it", 0ms, 10ms, true, Step::Sleep,
                 Wire, false},
        PlanCase{"the wait never passes the tick", 40ms, 45ms, true, Step::Sleep, 50ms, false},
        PlanCase{"the tick with the wire free", 0ms, 50ms, false, Step::Tick, {}, false},
        PlanCase{"the tick carries a pending change", 0ms, 51ms, true, Step::Tick, {}, false},
        PlanCase{"a tick right after a change frame waits for the wire", 40ms, 50ms, false, Step::Sleep,
                 40ms + Wire, false}),
    [](const ::testing::TestParamInfo<PlanCase>& param) { return "case" + std::to_string(param.index); });

// The output thread's loop on a clock of its own: changes fall at the given
// times; returns each frame's start and whether it was a tick's.
struct Sent {
    Clock::duration at;
    bool tick;
};
// `each`, when given, is called before every turn with the loop's time.
std::vector<Sent> run(Clock::duration span, std::vector<Clock::duration> changes, BeatClock* beat = nullptr,
                      std::vector<Clock::duration>* steps = nullptr,
                      const std::function<void(Clock::duration)>& each = {}) {
    FramePacer pacer(50ms, Wire, T0);
    std::vector<Sent> sent;
    Clock::duration now{};
    std::size_t next = 0;
    bool pending = false;
    while (now < span) {
        if (each) each(now);
        while (next < changes.size() && changes[next] <= now) {
            pending = true;
            ++next;
        }
        const std::optional<Clock::time_point> step = beat ? beat->upcoming() : std::nullopt;
        const FramePacer::Plan plan = pacer.next(T0 + now, pending, step);
        switch (plan.step) {
            case Step::Sleep: {
                Clock::duration wake = plan.until - T0;
                if (plan.wakeOnChange && next < changes.size() && changes[next] < wake) wake = changes[next];
                now = std::max(now, wake);
                break;
            }
            case Step::Tick: {
                const Clock::time_point at = pacer.tickRunsAt(T0 + now, step);
                pacer.frameSent(T0 + now);
                sent.push_back({now, true});
                if (beat && beat->due(at) && steps) steps->push_back(now);
                pending = false;
                pacer.tickDone(T0 + now, at);
                break;
            }
            case Step::Change:
                pacer.frameSent(T0 + now);
                sent.push_back({now, false});
                pending = false;
                break;
        }
    }
    return sent;
}

TEST(FramePacer, WithoutChangesEveryFrameIsATickFiftyMillisecondsApart) {
    const auto sent = run(1s, {});
    ASSERT_EQ(sent.size(), 19u);  // ticks at 50, 100 .. 950 ms
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i].tick);
        EXPECT_EQ(sent[i].at, 50ms * static_cast<int>(i + 1));
    }
}

TEST(FramePacer, AChangeGoesOutAtOnceOrWhenTheWireIsFreeAndTicksKeepTheirDeadlines) {
    // 10 ms after a tick: the wire is busy until 72.76 ms. 25 ms after the
    // next: at once. Two 1 ms apart: the second a wire time after the first.
    const auto sent = run(400ms, {60ms, 125ms, 223ms, 224ms});
    std::vector<Clock::duration> changeFrames, ticks;
    for (const Sent& s : sent) (s.tick ? ticks : changeFrames).push_back(s.at);
    EXPECT_EQ(changeFrames, (std::vector<Clock::duration>{50ms + Wire, 125ms, 223ms, 223ms + Wire}));
    // Every tick falls on its deadline but the one the second change frame's
    // wire delays; the next is back on its own.
    EXPECT_EQ(ticks, (std::vector<Clock::duration>{50ms, 100ms, 150ms, 200ms, 223ms + 2 * Wire, 300ms, 350ms}));
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i].at - sent[i - 1].at, Wire);
}

TEST(FramePacer, AStallSkipsWholePeriodsInsteadOfBurstingThemOut) {
    FramePacer pacer(50ms, Wire, T0);
    pacer.frameSent(T0 + 50ms);
    pacer.tickDone(T0 + 230ms);  // the tick at 50 ms ran until 230 ms
    // The tick due at 200 ms follows at once; those at 100 and 150 ms are gone.
    EXPECT_EQ(pacer.deadline(), T0 + 200ms);
}

// 128 BPM from a music source: 468.75 ms beats, nine and a bit ticks each.
MusicGrid grid128(int beatsPerStep, std::int64_t anchorBeat = 0) {
    MusicGrid g;
    g.period = 468750us;
    g.anchor = T0 + 30ms;
    g.anchorBeat = anchorBeat;
    g.beatsPerStep = beatsPerStep;
    return g;
}

TEST(FramePacer, FollowingTheMusicEachStepLeavesOnItsBeatAndTwentyFramesASecondRemain) {
    BeatClock beat;
    beat.follow(grid128(1), T0);
    std::vector<Clock::duration> steps;
    // Changes fall often, some just before a beat.
    std::vector<Clock::duration> changes;
    for (int i = 0; i < 60; ++i) changes.push_back(30ms + 468750us * i - 10ms);
    const auto sent = run(30s, changes, &beat, &steps);
    ASSERT_GE(steps.size(), 63u);
    for (std::size_t k = 0; k < steps.size(); ++k)
        EXPECT_EQ(steps[k], std::chrono::duration_cast<Clock::duration>(30ms + 468750us * static_cast<int>(k)))
            << "step " << k;
    int ticks = 0;
    for (const Sent& s : sent) ticks += s.tick ? 1 : 0;
    EXPECT_NEAR(ticks, 30 * 20, 1);  // the tick count of a steady 50 ms clock
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i].at - sent[i - 1].at, Wire);
}

class GridDrift : public ::testing::TestWithParam<int> {};  // µs the source moves its grid at each step

TEST_P(GridDrift, ABarStepFallsOnTheDownbeatAndAGridThatMovesALittleLandsNoStepTwice) {
    const auto drift = std::chrono::microseconds(GetParam());
    BeatClock beat;
    beat.follow(grid128(4, 2), T0);  // beat 2 at 30 ms: the bar begins two beats on
    std::vector<Clock::duration> steps;
    // The source republishes its estimate each step, a little earlier or later each time.
    FramePacer pacer(50ms, Wire, T0);
    Clock::duration now{};
    int published = 0;
    while (now < 5s) {
        const auto step = beat.upcoming();
        const FramePacer::Plan plan = pacer.next(T0 + now, false, step);
        if (plan.step == Step::Sleep) {
            now = plan.until - T0;
            continue;
        }
        const Clock::time_point at = pacer.tickRunsAt(T0 + now, step);
        pacer.frameSent(T0 + now);
        if (beat.due(at)) {
            steps.push_back(now);
            MusicGrid g = grid128(4, 2);
            g.anchor += drift * ++published;
            beat.follow(g, T0 + now);
        }
        pacer.tickDone(T0 + now, at);
    }
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], std::chrono::duration_cast<Clock::duration>(30ms + 468750us * 2));
    for (std::size_t k = 1; k < steps.size(); ++k) {
        const auto gap = steps[k] - steps[k - 1];
        EXPECT_GT(gap, 4 * 468750us - 2ms);
        EXPECT_LT(gap, 4 * 468750us + 2ms);
    }
}

INSTANTIATE_TEST_SUITE_P(EarlierAndLater, GridDrift, ::testing::Values(-300, 300, 900));

TEST(FramePacer, TheOwnTempoKeepsItsBeatsOnTheTicks) {
    BeatClock beat;
    beat.restart(484, T0);
    std::vector<Clock::duration> steps;
    const auto sent = run(3s, {}, &beat, &steps);
    ASSERT_FALSE(steps.empty());
    for (const Clock::duration s : steps) EXPECT_EQ(s % 50ms, Clock::duration::zero());
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].at - sent[i - 1].at, 50ms);
}

// Where the coming tick (deadline 50 ms) runs for a step, and the deadline
// after it: the tick whose half-period window holds the step takes it, and
// no tick moves by more than half a period.
struct MoveCase {
    const char* what;
    Clock::duration step;      // since T0
    Clock::duration ranAt;     // when the coming tick runs
    Clock::duration deadline;  // the deadline after it
    Clock::duration nextRuns;  // where the tick after it runs for the same step, if not landed
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class PacerMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PacerMove, TheTickNearestTheStepTakesIt) {
    const MoveCase& c = GetParam();
    FramePacer pacer(50ms, Wire, T0);
    const auto at = pacer.tickRunsAt(std::max(T0 + c.step, T0 + 12ms), T0 + c.step);
    EXPECT_EQ(at - T0, c.ranAt) << c.what;
    pacer.tickDone(at + 100us, at);
    EXPECT_EQ(pacer.deadline() - T0, c.deadline) << c.what;
    EXPECT_EQ(pacer.tickTime(T0 + 80ms) - T0, c.nextRuns) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacerMove,
    ::testing::Values(
        MoveCase{"a step a little after the deadline moves the coming tick later", 60ms, 60ms, 100ms, 80ms},
        MoveCase{"a step a little before it moves the coming tick earlier", 40ms, 40ms, 100ms, 80ms},
        MoveCase{"a step in the second half after it: the coming tick keeps its deadline, the next takes it",
                 80ms, 50ms, 100ms, 80ms},
        MoveCase{"a step long past (a late grid) lands now and the coming tick keeps its deadline", 5ms, 12ms,
                 50ms, 50ms}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return "case" + std::to_string(param.index); });

TEST(FramePacer, StepsFasterThanTheFramesNeverRunThePacingAheadOfTime) {
    // Whatever a source says (here a step every millisecond for 16 s, then
    // the music stops): the frames never pause, and once it stops the ticks
    // are back at twenty a second at once.
    BeatClock beat;
    MusicGrid fast;
    fast.period = 1ms;
    fast.anchor = T0;
    beat.follow(fast, T0);
    bool held = false;
    const auto sent = run(20s, {}, &beat, nullptr, [&](Clock::duration now) {
        if (!held && now >= 16s) {
            beat.hold();
            held = true;
        }
    });
    ASSERT_FALSE(sent.empty());
    EXPECT_LT(sent.front().at, 60ms);
    int after = 0;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        // At most one and a half periods: a tick moved earlier keeps the grid.
        EXPECT_LE(sent[i].at - sent[i - 1].at, 75ms) << "frame " << i << " at " << sent[i].at.count();
        EXPECT_GE(sent[i].at - sent[i - 1].at, Wire);
        if (sent[i].at > 16s + 60ms) after += 1;
    }
    EXPECT_NEAR(after, 4 * 20, 2);
    EXPECT_GT(sent.back().at, 20s - 60ms);
}

TEST(BeatClockGrid, HoldStopsTheStepsUntilTheNextGrid) {
    BeatClock beat;
    beat.follow(grid128(1), T0);
    EXPECT_TRUE(beat.due(T0 + 30ms + 468750us));
    beat.hold();
    EXPECT_FALSE(beat.upcoming().has_value());
    EXPECT_FALSE(beat.due(T0 + 5s));
    beat.follow(grid128(2), T0 + 5s);
    const auto next = beat.upcoming();
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, T0 + 5s - 1ms);
    EXPECT_EQ(beat.intervalMs(), 937);  // two beats a step: the automatic cross-fade's length
}

}  // namespace
}  // namespace orv
