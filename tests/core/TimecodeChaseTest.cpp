// The show chasing timecode, on a fixed clock with the output tick run by
// hand: each cue's scene in the frame of its time, a relocation and time
// running back at once, conveyor and stop cues run at their time, silence
// held through the freewheel and then no more stepping.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "core/TimecodeChase.h"
#include "tests/TestFolder.h"
#include "tests/output/FakeDriver.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orv::TimecodeRate;

class Chase : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = orv::test::testFolder("orv-chase");
        std::filesystem::create_directories(home_ / "SHOW");
        setenv("ORVANTIS_HOME", home_.c_str(), 1);
        orv::registerConsoleControls(console);
        console.core.image().set(orv::param::LastScene, 5);
        console.core.cues() = orv::readCueText("01:00:00:00 scene 1\n01:00:02:12 scene 2\n01:00:03:00 conveyor 4\n01:00:03:10 stop\n",
                                               TimecodeRate::Fps25, 5);
        ASSERT_TRUE(console.core.cues().problems.empty());
        chase.configure(TimecodeRate::Fps25, {}, 10);
        console.play();
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // The code at `code` (HH:MM:SS:FF plus ms) standing at t0 + `at`.
    orv::TimecodePosition position(const char* code, std::chrono::milliseconds plus, std::chrono::milliseconds at,
                                   bool forward = true, bool jumped = false) {
        orv::TimecodePosition p;
        p.code = orv::timeOf(orv::frameNumber(*orv::parseTimecode(code, TimecodeRate::Fps25), TimecodeRate::Fps25),
                             TimecodeRate::Fps25) + plus;
        p.at = t0 + at;
        p.forward = forward;
        p.jumped = jumped;
        return p;
    }
    int sceneAt(std::chrono::milliseconds ms) {
        console.engine.tick(t0 + ms);
        return console.core.image().currentScene();
    }

    std::filesystem::path home_;
    orv::Console console{std::make_unique<orv::test::FakeDriver>()};
    std::vector<orv::Cue> ran;
    orv::TimecodeChase chase{{console.engine, console.core.cues(), [this](int s) { console.setScene(s); },
                              [this](int s) { console.sceneReached(static_cast<std::uint8_t>(s)); },
                              [this](const orv::Cue& c) { ran.push_back(c); }, [this] { console.stop(); }}};
    const Clock::time_point t0 = Clock::now() + 10s;
};

TEST_F(Chase, EachCuesSceneLeavesInTheFrameOfItsTimeAndTheSequencerHolds) {
    chase.follow(position("00:59:58:00", 0ms, 0ms));
    EXPECT_FALSE(console.playing()) << "the sequencer does not step the show while the code chases";
    EXPECT_EQ(sceneAt(1990ms), 0);
    EXPECT_EQ(sceneAt(2000ms), 1) << "the cue's frame, at its time";
    chase.poll(t0 + 2001ms);
    EXPECT_EQ(console.controls.value("scene"), 1);
    // The code keeps coming; the next cue (2.48 s after the first) is planned from it.
    chase.follow(position("01:00:00:00", 100ms, 2100ms));
    EXPECT_EQ(sceneAt(4470ms), 1);
    EXPECT_EQ(sceneAt(4480ms), 2);
    chase.poll(t0 + 4481ms);
    // The conveyor cue and the stop cue run at their times.
    chase.follow(position("01:00:02:12", 20ms, 4500ms));
    sceneAt(5000ms);
    chase.poll(t0 + 5001ms);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].kind, orv::Cue::Kind::Conveyor);
    EXPECT_EQ(ran[0].value, 4);
    chase.follow(position("01:00:03:00", 10ms, 5010ms));
    sceneAt(5400ms);
    chase.poll(t0 + 5401ms);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1].kind, orv::Cue::Kind::Stop);
}

// The code's next position comes a hair after the cue's time, before the
// tick of that time has run: the cue still leaves in its own frame.
TEST_F(Chase, ACueWhoseTimeHasJustComeStaysPlannedForItsFrame) {
    chase.follow(position("00:59:58:00", 0ms, 0ms));
    chase.follow(position("01:00:00:00", 1ms, 2001ms));
    EXPECT_EQ(sceneAt(2000ms), 1) << "taken back before its frame";
    chase.poll(t0 + 2002ms);
    chase.follow(position("01:00:00:00", 11ms, 2011ms));
    EXPECT_EQ(sceneAt(4470ms), 1);
    EXPECT_EQ(sceneAt(4480ms), 2) << "the next cue planned once the first was taken up";
}

TEST_F(Chase, ARelocationAndTimeRunningBackGoToTheCueInForceAtOnce) {
    chase.follow(position("00:59:58:00", 0ms, 0ms));
    // Past the very cue that is planned: at once, not when the plan said.
    chase.follow(position("01:00:01:00", 0ms, 50ms, true, true));
    EXPECT_EQ(console.core.image().currentScene(), 1);
    chase.follow(position("01:00:04:00", 0ms, 100ms, true, true));
    EXPECT_EQ(console.core.image().currentScene(), 2) << "the last scene cue before 01:00:04:00, at once";
    EXPECT_TRUE(ran.empty()) << "a jump runs no conveyor cue";
    chase.follow(position("01:00:01:00", 0ms, 200ms, false));
    EXPECT_EQ(console.core.image().currentScene(), 1);
    chase.follow(position("00:59:59:00", 0ms, 300ms, false));
    EXPECT_EQ(console.core.image().currentScene(), 1) << "before the first cue the scene stands";
    // Forwards again from 00:59:59:00: the first cue lands a second later.
    chase.follow(position("00:59:59:00", 0ms, 400ms));
    console.core.image().set(orv::param::CurrentScene, 0);
    EXPECT_EQ(sceneAt(1390ms), 0);
    EXPECT_EQ(sceneAt(1400ms), 1);
}

TEST_F(Chase, SilenceIsHeldThroughTheFreewheelThenTheChaseStops) {
    chase.follow(position("00:59:59:00", 0ms, 0ms));
    chase.poll(t0 + 300ms);
    EXPECT_TRUE(chase.chasing()) << "10 frames at 25 fps: 400 ms";
    chase.poll(t0 + 401ms);
    EXPECT_FALSE(chase.chasing());
    EXPECT_EQ(sceneAt(1000ms), 0) << "stopped: the planned cue is taken back";
    chase.follow(position("00:59:59:24", 0ms, 1100ms));
    EXPECT_TRUE(chase.chasing()) << "the code back: it chases again";
    EXPECT_EQ(sceneAt(1140ms), 1);
}

}  // namespace
