/*
 * Checks the feed that turns an output frame of channel levels into the colours, brightness and
 * angles held in a fixture table. The first test runs a list of frames with known results, each on
 * a new table and feed; the next two cover a wheel colour that changes from frame to frame and the
 * copying of placement to and from the colour data. The last lets a live output engine call the
 * feed while the test reads the same table, so it depends on timing where the others do not.
 */
#include <gtest/gtest.h>

#include <thread>

#include "output/OutputEngine.h"
#include "tests/output/FakeDriver.h"
#include "view3d/StageFeed.h"

namespace orv {
namespace {

struct Expect {
    std::size_t fixture;
    Dev field;
    int value;
};

// One row: a frame in which channels not listed stay 0, the strobe state, and the fields to check.
// Fields left out of expected are not tested.
struct FeedCase {
    const char* name;
    std::vector<std::pair<int, int>> frame;  // channel, level
    bool strobe;
    std::vector<Expect> expected;
};

TEST(StageFeed, TheBuiltInRigReadsTheFrame) {
    // Levels are stored at the channel's own number, so channel 1 is frame[1]. Head 6 repeats head
    // 1's layout 70 channels on: pan 21 + 70 = 91, brightness 18 + 70 = 88, where 255 inverts to
    // 0. The wheels lie 15 apart: 103 for fixture 7, 118 for 8, 178 for 12. Width 203 / 4 gives
    // 50, the fraction dropped.
    const FeedCase cases[] = {
        {"par 19 red from channel 1", {{1, 255}}, false,
         {{19, Dev::Red, 255}, {19, Dev::Green, 0}, {19, Dev::Blue, 0}, {19, Dev::Bright, 255}}},
        {"pars 33 and 34 from channels 15 and 16", {{15, 90}, {16, 91}}, false,
         {{33, Dev::Bright, 90}, {33, Dev::Red, 255}, {33, Dev::Green, 255}, {33, Dev::Blue, 255},
          {34, Dev::Bright, 91}, {34, Dev::Red, 127}, {34, Dev::Green, 255}, {34, Dev::Blue, 127}}},
        {"par 24 in (0, 120, 255)", {}, false, {{24, Dev::Red, 0}, {24, Dev::Green, 120}, {24, Dev::Blue, 255}}},
        {"head 1: inverted colour and brightness, width / 4", {{21, 10}, {22, 20}, {23, 0}, {24, 55}, {25, 255}, {18, 5}, {19, 203}},
         false,
         {{1, Dev::RotX, 10}, {1, Dev::RotY, 20}, {1, Dev::Red, 255}, {1, Dev::Blue, 200}, {1, Dev::Green, 0},
          {1, Dev::Bright, 250}, {1, Dev::Wide, 50}}},
        {"head 6 at 21 + 70", {{91, 33}, {92, 44}, {88, 255}}, false,
         {{6, Dev::RotX, 33}, {6, Dev::RotY, 44}, {6, Dev::Bright, 0}}},
        {"fixture 7 wheel 61..80 blue", {{103, 70}, {102, 180}, {105, 1}, {106, 2}}, false,
         {{7, Dev::Red, 0}, {7, Dev::Green, 0}, {7, Dev::Blue, 255}, {7, Dev::Bright, 180}, {7, Dev::Wide, 20},
          {7, Dev::RotX, 1}, {7, Dev::RotY, 2}}},
        {"fixture 8 wheel 20 white, 21 yellow", {{118, 20}, {133, 21}}, false,
         {{8, Dev::Red, 255}, {8, Dev::Blue, 255}, {9, Dev::Red, 255}, {9, Dev::Green, 255}, {9, Dev::Blue, 0}}},
        {"fixture 12 wheel 200 (127, 255, 255)", {{178, 200}}, false,
         {{12, Dev::Red, 127}, {12, Dev::Green, 255}, {12, Dev::Blue, 255}}},
        {"fixture 13 shutter 5 dark", {{194, 5}}, false, {{13, Dev::Bright, 0}}},
        {"fixture 13 shutter 100 bright 200", {{194, 100}}, false, {{13, Dev::Bright, 200}}},
        {"fixture 13 shutter 200 follows the strobe", {{194, 200}}, true, {{13, Dev::Bright, 255}}},
        {"fixture 13 shutter 200, strobe dark", {{194, 200}}, false, {{13, Dev::Bright, 0}}},
        {"fixture 18 shutter 253 full, colour inverted", {{244, 253}, {243, 0}, {241, 255}, {242, 100}}, false,
         {{18, Dev::Bright, 255}, {18, Dev::Red, 255}, {18, Dev::Green, 0}, {18, Dev::Blue, 155}, {18, Dev::Wide, 20}}},
    };
    for (const FeedCase& c : cases) {
        FixtureTable table;
        StageFeed feed(table);
        // A new feed starts with the strobe dark, so one toggle makes it light; the two rows with
        // shutter 200 differ in this alone.
        if (c.strobe) feed.toggleStrobe();
        Frame frame{};
        for (const auto& [channel, level] : c.frame) frame[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(level);
        // takeRefresh() hands out a pending refresh once: false before the first frame, true after
        // it, then false again.
        EXPECT_FALSE(feed.takeRefresh());
        feed.frameReady(frame);
        EXPECT_TRUE(feed.takeRefresh()) << c.name;
        EXPECT_FALSE(feed.takeRefresh()) << c.name;
        for (const Expect& e : c.expected)
            EXPECT_EQ(table.get(e.fixture, e.field), e.value) << c.name << ": fixture " << e.fixture << " field " << int(e.field);
    }
}

TEST(StageFeed, WheelAbove200ChangesColourEveryTickAndLeavesPlacementAlone) {
    FixtureTable table;
    // The frame below drives fixture 7; these values on fixture 20 would show a feed that writes
    // placement it was not asked to touch.
    table.set(20, Dev::RotX, 77);
    table.set(20, Dev::Wide, 66);
    table.set(20, Dev::Type, 3);
    StageFeed feed(table);
    Frame frame{};
    frame[103] = 230;
    int changes = 0;
    std::uint8_t last[3] = {};
    // The first tick has no earlier colour to compare with, which leaves 49 comparisons; the bound
    // of 45 tolerates four repeats.
    for (int tick = 0; tick < 50; ++tick) {
        feed.frameReady(frame);
        const std::uint8_t now[3] = {table.get(7, Dev::Red), table.get(7, Dev::Green), table.get(7, Dev::Blue)};
        for (std::uint8_t v : now) EXPECT_LE(v, 254);
        if (tick > 0 && (now[0] != last[0] || now[1] != last[1] || now[2] != last[2])) ++changes;
        std::copy(now, now + 3, last);
    }
    EXPECT_GE(changes, 45);
    EXPECT_EQ(table.get(20, Dev::RotX), 77);
    EXPECT_EQ(table.get(20, Dev::Wide), 66);
    EXPECT_EQ(table.get(20, Dev::Type), 3);
}

TEST(StageFeed, PlacementGoesToAndFromTheColourFileLayout) {
    ColorEditData data = ColorEditData::defaults();
    data.DevType[19] = 3;
    data.DevX[19] = 40;
    data.DevY[19] = 200;
    data.DevZ[19] = 90;
    data.DevRotX[19] = 11;
    data.DevRotY[19] = 12;
    data.DevWide[19] = 13;
    FixtureTable table;
    table.loadPlacement(data);
    EXPECT_EQ(table.type(19), DevType::Par);
    EXPECT_EQ(table.get(19, Dev::Wide), 13);
    table.set(2, Dev::X, 99);
    // Starting from the same defaults as data lets the packed comparison cover the whole record.
    // Index 19 holds seven different values, so two rows swapped on the way would show.
    ColorEditData back = ColorEditData::defaults();
    table.storePlacement(back);
    EXPECT_EQ(back.DevX[2], 99);
    EXPECT_EQ(packColorEdit(back), [&] {
        data.DevX[2] = 99;
        return packColorEdit(data);
    }());
}

// The feed on the running tick while the window thread draws from the table.
TEST(StageFeed, TheTickFeedsWhileTheWindowReads) {
    ShowImage image;
    test::FakeDriver driver;
    UsbLink link(driver);
    OutputEngine engine(image, link);
    FixtureTable table;
    StageFeed feed(table);
    engine.setFrameListener(&feed);
    // Channel 1 drives fixture 19, so 200 is the brightness expected at the end.
    image.DataWrite(0, 1, 200);
    engine.controls().crossfadeMode.store(CrossfadeMode::Off);
    engine.startTick(false);
    int seen = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        // Counts passes that found a refresh pending, not frames: several frames between two
        // passes count once.
        if (feed.takeRefresh()) ++seen;
        for (std::size_t d = 0; d < 40; ++d) (void)table.get(d, Dev::Bright);
        feed.toggleStrobe();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The feed is declared after the engine and so destroyed before it; the tick must have stopped
    // by then, or it could call a feed that is gone.
    engine.stopTick();
    EXPECT_GE(seen, 3);
    EXPECT_EQ(table.get(19, Dev::Bright), 200);
}

}  // namespace
}  // namespace orv
