/*
 * These tests drive a FrameAssembler one tick at a time and read the resulting slots. A tick is
 * SborDmxStroki followed by ManualDmx, and the frame is read after both. The show image, output
 * controls, step table and patch table are shared with the assembler, so what a test changes in
 * them takes effect at the next tick. The first group covers fades and the layers over them, the
 * second the patch's separation from the running fade, and the third the merging of a DMX input.
 */
#include <gtest/gtest.h>

#include "output/FrameAssembly.h"

namespace orv {
namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// One tick's move of one level: from goes towards target by at most rate. Levels are 8 bits wide,
// so a step can wrap at either end, and the rows cover both.
struct ApproachCase {
    std::uint8_t from, target, rate, result;
};

class Approach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(Approach, MovesTowardsTargetNeverPast) {
    const auto& c = GetParam();
    EXPECT_EQ(approach(c.from, c.target, c.rate), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Approach,
    ::testing::Values(ApproachCase{0, 255, 10, 10}, ApproachCase{250, 255, 10, 255},   // 260 wraps to 4: snaps
                      ApproachCase{240, 250, 10, 250},                                  // lands exactly
                      ApproachCase{245, 250, 10, 250},                                  // would pass: snaps
                      ApproachCase{255, 0, 10, 245}, ApproachCase{5, 0, 10, 0},         // 5-10 wraps: snaps
                      ApproachCase{100, 90, 20, 90}, ApproachCase{100, 200, 0, 100},    // rate 0 freezes
                      ApproachCase{0, 255, 255, 255}, ApproachCase{255, 0, 255, 0},     // 255 arrives at once
                      ApproachCase{77, 77, 9, 77}));

class Assembly : public ::testing::Test {
protected:
    // With rate 255 on all channels a level reaches its scene value in one tick. A test that wants
    // a visible fade lowers the rate of its own channel.
    void SetUp() override {
        controls.crossfadeMode.store(CrossfadeMode::Faders);
        for (int c = 0; c < 256; ++c) image.set(rateByte(static_cast<std::uint8_t>(c)), 255);
    }
    void tick() {
        assembler.SborDmxStroki();
        assembler.ManualDmx();
    }
    // Scene 0 is the one shown until a test changes param::CurrentScene.
    void setScene(std::uint8_t scene, std::uint8_t channel, std::uint8_t level) {
        image.DataWrite(scene, channel, level);
    }
    // Sets a channel's membership flag and its level in picture p. The picture takes effect once
    // its pictureChecked entry is on as well.
    void setPicture(std::size_t p, std::uint8_t channel, std::uint8_t flag, std::uint8_t level) {
        image.set(pictureFlagByte(p, channel), flag);
        image.set(pictureLevelByte(p, channel), level);
    }
    std::uint8_t slot(std::size_t i) const { return assembler.frame()[i]; }

