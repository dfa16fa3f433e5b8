// Presses that wait for the grid: each lands in the frame of its point, and
// only there, whoever pressed; a hair late goes at once; a second press takes
// the first back; without a grid, or unquantized, at once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "tests/TestFolder.h"
#include "tests/output/FakeDriver.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Quantized : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = orv::test::testFolder("orv-quantize");
        std::filesystem::create_directories(home_ / "SHOW");
        setenv("ORVANTIS_HOME", home_.c_str(), 1);
        orv::registerConsoleControls(console);
        console.core.image().set(orv::param::LastScene, 5);
        // The own tempo: a beat every 500 ms from t0, a bar every 2 s.
        console.engine.beatClock().restart(500, t0);
        console.quantizer.setClock([this] { return now; });
        settings.actions.fill("beat");
        console.quantizer.configure(settings);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // The output tick at t0 + ms, as the output thread runs it.
    void tickAt(std::chrono::milliseconds ms) { console.engine.tick(t0 + ms); }
    bool picture(int k) { return console.engine.controls().pictureShown(static_cast<std::size_t>(k)); }
    int waiting(const char* name) { return console.controls.value(std::string("wait/") + name).value_or(-1); }

    std::filesystem::path home_;
    orv::Console console{std::make_unique<orv::test::FakeDriver>()};
    orv::QuantizeSettings settings;
    const Clock::time_point t0 = Clock::now() + 10s;
    Clock::time_point now = t0;
};

TEST_F(Quantized, APressLandsInTheFrameOfTheNextBeatAndOnlyThere) {
    now = t0 + 120ms;
    ASSERT_TRUE(console.controls.set("picture/3", 1, orv::ChangeOrigin::Osc));
    EXPECT_FALSE(console.state.pictures[2].value()) << "the press waits";
    EXPECT_EQ(waiting("picture/3"), 1) << "every surface can show it waits";
    tickAt(450ms);
    EXPECT_FALSE(picture(2)) << "the frame before the beat";
    tickAt(500ms);
    EXPECT_TRUE(picture(2)) << "the beat's frame";
    console.quantizer.takeLanded();
    EXPECT_TRUE(console.state.pictures[2].value());
    EXPECT_EQ(waiting("picture/3"), 0);
    EXPECT_TRUE(console.engine.controls().pictureChecked[2].load());
}

TEST_F(Quantized, AHairLateIsOnTheBeatJustPastAtOnce) {
    now = t0 + 500ms + 30ms;  // within 40 ms of the beat
    ASSERT_TRUE(console.controls.set("blackout", 1, orv::ChangeOrigin::Midi));
    EXPECT_TRUE(console.state.blackout.value());
    EXPECT_TRUE(console.engine.controls().blackout.load());
    EXPECT_EQ(waiting("blackout"), 0);
}

TEST_F(Quantized, ASecondPressBeforeThePointTakesTheFirstBack) {
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("blackout", 1, orv::ChangeOrigin::Remote));
    EXPECT_EQ(waiting("blackout"), 1);
    now = t0 + 300ms;
    ASSERT_TRUE(console.controls.set("blackout", 1, orv::ChangeOrigin::Keys));
    EXPECT_EQ(waiting("blackout"), 0);
    tickAt(500ms);
    console.quantizer.takeLanded();
    EXPECT_FALSE(console.engine.controls().blackoutShown());
    EXPECT_FALSE(console.state.blackout.value());
}

// Each division, and "off", for a press 600 ms after t0.
TEST_F(Quantized, EachDivisionWaitsForItsOwnPoint) {
    struct Case {
        const char* how;
        std::chrono::milliseconds lands;  // 0: at once
    };
    for (const Case c : {Case{"off", 0ms}, Case{"beat", 1000ms}, Case{"half", 750ms}, Case{"bar", 2000ms}}) {
        SCOPED_TRACE(c.how);
        console.state.macroOut.set(false);
        console.state.blackout.set(false);
        settings.actions.fill(c.how);
        console.quantizer.configure(settings);
        now = t0 + 600ms;
        ASSERT_TRUE(console.controls.set("macro", 1, orv::ChangeOrigin::Osc));
        if (c.lands == 0ms) {
            EXPECT_TRUE(console.state.macroOut.value());
            continue;
        }
        EXPECT_FALSE(console.state.macroOut.value());
        tickAt(c.lands - 50ms);
        EXPECT_FALSE(console.engine.controls().macroShown());
        tickAt(c.lands);
        EXPECT_TRUE(console.engine.controls().macroShown());
        console.quantizer.takeLanded();
        EXPECT_TRUE(console.state.macroOut.value());
    }
}

