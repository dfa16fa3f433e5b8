// A change of what the frame shows leaves in a frame of its own between the
// ticks; fades still step only on the ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <mutex>
#include <thread>
#include <vector>

#include "output/OutputEngine.h"
#include "tests/output/FakeDriver.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using test::FakeDriver;
using Clock = std::chrono::steady_clock;

constexpr std::size_t Flash = 2;  // picture 3 lights channel 9 at 180
constexpr int FlashChannel = 9, FlashLevel = 180;

class ChangeFrames : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < 256; ++c) image.set(rateByte(static_cast<std::uint8_t>(c)), 255);
        image.set(pictureFlagByte(Flash, FlashChannel), 1);
        image.set(pictureLevelByte(Flash, FlashChannel), FlashLevel);
        link.InitUsbDevise();
        link.TimerPollingTimer();
    }
    void press(bool on) {
        engine.controls().pictureChecked[Flash].store(on);
        engine.controls().changed();
    }
    // Slot c of the last packet the interface got (FF F0 first, no FF inside here).
    int sentSlot(int c) const { return driver.packets.back()[static_cast<std::size_t>(2 + c)]; }

    ShowImage image;
    FakeDriver driver;
    UsbLink link{driver};
    OutputEngine engine{image, link};
};

TEST_F(ChangeFrames, AFlashGoesOutInAFrameOfItsOwnAndNothingNewSendsNothing) {
    engine.tick();
    const std::size_t before = driver.packets.size();
    EXPECT_FALSE(engine.changeFrame());  // nothing changed: the wire is left alone
    EXPECT_EQ(driver.packets.size(), before);

    press(true);
    EXPECT_TRUE(engine.controls().changes.pending());
    EXPECT_TRUE(engine.changeFrame());
    EXPECT_FALSE(engine.controls().changes.pending());
    ASSERT_EQ(driver.packets.size(), before + 1);
    EXPECT_EQ(sentSlot(FlashChannel), FlashLevel);
    EXPECT_EQ(engine.outputFrame().get(FlashChannel), FlashLevel);
    EXPECT_EQ(engine.tickCount(), 1u);  // a change frame is no tick
    EXPECT_EQ(engine.changeFrameCount(), 1u);
}

TEST_F(ChangeFrames, AnEditOfTheShowRaisesTheSignalAndATickTakesIt) {
    image.DataWrite(0, 4, 77);
    EXPECT_TRUE(engine.controls().changes.pending());
    engine.tick();
    EXPECT_FALSE(engine.controls().changes.pending());  // the tick's frame carried it
    EXPECT_EQ(sentSlot(4), 77);
}

TEST_F(ChangeFrames, AFadeOverFortyTicksTakesFortyTicksWhateverGoesOutBetween) {
    image.set(rateByte(1), 5);  // 0 → 200 by 5 a tick
    image.DataWrite(0, 1, 200);
    press(true);
    int ticks = 0;
    while (engine.outputFrame().get(1) < 200 && ticks < 100) {
        engine.tick();
        ++ticks;
        const int afterTick = engine.outputFrame().get(1);
        // The flash's level is moved between every two ticks (an editor drag).
        image.set(pictureLevelByte(Flash, FlashChannel), static_cast<std::uint8_t>(ticks));
        ASSERT_TRUE(engine.changeFrame());
        EXPECT_EQ(engine.outputFrame().get(1), afterTick) << "a change frame moved the fade";
        EXPECT_EQ(engine.outputFrame().get(FlashChannel), ticks);
    }
    EXPECT_EQ(ticks, 40);
}

TEST_F(ChangeFrames, AStepOfTheSceneWithoutFadeGoesAtOnceAndAFadedOneOnTheTick) {
    image.set(param::LastScene, 1);
    image.DataWrite(1, 5, 250);
    engine.controls().crossfadeMode.store(CrossfadeMode::Off);
    engine.tick();
    image.set(param::CurrentScene, 1);
    EXPECT_TRUE(engine.changeFrame());
    EXPECT_EQ(sentSlot(5), 250);

    image.set(rateByte(5), 10);
    engine.controls().crossfadeMode.store(CrossfadeMode::Faders);
    image.set(param::CurrentScene, 0);
    EXPECT_FALSE(engine.changeFrame());  // the fade back waits for its tick
    engine.tick();
    EXPECT_EQ(sentSlot(5), 240);
}

TEST_F(ChangeFrames, AReleasedFlashJumpsBackAtOnceOnAFullRateChannelAndFadesOnTheTicksOtherwise) {
    press(true);
    engine.tick();
    press(false);
    EXPECT_TRUE(engine.changeFrame());  // rate 255: no fade, the jump goes at once
    EXPECT_EQ(sentSlot(FlashChannel), 0);

    image.set(rateByte(FlashChannel), 60);
    press(true);
    EXPECT_TRUE(engine.changeFrame());
    EXPECT_EQ(sentSlot(FlashChannel), FlashLevel);
    press(false);
    EXPECT_FALSE(engine.changeFrame());  // a fade down: it starts on the tick
    engine.tick();
    EXPECT_EQ(sentSlot(FlashChannel), FlashLevel - 60);
}

