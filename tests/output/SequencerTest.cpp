/*
 * Checks the timing of scene playback with worked values: a tempo setting becomes a beat interval,
 * the interval a divisor and a label, and the divisor turns level differences between two scenes
 * into fade steps. A ShowImage carries the levels and scene numbers that the tested functions read
 * or move. The show clock and the conveyor captions are checked without an image.
 */
#include <gtest/gtest.h>

#include "effects/ConveyorLabels.h"
#include "output/Sequencer.h"

namespace orv {
namespace {

struct TempoCase {
    int temp, interval, divisor;
    const char* label;
};

TEST(Sequencer, TempoGivesIntervalDivisorAndLabel) {
    // The interval is the setting squared, 44 * 44 = 1936. 1936 / 50 is cut to divisor 38, and
    // 60000 / 1936 to 30 scenes a minute.
    const TempoCase cases[] = {
        {10, 100, 2, "600  Сцен/мин "},
        {44, 1936, 38, "30  Сцен/мин "},
        {170, 28900, 255, "2  Сцен/мин "},  // 578 clamped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(beatInterval(c.temp), c.interval);
        EXPECT_EQ(beatDivisor(c.interval), c.divisor);
        EXPECT_EQ(tempoLabel(c.interval), c.label);
    }
    // 40 / 50 gives 0, which is raised to 1 so that it can still be divided by.
    EXPECT_EQ(beatDivisor(40), 1);
}

TEST(Sequencer, StepsReachTheNewSceneInAboutOneBeat) {
    ShowImage image;
    StepTable steps;
    image.DataWrite(3, 1, 0);
    image.DataWrite(4, 1, 200);
    image.DataWrite(3, 2, 90);
    image.DataWrite(4, 2, 90);
    image.DataWrite(3, 3, 250);
    image.DataWrite(4, 3, 10);
    image.set(param::CurrentScene, 4);
    computeSteps(image, steps, beatInterval(44));
    EXPECT_EQ(steps.get(1), 5);  // 200 / 38
    EXPECT_EQ(steps.get(2), 1);  // equal levels still step 1
    EXPECT_EQ(steps.get(3), 6);  // 240 / 38, downwards
}

TEST(Sequencer, SceneZeroStepsFromTheReservedRow) {
    ShowImage image;
    StepTable steps;
    // Only scene 0 is written, so the row before it reads 0 and the step is (100 - 0) / 2.
    image.DataWrite(0, 1, 100);
    computeSteps(image, steps, 100);  // divisor 2
    EXPECT_EQ(steps.get(1), 50);
}

TEST(Sequencer, AdvanceWrapsAfterTheLastSceneAndFromBeyondIt) {
    ShowImage image;
    image.set(param::LastScene, 2);
    image.set(param::CurrentScene, 1);
    EXPECT_FALSE(advanceScene(image).wrapped);
    EXPECT_EQ(image.currentScene(), 2);
    EXPECT_TRUE(advanceScene(image).wrapped);
    EXPECT_EQ(image.currentScene(), 0);
    image.set(param::CurrentScene, 9);  // beyond the show
    EXPECT_TRUE(advanceScene(image).wrapped);
    EXPECT_EQ(image.currentScene(), 0);
    image.set(param::LastScene, 0);
    EXPECT_TRUE(advanceScene(image).wrapped);  // a one-scene show wraps every beat
}

TEST(ShowClock, CountsAndWrapsAfterADay) {
    ShowClock clock;
    for (int i = 0; i < 65; ++i) clock.tick();
    EXPECT_EQ(clock.text(true), "Шоу   = 0ч 1м 5с ");
    EXPECT_EQ(clock.text(false), "Паузa = 0ч 1м 5с ");
    clock.reset();
    // One tick short of a day is 23:59:59; the reset drops the 65 ticks counted above.
    for (int i = 0; i < 24 * 3600 - 1; ++i) clock.tick();
    EXPECT_EQ(clock.hours(), 23);
    clock.tick();
    EXPECT_EQ(clock.hours(), 0);
    EXPECT_EQ(clock.minutes(), 0);
}

TEST(ConveyorLabels, LetterAndShortNameOrEmpty) {
    // Letters follow the keyboard rows, 1 for Q up to 19 for L. Slot 20 has none, and only the
    // last extension is cut.
    EXPECT_EQ(conveyorCaption(1, "/shows/Party.orv").text, "Q=Party");
    EXPECT_TRUE(conveyorCaption(1, "/shows/Party.orv").filled);
    EXPECT_EQ(conveyorCaption(15, "C:\\KELMAR\\SHOW\\Gala.orv").text, "G=Gala");
    EXPECT_EQ(conveyorCaption(19, "").text, "L пусто");
    EXPECT_EQ(conveyorCaption(20, "").text, "пусто");
    EXPECT_FALSE(conveyorCaption(20, "").filled);
    EXPECT_EQ(conveyorCaption(20, "/a/b.c.orv").text, " b.c");
}

}  // namespace
}  // namespace orv