    ShowImage image;
    OutputControls controls;
    StepTable steps;
    PatchTable patch;
    // Declared after the four objects it is built from, because members are constructed in
    // declaration order.
    FrameAssembler assembler{image, controls, steps, patch};
};

TEST_F(Assembly, FaderRate10Takes26TicksFrom0To255) {
    image.set(rateByte(1), 10);
    setScene(0, 1, 255);
    // 25 ticks of 10 reach 250. The 26th would give 260, which does not fit in a byte, so it lands
    // on 255.
    for (int t = 1; t <= 25; ++t) {
        tick();
        ASSERT_EQ(slot(1), 10 * t) << "tick " << t;
    }
    tick();
    EXPECT_EQ(slot(1), 255);
}

TEST_F(Assembly, FaderRate0FreezesAndRate255FollowsAtOnce) {
    image.set(rateByte(2), 0);
    setScene(0, 2, 200);
    // Channel 3 keeps the rate of 255 from SetUp and serves as the contrast to the frozen channel
    // 2.
    setScene(0, 3, 200);
    tick();
    EXPECT_EQ(slot(2), 0);
    EXPECT_EQ(slot(3), 200);
    setScene(0, 3, 17);
    tick();
    EXPECT_EQ(slot(2), 0);
    EXPECT_EQ(slot(3), 17);
}

TEST_F(Assembly, FadeFollowsTheCurrentScene) {
    setScene(0, 4, 10);
    setScene(5, 4, 90);
    image.set(param::CurrentScene, 5);
    tick();
    EXPECT_EQ(slot(4), 90);
    EXPECT_EQ(assembler.target(4), 90);
}

TEST_F(Assembly, AutomaticWhileStoppedFollowsAtOnce) {
    controls.crossfadeMode.store(CrossfadeMode::Automatic);
    // A step of 1 would give level 1 after this tick if it were applied; 200 shows that steps do
    // not count while playing is off.
    steps.set(1, 1);
    setScene(0, 1, 200);
    tick();
    EXPECT_EQ(slot(1), 200);
}

TEST_F(Assembly, AutomaticWhilePlayingMovesByStepsWithoutOvershoot) {
    controls.crossfadeMode.store(CrossfadeMode::Automatic);
    controls.playing.store(true);
    steps.set(1, 30);
    setScene(0, 1, 100);
    std::uint8_t previous = 0;
    // The levels run 30, 60, 90, 100 and then hold, so ten ticks cover both the arrival and the
    // rest after it.
    for (int t = 0; t < 10; ++t) {
        tick();
        ASSERT_GE(slot(1), previous);
        ASSERT_LE(slot(1), 100);
        previous = slot(1);
    }
    EXPECT_EQ(slot(1), 100);
    // and back down
    setScene(0, 1, 5);
    tick();
    EXPECT_EQ(slot(1), 70);
    // From 70 the level goes 40, 10 and then 5, where another full step would pass the target; the
    // remaining ticks hold it.
    for (int t = 0; t < 5; ++t) tick();
    EXPECT_EQ(slot(1), 5);
}

TEST_F(Assembly, OffModeJumpsAndNoModeLeavesTheSceneAlone) {
    // Rate 1 would show as level 1 after the first tick, so 123 proves that Off ignores the rate.
    image.set(rateByte(1), 1);
    controls.crossfadeMode.store(CrossfadeMode::Off);
    setScene(0, 1, 123);
    tick();
    EXPECT_EQ(slot(1), 123);
    controls.crossfadeMode.store(CrossfadeMode::None);
    setScene(0, 1, 9);
    tick();
    // The scene now says 9, but with mode None the slot keeps the level it had.
    EXPECT_EQ(slot(1), 123);
}

TEST_F(Assembly, PictureFlagMustBeExactlyOneAndLaterPictureWins) {
    setPicture(0, 10, 1, 50);
    setPicture(3, 10, 1, 60);
    setPicture(0, 11, 2, 70);  // flag 2: not a member
    controls.pictureChecked[0].store(true);
    controls.pictureChecked[3].store(true);
    tick();
    EXPECT_EQ(slot(10), 60);
    EXPECT_EQ(slot(11), 0);
    // Unchecking picture 3 uncovers picture 0's level for the same channel.
    controls.pictureChecked[3].store(false);
    tick();
    EXPECT_EQ(slot(10), 50);
}

TEST_F(Assembly, BlackoutDarkensManualLevels) {
    controls.manualMode.store(true);
    controls.pageOffset.store(0);
    controls.stripChecked[2].store(true);
    controls.faderLevel[2].store(180);
    tick();
    // A strip drives channel pageOffset + strip + 1, here 0 + 2 + 1 = 3.
    EXPECT_EQ(slot(3), 180);
    controls.blackout.store(true);
    tick();
    EXPECT_EQ(slot(3), 0);
}

// Blackout darkens the whole frame, to the last channel, pictures and
// manual faders included.
TEST_F(Assembly, BlackoutDarkensEveryChannelToTheLast) {
    controls.crossfadeMode.store(CrossfadeMode::Off);
    for (int c = 1; c <= 255; ++c) setScene(0, c, 200);
    setPicture(4, 255, 1, 250);
    controls.pictureChecked[4].store(true);
    controls.manualMode.store(true);
    controls.pageOffset.store(228);
    controls.stripChecked[26].store(true);
    // 240 lies below the picture's 250 on purpose: the slot reading 240 shows that the manual
    // fader replaces the level under it rather than the higher one winning. The channel is 228 +
    // 26 + 1 = 255.
    controls.faderLevel[26].store(240);
    tick();
    EXPECT_EQ(slot(1), 200);
    EXPECT_EQ(slot(255), 240);
    controls.blackout.store(true);
    tick();
    // Runs to 512, past the 255 console channels, so the upper slots are checked as well.
    for (int c = 1; c <= 512; ++c) ASSERT_EQ(slot(c), 0) << "channel " << c;
}

// The hand scan's Y of a selected last channel lands in slot 256 only while
// its priority lasts; afterwards the slot holds what the frame holds without it.
TEST_F(Assembly, SlotAfterTheLastChannelEmptiesWhenHandScanPriorityEnds) {
    image.set(selectByte(255), 1);
    controls.handScanX.store(10);
    controls.handScanY.store(222);
    controls.handScanPriority.store(true);
    tick();
    EXPECT_EQ(slot(255), 10);
    EXPECT_EQ(slot(256), 222);
    controls.handScanPriority.store(false);
    // Slot 256 has no scene level that would overwrite it, so the old Y of 222 has to be cleared
    // by the tick itself. Several ticks show that it does not come back.
    for (int t = 0; t < 3; ++t) {
        tick();
        EXPECT_EQ(slot(256), 0) << "tick " << t;
    }
}

TEST_F(Assembly, ManualFadersFollowThePageOffset) {
    controls.manualMode.store(true);
    controls.pageOffset.store(228);
    controls.stripChecked[26].store(true);
    controls.faderLevel[26].store(99);
    controls.stripChecked[0].store(true);
    controls.faderLevel[0].store(11);
    tick();
    EXPECT_EQ(slot(255), 99);
    EXPECT_EQ(slot(229), 11);
    controls.manualMode.store(false);
    tick();
    EXPECT_EQ(slot(255), 0);  // rate 255: back to the scene at once
}

// Picture M is laid on after the blackout. Channel 21 has flag 0 and channel 22 has just a scene
// level, so both stay dark while channel 20 lights.
TEST_F(Assembly, MacroOutLightsPictureMThroughBlackout) {
    setPicture(MacroPicture, 20, 1, 222);
    setPicture(MacroPicture, 21, 0, 111);
    setScene(0, 22, 90);
    controls.blackout.store(true);
    tick();
    EXPECT_EQ(slot(20), 0);
    controls.macroOut.store(true);  // whatever picture M's own check box says
    tick();
    EXPECT_EQ(slot(20), 222);
    EXPECT_EQ(slot(21), 0);
    EXPECT_EQ(slot(22), 0);
}

TEST_F(Assembly, HandScanLaysXAndYOnSelectedPairs) {
    image.set(selectByte(10), 1);
    image.set(selectByte(255), 1);
    controls.handScanX.store(40);
    controls.handScanY.store(80);
    tick();
    // Selection alone changes nothing; the pair is written once handScanPriority is on.
    EXPECT_EQ(slot(10), 0);
    controls.handScanPriority.store(true);
    tick();
    EXPECT_EQ(slot(10), 40);
    EXPECT_EQ(slot(11), 80);
    EXPECT_EQ(slot(255), 40);
    EXPECT_EQ(slot(256), 80);  // Y of channel 255 lands in slot 256
    for (std::size_t i = 257; i < FrameSize; ++i) ASSERT_EQ(slot(i), 0) << i;
}

TEST_F(Assembly, AutomataWriteTheirFourChannelsWhileLive) {
    AutomatonOutput& a = controls.automata[1];
    // The stored number is one below the first channel written: 20 drives channels 21 to 24, and
    // the checks on 20 and 25 guard both edges.
    a.firstChannel.store(20);
    a.publish({100, 101, 102, 103}, false);
    // The levels are published but the second argument is false, so the tick leaves them out.
    tick();
    EXPECT_EQ(slot(21), 0);
    a.publish({100, 101, 102, 103}, true);
    tick();
    EXPECT_EQ(slot(20), 0);
    EXPECT_EQ(slot(21), 100);
    EXPECT_EQ(slot(24), 103);
    EXPECT_EQ(slot(25), 0);
}

TEST_F(Assembly, PatchRoutesSourcesAndDarkensSourcesAbove255) {
    setScene(0, 1, 11);
    setScene(0, 5, 55);
    // The first argument is the output and the second its source: output 5 shows channel 1's 11 in
    // place of its own 55. Output 7 asks for source 300, past the 255 console channels, and goes
    // dark although its scene level is 77.
    patch.setEntry(5, 1);
    patch.setEntry(7, 300);
    setScene(0, 7, 77);
    tick();
    EXPECT_EQ(slot(1), 11);
    EXPECT_EQ(slot(5), 11);
    EXPECT_EQ(slot(7), 0);
}

TEST_F(Assembly, IdentityPatchLeavesTheFrameAsAssembled) {
    for (int c = 1; c <= 255; ++c) setScene(0, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c));
    tick();
    for (int c = 1; c <= 255; ++c) ASSERT_EQ(slot(static_cast<std::size_t>(c)), c);
    EXPECT_EQ(slot(0), 0);
}

// Slot 0 is the start code, so a picture entry or hand scan selection in row 0 must not reach it.
TEST_F(Assembly, StartCodeStaysZeroWhateverRowZeroHolds) {
    setPicture(0, 0, 1, 0xCC);
    image.set(selectByte(0), 1);
    controls.pictureChecked[0].store(true);
    controls.handScanPriority.store(true);
    controls.handScanX.store(0xAA);
    tick();
    EXPECT_EQ(slot(0), 0);
}

TEST_F(Assembly, ClearRequestZeroesTheRunningFrameBeforeTheNextFade) {
    image.set(rateByte(1), 10);
    setScene(0, 1, 255);
    // 26 ticks are enough to reach 255 at rate 10; 30 leave some margin.
    for (int t = 0; t < 30; ++t) tick();
    ASSERT_EQ(slot(1), 255);
    // The request is carried out within the next tick, ahead of its fade step, so that tick ends
    // at 0 + 10. Without the clear it would still read 255.
    assembler.requestClear();
    tick();
    EXPECT_EQ(slot(1), 10);  // faded up again from 0
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Same objects as Assembly but without its SetUp, so these tests set the rates they rely on
// themselves.
class PatchFeedback : public ::testing::Test {
protected:
    ShowImage image;
    OutputControls controls;
    StepTable steps;
    PatchTable patch;
    FrameAssembler assembler{image, controls, steps, patch};
    void tick() {
        assembler.SborDmxStroki();
        assembler.ManualDmx();
    }
};

// A swap of two outputs: each carries the other's fade, smoothly, never
// flickering between the two.
TEST_F(PatchFeedback, ASwappedPairFadesWithoutFlicker) {
    image.set(rateByte(110), 10);
    image.set(rateByte(111), 10);
    image.DataWrite(0, 110, 200);
    patch.setEntry(110, 111);
    patch.setEntry(111, 110);
    for (int t = 1; t <= 25; ++t) {
        tick();
        EXPECT_EQ(assembler.frame()[110], 0) << "tick " << t;
        // Output 111 carries channel 110, which arrives at 200 on tick 20. Output 110 carries
        // channel 111, which stays at 0. If the next fade step started from the patched frame,
        // channel 110 would begin from 0 on each tick and never climb past 10; runningFrame()
        // shows the unpatched levels that the fade goes on from.
        EXPECT_EQ(assembler.frame()[111], std::min(10 * t, 200)) << "tick " << t;
        EXPECT_EQ(assembler.runningFrame()[110], std::min(10 * t, 200)) << "tick " << t;
    }
}

// A shifted patch in both fade modes: outputs take their source's level only.
TEST_F(PatchFeedback, AShiftedPatchNeverFeedsBackIntoTheFade) {
    for (CrossfadeMode mode : {CrossfadeMode::Faders, CrossfadeMode::Automatic}) {
        // Fresh objects for each mode, so no level from the first pass can reach the second.
        ShowImage img;
        OutputControls ctl;
        StepTable st;
        PatchTable pt;
        FrameAssembler a{img, ctl, st, pt};
        ctl.crossfadeMode.store(mode);
        ctl.playing.store(true);
        for (int c = 130; c <= 140; ++c) {
            // Both the fader rate and the automatic step are 10, so the level climbs gradually in
            // either mode and any feedback has ticks to spread in.
            img.set(rateByte(static_cast<std::uint8_t>(c)), 10);
            st.set(static_cast<std::uint8_t>(c), 10);
        }
        img.DataWrite(0, 130, 200);
        // Outputs 130 to 139 take sources 131 to 140, which are all 0. The 200 on channel 130 goes
        // to none of them, so a level above 0 there could come only from patched output leaking
        // back into the fade.
        for (int o = 130; o <= 139; ++o) pt.setEntry(static_cast<std::size_t>(o), static_cast<std::uint16_t>(o + 1));
        for (int t = 0; t < 40; ++t) {
            a.SborDmxStroki();
            a.ManualDmx();
            for (int o = 130; o <= 139; ++o) ASSERT_EQ(a.frame()[static_cast<std::size_t>(o)], 0) << "output " << o << " tick " << t;
        }
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The DMX input meets the frame as it leaves, slot for slot.
class InputMerging : public Assembly {
protected:
    void SetUp() override {
        // The base set-up has to run too: its rates of 255 let the console's side arrive within
        // one tick, so the merge results do not depend on a fade.
        Assembly::SetUp();
        assembler.mergeFrom(&input);
        input.setLive(true);
    }
    void merge(InputMerge mode) { controls.inputMerge.store(static_cast<std::uint8_t>(mode)); }
    // Takes a channel counted from 1, as slots are, while the universe counts from 0: channel 5 is
    // index 4. Channel 0 would wrap the unsigned index.
    void in(std::size_t channel, std::uint8_t level) { input.set(channel - 1, level); }
    InputUniverse input;
};

TEST_F(InputMerging, HtpTakesTheHigherOfTheTwoAndLossGivesTheConsolesOwnBack) {
    setScene(0, 5, 100);
    in(5, 60);
    in(6, 200);
    in(300, 90);  // past the console's own channels: the input alone
    merge(InputMerge::Htp);
    tick();
    EXPECT_EQ(slot(5), 100);
    EXPECT_EQ(slot(6), 200);
    EXPECT_EQ(slot(300), 90);
    controls.blackout.store(true);  // the console's blackout is its own levels'
    tick();
    // Blackout takes the console's 100 to 0, so the input's 60 is now the higher one.
    EXPECT_EQ(slot(5), 60);
    EXPECT_EQ(slot(6), 200);
    controls.blackout.store(false);
    // The input's levels stay stored while it is not live; they merely stop counting in the merge.
    input.setLive(false);
    tick();
    EXPECT_EQ(slot(5), 100);
    EXPECT_EQ(slot(6), 0);
    EXPECT_EQ(slot(300), 0);
    merge(InputMerge::None);
    input.setLive(true);
    tick();
    // The input is live again and still holds 200 for this channel, so 0 comes from the mode
    // alone.
    EXPECT_EQ(slot(6), 0) << "not merged";
}

// Under LTP a slot belongs to the side whose level changed last, whichever level is higher. The
// input takes slot 5 with 30 against the console's 100, and later with 40 against 120.
TEST_F(InputMerging, LtpGoesToTheLatestChangeOnEitherSide) {
    setScene(0, 5, 100);
    in(5, 60);
    merge(InputMerge::Ltp);
    tick();
    EXPECT_EQ(slot(5), 100) << "input that comes up takes no slot by being there";
    in(5, 30);
    tick();
    EXPECT_EQ(slot(5), 30) << "the input's change wins";
    // Neither side changes in this tick, which shows that ownership is remembered from one tick to
    // the next.
    tick();
    EXPECT_EQ(slot(5), 30) << "and holds while nothing changes";
    setScene(0, 5, 120);
    tick();
    EXPECT_EQ(slot(5), 120) << "the console's next change wins back";
    in(5, 40);
    tick();
    EXPECT_EQ(slot(5), 40);
    EXPECT_EQ(slot(6), 0) << "a slot nobody moved stays the console's";
    // Lost: the console's own, and input back afresh takes nothing until it moves.
    input.setLive(false);
    tick();
    EXPECT_EQ(slot(5), 120);
    input.setLive(true);
    tick();
    EXPECT_EQ(slot(5), 120);
    // A change of one level, 40 to 41, is enough to take the slot.
    in(5, 41);
    tick();
    EXPECT_EQ(slot(5), 41);
}

}  // namespace
}  // namespace orv
