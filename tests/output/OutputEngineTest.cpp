#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <thread>
#include <vector>

#include "output/OutputEngine.h"
#include "output/PeriodicTicker.h"
#include "tests/output/FakeDriver.h"

namespace orv {
namespace {

using test::FakeDriver;

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < 256; ++c) image.set(rateByte(static_cast<std::uint8_t>(c)), 255);
        link.InitUsbDevise();
        link.TimerPollingTimer();
    }
    ShowImage image;
    FakeDriver driver;
    UsbLink link{driver};
    OutputEngine engine{image, link};
};

class CountingListener final : public FrameListener {
public:
    void frameReady(const Frame& f) override {
        ++frames;
        lastSlot1 = f[1];
    }
    int frames = 0;
    std::uint8_t lastSlot1 = 0;
};

TEST_F(Engine, EachTickSendsTheFinishedFrameAndFeedsTheListener) {
    CountingListener listener;
    engine.setFrameListener(&listener);
    image.DataWrite(0, 1, 255);
    engine.tick();
    ASSERT_EQ(driver.packets.size(), 1u);
    EXPECT_EQ(driver.packets[0].size(), 520u);
    EXPECT_EQ(listener.frames, 1);
    EXPECT_EQ(listener.lastSlot1, 255);
    EXPECT_EQ(engine.outputFrame().get(1), 255);
}

TEST_F(Engine, DemoModeSendsNothingButTheListenerStillFollows) {
    CountingListener listener;
    engine.setFrameListener(&listener);
    engine.controls().demoMode.store(true);
    engine.tick();
    engine.tick();
    EXPECT_TRUE(driver.packets.empty());
    EXPECT_EQ(listener.frames, 2);
}

TEST_F(Engine, BlackoutBlinksTheButtonEveryTickAndRestoresIt) {
    EXPECT_TRUE(engine.blackoutButtonVisible());
    engine.tick();
    EXPECT_FALSE(engine.notifier().drain());  // nothing changed: no news
    engine.controls().blackout.store(true);
    engine.tick();
    EXPECT_FALSE(engine.blackoutButtonVisible());
    EXPECT_TRUE(engine.notifier().drain());
    engine.tick();
    EXPECT_TRUE(engine.blackoutButtonVisible());
    engine.tick();
    EXPECT_FALSE(engine.blackoutButtonVisible());
    engine.controls().blackout.store(false);
    engine.tick();
    EXPECT_TRUE(engine.blackoutButtonVisible());
}

TEST_F(Engine, ClearFrameZeroesWhatTheWindowSeesAndWhatGoesOut) {
    image.set(rateByte(1), 10);
    image.DataWrite(0, 1, 200);
    for (int i = 0; i < 25; ++i) engine.tick();
    ASSERT_EQ(engine.outputFrame().get(1), 200);
    image.DataWrite(0, 1, 0);
    engine.clearFrame();
    EXPECT_EQ(engine.outputFrame().get(1), 0);
    engine.tick();
    EXPECT_EQ(driver.packets.back()[3], 0);
}

