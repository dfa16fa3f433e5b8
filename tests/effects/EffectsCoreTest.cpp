/*
 * Tests the effect logic without a window or an engine: the step tables and direction of the
 * automata, the static pictures stored in the show image, and the conveyor that picks the next
 * show, with its captions. Automata and conveyor are plain objects advanced by calls, so long
 * sequences run without timers. The picture functions use scene 0 and the select bytes of one
 * image as their work area, and a session keeps the show's own values aside while that area is in
 * use.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/Automaton.h"
#include "effects/StaticPictures.h"
#include "show/SceneEditing.h"

namespace orv {
namespace {

// Everything that is not the bright level becomes D, so the caller checks separately that the
// other values really are the dark level.
std::string pattern(const AutomatonLevels& l, std::uint8_t bright) {
    std::string s;
    for (std::uint8_t v : l) s += v == bright ? 'B' : 'D';
    return s;
}

TEST(Automaton, ProgramTableGivesEachStepItsFourLevels) {
    // Rows are step indexes 0..7 and columns are programs 1..4. Step 3 of program 2 is BDDB, that
    // is 200, 10, 10, 200.
    const char* expected[8][4] = {
        {"BDDD", "BBDD", "BBDD", "BDDD"}, {"DBDD", "DBBD", "DDBB", "BBDD"}, {"DDBD", "DDBB", "BBDD", "BBBD"},
        {"DDDB", "BDDB", "DDBB", "BBBB"}, {"BDDD", "BBDD", "DBBD", "DBBB"}, {"DBDD", "DBBD", "BDDB", "DDBB"},
        {"DDBD", "DDBB", "DBBD", "DDDB"}, {"DDDB", "BDDB", "BDDB", "DDDD"},
    };
    for (int step = 0; step < 8; ++step)
        for (int program = 1; program <= 4; ++program) {
            const AutomatonLevels l = programLevels(program, static_cast<std::uint8_t>(step), 200, 10);
            EXPECT_EQ(pattern(l, 200), expected[step][program - 1]) << "step " << step << " program " << program;
            for (std::uint8_t v : l) EXPECT_TRUE(v == 200 || v == 10);
        }
}

TEST(Automaton, BrightEqualToDarkHoldsThatLevelEverywhere) {
    for (int program = 1; program <= 4; ++program)
        for (int step = 0; step < 8; ++step)
            EXPECT_EQ(programLevels(program, static_cast<std::uint8_t>(step), 77, 77), (AutomatonLevels{77, 77, 77, 77}));
}

// Beats counted from 1; the direction runs are measured from the first
// backward beat on.
struct DirectionCase {
    int automaton;
    int firstBackward;
    int backwardRun;
    int forwardRun;
};

class AutomatonDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(AutomatonDirection, RunsForwardsThenAlternatesLapsBackAndForth) {
    const DirectionCase c = GetParam();
    const AutomatonSettings& s = Automata[static_cast<std::size_t>(c.automaton)];
    AutomatonRun run;
    std::vector<bool> backwards(1);  // index 0 unused
    std::vector<int> steps(1);
    for (int beat = 1; beat <= 1200; ++beat) {
        const std::uint8_t before = run.step;
        run.advance(s, 1, 255, 0);
        backwards.push_back(run.backwards);
        steps.push_back(run.step);
        EXPECT_EQ(run.step, run.backwards ? (before + 7) % 8 : (before + 1) % 8);
    }
    int first = 0;
    for (int b = 1; b < static_cast<int>(backwards.size()) && !first; ++b)
        if (backwards[static_cast<std::size_t>(b)]) first = b;
    EXPECT_EQ(first, c.firstBackward);
    EXPECT_EQ(steps[static_cast<std::size_t>(first)], 2);  // from step 3 to step 2
    // Run lengths from the first backward beat: back, forth, back, forth...
    std::vector<int> runs;
    int length = 0;
    bool dir = true;
    // A run is stored only when the direction changes, so the last one, cut off at beat 1200, is
    // not compared. For automaton 1 that leaves 13 full runs.
    for (std::size_t b = static_cast<std::size_t>(first); b < backwards.size(); ++b) {
        if (backwards[b] == dir) {
            ++length;
        } else {
            runs.push_back(length);
            length = 1;
            dir = backwards[b];
        }
    }
    ASSERT_GE(runs.size(), 4u);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], i % 2 == 0 ? c.backwardRun : c.forwardRun) << "run " << i;
}

// Automaton 1 goes forward for 75 beats, which from step 0 ends on step 3 (75 = 9 * 8 + 3), and
// turns on beat 76. The later runs are whole laps: 88 is 11 laps of 8 and 80 is 10.
INSTANTIATE_TEST_SUITE_P(Both, AutomatonDirection,
                         ::testing::Values(DirectionCase{0, 76, 88, 80}, DirectionCase{1, 92, 104, 96}),
                         [](const ::testing::TestParamInfo<DirectionCase>& p) {
                             return p.param.automaton == 0 ? std::string("Automaton1") : std::string("Automaton2");
                         });

TEST(Automaton, BeatIntervalIsTempoSquaredWithZeroReadAsTwenty) {
    EXPECT_EQ(automatonIntervalMs(5), 25);
    EXPECT_EQ(automatonIntervalMs(10), 100);
    EXPECT_EQ(automatonIntervalMs(50), 2500);
    EXPECT_EQ(automatonIntervalMs(0), 400);
}

class Pictures : public ::testing::Test {
protected:
    ShowImage image;
};

TEST_F(Pictures, ReadThenWriteKeepsMembersAndZeroesNonMembers) {
    image.set(pictureFlagByte(4, 10), 1);
    image.set(pictureLevelByte(4, 10), 150);
    image.set(pictureFlagByte(4, 11), 2);  // not a member
    image.set(pictureLevelByte(4, 11), 99);
    // Reading copies only the members' levels into scene 0 but takes the flags over as they are,
    // so channel 11 gets level 0 and select byte 2. Writing back from scene 0 then turns its
    // stored 99 into 0.
    readPicture(image, 4);
    EXPECT_EQ(image.DataRead(0, 10), 150);
    EXPECT_EQ(image.DataRead(0, 11), 0);
    EXPECT_EQ(image.get(selectByte(10)), 1);
    EXPECT_EQ(image.get(selectByte(11)), 2);
    savePicture(image, 4);
    EXPECT_EQ(image.get(pictureFlagByte(4, 10)), 1);
    EXPECT_EQ(image.get(pictureLevelByte(4, 10)), 150);
    EXPECT_EQ(image.get(pictureLevelByte(4, 11)), 0);
}

TEST_F(Pictures, WritingStoresAllLevelsOfSceneZeroMembersOrNot) {
    image.DataWrite(0, 3, 33);
    image.DataWrite(0, 200, 200);
    image.set(selectByte(3), 1);
    savePicture(image, 15);
    EXPECT_EQ(image.get(pictureFlagByte(15, 3)), 1);
    EXPECT_EQ(image.get(pictureFlagByte(15, 200)), 0);
    EXPECT_EQ(image.get(pictureLevelByte(15, 200)), 200);
    EXPECT_EQ(image.get(pictureLevelByte(15, 3)), 33);
}

TEST_F(Pictures, SceneChoiceCopiesTheNextSceneAnd255KeepsSceneZero) {
    image.DataWrite(0, 1, 10);
    image.DataWrite(5, 1, 50);
    image.set(selectByte(7), 1);
    // The argument is one below the scene that is copied: 4 fetches scene 5. After 255 the next
    // byte value is 0, so scene 0 keeps what it had.
    chooseEditScene(image, 4);
    EXPECT_EQ(image.DataRead(0, 1), 50);
    EXPECT_EQ(image.get(selectByte(7)), 0);
    chooseEditScene(image, 255);
    EXPECT_EQ(image.DataRead(0, 1), 50);
}

TEST_F(Pictures, EraseAllClearsTheTableTheBufferAndTheSelection) {
    // Every byte from the first picture up to the select bytes is filled, so a gap in the erasing
    // shows up with its index.
    for (std::size_t i = PictureOffset; i < SelectOffset; ++i) image.set(i, 1);
    image.DataWrite(0, 9, 9);
    image.set(selectByte(9), 1);
    image.DataWrite(1, 9, 91);
    eraseAllPictures(image);
    for (std::size_t i = PictureOffset; i < SelectOffset; ++i) ASSERT_EQ(image.get(i), 0) << i;
    EXPECT_EQ(image.DataRead(0, 9), 0);
    EXPECT_EQ(image.get(selectByte(9)), 0);
    EXPECT_EQ(image.DataRead(1, 9), 91);
}

TEST_F(Pictures, SessionBorrowsAndGivesBackAndASecondBorrowIsRefused) {
    image.DataWrite(0, 1, 111);
    image.set(rateByte(1), 7);
    image.set(selectByte(2), 1);
    image.set(param::CurrentScene, 6);
    PictureEditSession session;
    ASSERT_TRUE(session.begin(image));
    EXPECT_EQ(image.currentScene(), 0);
    EXPECT_EQ(image.DataRead(0, 1), 0);
    EXPECT_EQ(image.get(selectByte(2)), 0);
    image.DataWrite(0, 1, 55);  // editing the buffer
    image.set(selectByte(3), 1);
    EXPECT_FALSE(session.begin(image));  // would save the buffer over scene 0

    ImageBytes disk{};
    image.copyTo(disk);
    // The saved values are laid over the copy only. The image stays in editing and the session
    // stays open, so the copy has 111 while the editor goes on with 55.
    session.giveBackInto(disk);
    EXPECT_EQ(disk[sceneByte(0, 1)], 111);
    EXPECT_EQ(disk[param::CurrentScene], 6);
    EXPECT_EQ(disk[selectByte(2)], 1);
    EXPECT_EQ(disk[selectByte(3)], 0);
    EXPECT_EQ(disk[rateByte(1)], 7);

    image.set(rateByte(1), 0);
    session.end(image);
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(image.DataRead(0, 1), 111);
    EXPECT_EQ(image.currentScene(), 6);
    EXPECT_EQ(image.get(rateByte(1)), 7);
    EXPECT_EQ(image.get(selectByte(2)), 1);
    EXPECT_EQ(image.get(selectByte(3)), 0);
}

}  // namespace
}  // namespace orv

#include "effects/Conveyor.h"
#include "effects/ConveyorLabels.h"

namespace orv {
namespace {

TEST(Conveyor, RunsTheActiveFilledEntriesInTurnAndRepeatsTheLastBeforeStartingOver) {
    Conveyor c;
    c.entry(3) = {"/s/three.orv", true};
    c.entry(7) = {"/s/seven.orv", true};
    c.entry(5) = {"", true};             // active but empty: passed over
    c.entry(9) = {"/s/nine.orv", false};  // filled but inactive: never run
    struct Step {
        int load, labelled, positionAfter;
    };
    // The position starts at 1 and each search goes on from it: 3 leaves it at 4, and 7 at 8.
    // Nothing runnable follows, so the job is 0 and the position returns to 1, and only the call
    // after that finds 3 again.
    const Step expected[] = {{3, 3, 4}, {7, 7, 8}, {0, 0, 1}, {3, 3, 4}, {7, 7, 8}};
    for (const Step& s : expected) {
        const Conveyor::Job job = c.next();
        EXPECT_EQ(job.load, s.load);
        EXPECT_EQ(job.labelled, s.labelled);
        EXPECT_EQ(c.position(), s.positionAfter);
    }
}

TEST(Conveyor, TheSearchNeverWrapsAndEntryTwentyIsTheLast) {
    Conveyor c;
    c.entry(2) = {"/a.orv", true};
    c.entry(20) = {"/z.orv", true};
    c.setPosition(5);
    // From position 5 the filled entry 2 lies behind and is not found. After entry 20 the position
    // goes to 1 and not to 21.
    EXPECT_EQ(c.next().load, 20);
    EXPECT_EQ(c.position(), 1);
    EXPECT_EQ(c.next().load, 2);
}

TEST(Conveyor, HandSelectionAndClearing) {
    Conveyor c;
    c.entry(1) = {"/a.orv", true};
    c.entry(4) = {"/b.orv", true};
    // Selecting does not look at the contents: entry 5 is empty and still becomes the active one,
    // while the filled 1 and 4 are switched off.
    c.selectOnly(5);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(c.entry(n).active, n == 5) << n;
    c.setPosition(6);
    c.clear();
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(c.entry(n).filled() || c.entry(n).active) << n;
    EXPECT_EQ(c.position(), 6);
}

TEST(Conveyor, ShortNamesKeepSevenCharactersWithoutTheExtension) {
    // The name loses its folder and last extension and is then cut at seven characters, not bytes:
    // Example.show becomes Example, b.c stays whole, and seven Cyrillic letters take 14 bytes in
    // UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"/shows/Example.show.orv", "Example"}, {"A.orv", "A"},         {"/x/Concert2023.orv", "Concert"},
        {"C:\\KELMAR\\SHOW\\Show1.orv", "Show1"}, {"ab.orv", "ab"},     {"/x/b.c.orv", "b.c"},
        {"/x/Концерт2023.orv", "Концерт"},       {"/x/Бал.orv", "Бал"},
        // Not UTF-8 (from a Windows archive): read as Windows-1251, never a box.
        {"/x/caf\xe9.orv", "cafй"},              {"/x/\xcf\xf3\xeb\xfc\xf2.orv", "Пульт"},
    };
    for (const auto& [path, shortName] : cases) EXPECT_EQ(showShortName(path), shortName) << path;
}

TEST(Conveyor, CaptionsAfterStartAndAfterClearing) {
    // The third argument puts the word for an empty entry in brackets, as after clearing. Entry 20
    // has no letter of its own, so its captions start without one.
    EXPECT_EQ(conveyorCaption(1, "").text, "Q пусто");
    EXPECT_EQ(conveyorCaption(1, "", true).text, "Q (пусто)");
    EXPECT_EQ(conveyorCaption(20, "", true).text, "(пусто)");
    EXPECT_EQ(conveyorCaption(3, "/s/Example.show.orv").text, "E=Example");
    EXPECT_EQ(conveyorCaption(20, "/s/Gala.orv").text, " Gala");
}

}  // namespace
}  // namespace orv
