#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "output/OutputEngine.h"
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