TEST_F(Engine, TickThreadRunsUntilStoppedAndNotAfter) {
    engine.startTick(false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine.tickCount() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine.stopTick();
    EXPECT_GE(engine.tickCount(), 3u);
    const auto stopped = engine.tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(engine.tickCount(), stopped);
    EXPECT_FALSE(engine.tickRunning());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Ticks on exact 50 ms deadlines; returns slot 1 of each tick's frame.
std::vector<int> slot1Over(OutputEngine& engine, BeatClock::Clock::time_point t0, int ticks) {
    std::vector<int> out;
    for (int n = 1; n <= ticks; ++n) {
        engine.tick(t0 + std::chrono::milliseconds(50) * n);
        out.push_back(engine.outputFrame().get(1));
    }
    return out;
}

TEST_F(Engine, ABeatMovesTheSceneAndItsStepsOnTheTickItFallsDueOn) {
    image.set(param::LastScene, 2);
    image.DataWrite(1, 1, 200);  // scenes 0 and 2 are 0: a 200-level glide each beat
    engine.controls().crossfadeMode.store(CrossfadeMode::Automatic);
    engine.controls().playing.store(true);
    const auto t0 = BeatClock::Clock::time_point{} + std::chrono::hours(1);
    engine.beatClock().restart(100, t0 + std::chrono::milliseconds(20));
    const auto out = slot1Over(engine, t0, 12);
    // Beats land on ticks 3, 5, 7...; the glide moves by 200 / 2 on each tick
    // and stands exactly on its target on the tick before the next change.
    // (Back at scene 0 the step is taken against the row before the scene
    // table, so that beat holds at step 1: it is already there.)
    EXPECT_EQ(out, (std::vector<int>{0, 0, 100, 200, 100, 0, 0, 0, 100, 200, 100, 0}));
    const OutputEngine::BeatNews news = engine.lastBeat();
    EXPECT_EQ(news.beats, 5u);
    EXPECT_TRUE(news.advanced);
}

TEST_F(Engine, AFullRangeGlideTakesWholeStepsAndStopsWhereTheStepTableLeavesIt) {
    image.set(param::LastScene, 2);
    image.DataWrite(1, 1, 255);
    engine.controls().crossfadeMode.store(CrossfadeMode::Automatic);
    engine.controls().playing.store(true);
    const auto t0 = BeatClock::Clock::time_point{} + std::chrono::hours(1);
    engine.beatClock().restart(100, t0);
    // step = 255 / (100 / 50) = 127: never a crawl at step 1.
    EXPECT_EQ(slot1Over(engine, t0, 8), (std::vector<int>{0, 127, 254, 127, 0, 0, 0, 127}));
}

// While the show plays, the window's display clock fires every second tick,
// and on the tick a beat lands on, counting again from there: a beat and a
// refresh never come as two wake-ups a tick apart, and the display never
// waits more than two ticks. Stopped, it fires for the beats alone.
TEST_F(Engine, TheDisplayClockFiresEverySecondTickAndWithEachBeat) {
    const auto t0 = BeatClock::Clock::time_point{} + std::chrono::hours(1);
    const auto at = [&](int tick) { return t0 + std::chrono::milliseconds(OutputPeriod * tick); };
    image.set(param::LastScene, 3);
    engine.beatClock().restart(1000, at(-17) - std::chrono::seconds(1));  // beats on ticks -17, 3, 23, ...
    std::vector<int> fired;
    for (int tick = -20; tick < 0; ++tick) {  // stopped: the beat on tick -17 alone
        engine.tick(at(tick));
        if (engine.displayNotifier().drain()) fired.push_back(tick);
    }
    EXPECT_EQ(fired, (std::vector<int>{-17}));

    engine.controls().playing.store(true);
    engine.displayNotifier().drain();
    fired.clear();
    for (int tick = 0; tick < 10; ++tick) {
        engine.tick(at(tick));
        if (engine.displayNotifier().drain()) {
            fired.push_back(tick);
            EXPECT_EQ(engine.displayTickNs(), at(tick).time_since_epoch().count());
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 3, 5, 7, 9}));  // tick 3's beat lands on the clock's own turn

    engine.beatClock().restart(1000, at(12) - std::chrono::seconds(1));  // a beat a tick after the clock's turn
    fired.clear();
    for (int tick = 10; tick < 17; ++tick) {
        engine.tick(at(tick));
        if (engine.displayNotifier().drain()) fired.push_back(tick);
    }
    EXPECT_EQ(fired, (std::vector<int>{11, 12, 14, 16}));
    EXPECT_EQ(engine.lastBeat().landedNs, at(12).time_since_epoch().count());
}

TEST_F(Engine, StoppedOrGatedBeatsAreHandedOverWithoutMovingTheShow) {
    image.set(param::LastScene, 3);
    const auto t0 = BeatClock::Clock::time_point{} + std::chrono::hours(1);
    engine.beatClock().restart(100, t0);
    slot1Over(engine, t0, 4);
    EXPECT_EQ(image.currentScene(), 0);
    EXPECT_EQ(engine.lastBeat().beats, 2u);
    EXPECT_FALSE(engine.lastBeat().advanced);
    EXPECT_TRUE(engine.displayNotifier().drain());

    engine.controls().playing.store(true);
    engine.controls().audioGate.store(true);
    slot1Over(engine, t0 + std::chrono::milliseconds(200), 2);
    EXPECT_EQ(image.currentScene(), 0);
    engine.controls().audioTrigger.store(true);
    slot1Over(engine, t0 + std::chrono::milliseconds(300), 2);
    EXPECT_EQ(image.currentScene(), 1);
    EXPECT_FALSE(engine.controls().audioTrigger.load());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// What the start reports is what the tick thread got, at once: the thread
// has asked for its priority (and given its id) before start returns.
TEST(TickPriority, TheReportedPriorityIsTheThreadsOwnAsSoonAsItStarts) {
    for (int run = 0; run < 20; ++run) {
        PeriodicTicker ticker;
        ticker.start(std::chrono::milliseconds(50), [](PeriodicTicker::Clock::time_point) {}, true);
        ASSERT_NE(ticker.threadId(), 0) << "run " << run;
        EXPECT_EQ(ticker.realtime(), ticker.runsRealtime()) << "run " << run;
        ticker.stop();
    }
}

// A thread raised from outside to round robin (as RealtimeKit does) runs
// real time as much as one that got FIFO itself.
TEST(TickPriority, RoundRobinCountsAsRealTime) {
    PeriodicTicker ticker;
    ticker.start(std::chrono::milliseconds(50), [](PeriodicTicker::Clock::time_point) {}, false);
    EXPECT_FALSE(ticker.runsRealtime());
    sched_param sp{};
    sp.sched_priority = 5;
    if (::sched_setscheduler(ticker.threadId(), SCHED_RR, &sp) != 0) GTEST_SKIP() << "not allowed to raise a thread here";
    EXPECT_TRUE(ticker.runsRealtime());
}

}  // namespace
}  // namespace orv