// A tap shorter than the wait still flashes on the beat: the release lands
// on the frame after the press.
TEST_F(Quantized, AReleaseWhileThePressWaitsLandsOnTheFrameAfterIt) {
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("picture/1", 1, orv::ChangeOrigin::Osc));
    now = t0 + 150ms;
    ASSERT_TRUE(console.controls.set("picture/1", 0, orv::ChangeOrigin::Osc));
    tickAt(500ms);
    EXPECT_TRUE(picture(0));
    tickAt(550ms);
    EXPECT_FALSE(picture(0));
    console.quantizer.takeLanded();
    EXPECT_FALSE(console.state.pictures[0].value());
    // A release of a lit picture goes at once (release=now).
    console.state.pictures[0].set(true);
    now = t0 + 700ms;
    ASSERT_TRUE(console.controls.set("picture/1", 0, orv::ChangeOrigin::Osc));
    EXPECT_FALSE(console.state.pictures[0].value());
}

TEST_F(Quantized, AStoppedShowsSceneStepMovesOnTheBeat) {
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("scene/next", 1, orv::ChangeOrigin::Remote));
    EXPECT_EQ(console.core.image().currentScene(), 0);
    tickAt(500ms);
    EXPECT_EQ(console.core.image().currentScene(), 1) << "the scene moved in the beat's frame";
    console.quantizer.takeLanded();
    EXPECT_EQ(console.controls.value("scene"), 1);
}

TEST_F(Quantized, PlayStartsTheShowOnTheBeat) {
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("play", 1, orv::ChangeOrigin::Osc));
    EXPECT_FALSE(console.playing());
    tickAt(500ms);
    EXPECT_TRUE(console.engine.controls().playingShown());
    EXPECT_EQ(console.core.image().currentScene(), 1) << "the show moves on the beat it started on";
    console.quantizer.takeLanded();
    EXPECT_TRUE(console.playing());
}

// The grid re-estimated a hair earlier after the press was planned (a MIDI
// clock's pulses jitter): the beat's frame still carries the press, not the
// frame a wire time later.
TEST_F(Quantized, APressLandsInItsBeatsFrameWhenTheGridMovedAHairEarlier) {
    now = t0 + 120ms;
    ASSERT_TRUE(console.controls.set("picture/3", 1, orv::ChangeOrigin::Osc));
    console.engine.beatClock().restart(500, t0 - 1ms);  // the beat now falls at 499 ms
    tickAt(499ms);
    EXPECT_TRUE(picture(2)) << "the press missed its beat's frame";
}

// The lead: a planned change leaves that much before its point.
TEST_F(Quantized, WithALeadThePressLeavesThatMuchEarlier) {
    settings.leadMs = 30;
    console.quantizer.configure(settings);
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("picture/2", 1, orv::ChangeOrigin::Osc));
    tickAt(460ms);
    EXPECT_FALSE(picture(1));
    tickAt(470ms);
    EXPECT_TRUE(picture(1)) << "30 ms before the beat";
}

// "Вспышка на долю": the chosen slot at full in each beat's frame, and only there.
TEST_F(Quantized, TheBeatFlashLightsItsSlotInEveryBeatsFrameOnly) {
    console.quantizer.flashOnBeat(40);
    const auto slot = [this] { return console.engine.outputFrame().get(40); };
    tickAt(450ms);
    EXPECT_EQ(slot(), 0);
    tickAt(500ms);
    EXPECT_EQ(slot(), 255) << "the beat's frame";
    tickAt(550ms);
    EXPECT_EQ(slot(), 0) << "the next frame is the show's again";
    tickAt(1000ms);
    EXPECT_EQ(slot(), 255);
    console.quantizer.flashOnBeat(0);
    tickAt(1500ms);
    EXPECT_EQ(slot(), 0);
}

// The music held: no grid, so a quantized press goes at once.
TEST_F(Quantized, WithoutAGridAPressGoesAtOnce) {
    console.engine.beatClock().hold();
    now = t0 + 100ms;
    ASSERT_TRUE(console.controls.set("picture/4", 1, orv::ChangeOrigin::Osc));
    EXPECT_TRUE(console.state.pictures[3].value());
}

}  // namespace