// The output thread itself: each frame the interface gets, when and what.
class Recorder final : public FrameListener {
public:
    explicit Recorder(const OutputEngine& engine) : engine_(engine) {}
    struct Seen {
        Clock::time_point at;
        std::uint64_t ticksBefore;    // ticks finished before this frame
        std::uint64_t changesBefore;  // change frames finished before this frame
        int flash;
    };
    void frameReady(const Frame& f) override {
        std::lock_guard lock(mutex_);
        seen_.push_back({Clock::now(), engine_.tickCount(), engine_.changeFrameCount(), f[FlashChannel]});
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Waits (bounded) until n frames in all came.
    bool waitFor(std::size_t n) const {
        for (int i = 0; i < 400; ++i) {
            if (seen().size() >= n) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

private:
    const OutputEngine& engine_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

TEST_F(ChangeFrames, OnTheOutputThreadAPressBetweenTicksLeavesBeforeTheNextTick) {
    Recorder recorder(engine);
    engine.setFrameListener(&recorder);
    engine.startTick(false);
    ASSERT_TRUE(recorder.waitFor(3));
    // Idle: every frame is a tick's.
    EXPECT_EQ(engine.changeFrameCount(), 0u);

    // 10 ms after a tick.
    const std::size_t lastTick = recorder.seen().size();
    ASSERT_TRUE(recorder.waitFor(lastTick + 1));
    std::this_thread::sleep_for(10ms);
    const std::uint64_t ticksAtPress = engine.tickCount();
    press(true);
    for (int i = 0; i < 200 && recorder.seen().back().flash != FlashLevel; ++i) std::this_thread::sleep_for(1ms);
    // 1 ms after the press went out, the flash's level moves.
    std::this_thread::sleep_for(1ms);
    image.set(pictureLevelByte(Flash, FlashChannel), FlashLevel + 1);
    ASSERT_TRUE(recorder.waitFor(recorder.seen().size() + 3));
    engine.stopTick();

    const auto seen = recorder.seen();
    std::size_t pressed = 0;
    while (pressed < seen.size() && seen[pressed].flash != FlashLevel) ++pressed;
    ASSERT_LT(pressed + 1, seen.size());
    EXPECT_EQ(seen[pressed].ticksBefore, ticksAtPress) << "a tick came first";
    EXPECT_EQ(seen[pressed + 1].changesBefore, seen[pressed].changesBefore + 1) << "not a change frame";
    std::size_t moved = pressed;
    while (moved < seen.size() && seen[moved].flash != FlashLevel + 1) ++moved;
    ASSERT_LT(moved, seen.size());
    EXPECT_EQ(moved, pressed + 1);
    // No two frames closer than the wire time, ticks or changes (the
    // listener hears each a few microseconds after its start).
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].at - seen[i - 1].at, link.frameWireTime() - 1ms) << "frame " << i;
}

// A music source republishes its grid from a thread of its own while the
// output thread runs: the scene steps on the beats, once a beat, and the
// frames stay apart by the wire time.
TEST_F(ChangeFrames, OnTheOutputThreadAGridFromAnotherThreadStepsTheShowOnItsBeats) {
    image.set(param::LastScene, 1);
    engine.controls().playing.store(true);
    Recorder recorder(engine);
    engine.setFrameListener(&recorder);
    engine.startTick(false);
    ASSERT_TRUE(recorder.waitFor(2));
    const auto start = Clock::now();
    MusicGrid grid;
    grid.period = 130ms;
    grid.anchor = start + 40ms;
    std::thread source([&] {
        for (int i = 0; i < 100; ++i) {  // half a second of estimates, each a little off
            MusicGrid g = grid;
            g.anchor += std::chrono::microseconds((i % 3) * 100);
            engine.followMusic(g, Clock::now());
            std::this_thread::sleep_for(5ms);
        }
    });
    source.join();
    std::this_thread::sleep_for(100ms);
    const auto stopping = Clock::now();
    engine.stopTick();
    // One step a beat (40, 170, 300 … ms after the start) up to the stop,
    // however long the machine took: never two for one beat, none missed.
    const auto due = (stopping - grid.anchor) / grid.period + 1;
    const auto beats = static_cast<std::int64_t>(engine.lastBeat().beats);
    EXPECT_GE(beats, due - 1);
    EXPECT_LE(beats, due + 1);
    const auto seen = recorder.seen();
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].at - seen[i - 1].at, link.frameWireTime() - 1ms) << "frame " << i;
}

// The outputs' leads on the output thread: a beat's frame reaches each
// output that much before the beat (the longer lead sets when the tick lays
// it; the output with the shorter one holds it back by the difference),
// and a change nobody planned still goes at once.
struct Leads {
    int usbMs, networkMs;
};

class OutputLeads : public ChangeFrames, public ::testing::WithParamInterface<Leads> {};

class NetworkFrames final : public FrameListener {
public:
    struct Seen {
        Clock::time_point wire;  // when the network output would send it
        bool flash;
    };
    void frameReady(const Frame& f) override { frameReady(f, Clock::time_point::min()); }
    void frameReady(const Frame& f, Clock::time_point notBefore) override {
        std::lock_guard lock(mutex_);
        seen_.push_back({std::max(notBefore, Clock::now()), f[BeatFlashSlot] == 255});
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    static constexpr std::size_t BeatFlashSlot = 40;

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// How far each beat's first flashed frame fell from its beat, in ms, sorted.
std::vector<double> offsetsFromBeats(const std::vector<Clock::time_point>& flashed, Clock::time_point anchor,
                                     Clock::duration period) {
    std::vector<double> offsets;
    Clock::time_point last{};
    for (const Clock::time_point at : flashed) {
        if (!offsets.empty() && at - last < period / 2) continue;  // the same beat's
        last = at;
        // The nearest beat: anchor + k·period.
        const auto k = ((at - anchor) + period / 2) / period;
        offsets.push_back(std::chrono::duration<double, std::milli>(at - (anchor + k * period)).count());
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

TEST_P(OutputLeads, EachOutputGetsTheBeatsFrameItsOwnLeadEarlyAndAnUnplannedPressAtOnce) {
    const Leads leads = GetParam();
    engine.writer().lead(std::int64_t{leads.usbMs} * 1'000'000);
    engine.writer().networkLead(std::int64_t{leads.networkMs} * 1'000'000);
    engine.writer().beatFlash(NetworkFrames::BeatFlashSlot);
    NetworkFrames network;
    engine.setFrameListener(&network);
    constexpr auto period = 300ms;
    // A music grid (Link, a MIDI clock, …): beats whose time is known ahead.
    MusicGrid grid;
    grid.period = period;
    grid.anchor = Clock::now() + 235ms;  // off the ticks' own grid
    const Clock::time_point anchor = grid.anchor;
    engine.startTick(false);
    engine.followMusic(grid, Clock::now());
    std::this_thread::sleep_for(period * 4 + period / 3);
    // A press a third of a beat after a beat: nothing planned, so no hold.
    const Clock::time_point pressed = Clock::now();
    press(true);
    std::this_thread::sleep_for(period * 2);
    engine.stopTick();

    const FakeDriver::Written usb = driver.written();
    std::vector<Clock::time_point> usbFlashes, networkFlashes;
    Clock::time_point usbPress = Clock::time_point::max();
    for (std::size_t i = 0; i < usb.packets.size(); ++i) {
        const std::vector<std::uint8_t>& p = usb.packets[i];
        // Slot 40 at full goes as FF F7 (slots below it are 0: no escape shifts it).
        if (p.size() > 43 && p[42] == 0xFF && p[43] == 0xF7) usbFlashes.push_back(usb.times[i]);
        if (p.size() > 12 && p[2 + FlashChannel] == FlashLevel && usb.times[i] < usbPress) usbPress = usb.times[i];
    }
    for (const NetworkFrames::Seen& s : network.seen())
        if (s.flash) networkFlashes.push_back(s.wire);
    for (const auto& [name, flashed, leadMs] :
         {std::tuple{"USB", usbFlashes, leads.usbMs}, std::tuple{"network", networkFlashes, leads.networkMs}}) {
        const std::vector<double> offsets = offsetsFromBeats(flashed, anchor, period);
        ASSERT_GE(offsets.size(), 4u) << name;
        // The median beat within 2 ms of its lead, and hardly any beat further.
        EXPECT_NEAR(offsets[offsets.size() / 2], -leadMs, 2.0) << name;
        EXPECT_NEAR(offsets.front(), -leadMs, 8.0) << name;
        EXPECT_NEAR(offsets.back(), -leadMs, 8.0) << name;
    }
    ASSERT_NE(usbPress, Clock::time_point::max());
    EXPECT_LT(usbPress - pressed, link.frameWireTime() + 5ms) << "the unplanned press waited";
}

INSTANTIATE_TEST_SUITE_P(UsbAndNetwork, OutputLeads,
                         ::testing::Values(Leads{30, 0}, Leads{0, 60}, Leads{80, 30}, Leads{0, 0}));

}  // namespace
}  // namespace orv
