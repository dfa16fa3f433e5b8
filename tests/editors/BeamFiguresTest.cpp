/*
 * Checks the calculations behind the beam figures, the channel graph and the hand scan on plain
 * ShowImage objects, without a window. Where levels are written, a test lets a function such as
 * makeFigure, lineRamp or writeHandPairs change an image and reads the result back through
 * beamPoint or DataRead. The tests share no images, so they can run in any order. Scenes count
 * from 0, and a beam pair p stands for channels p + 1 (X) and p + 2 (Y).
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "editors/BeamFigures.h"

namespace orv {

// Lets a failed comparison print the point as numbers. It stands in orv, outside the unnamed
// namespace, because GoogleTest finds it through the namespace of BeamPoint.
std::ostream& operator<<(std::ostream& o, const BeamPoint& p) { return o << '(' << p.x << ", " << p.y << ')'; }

namespace {

std::vector<BeamPoint> path(const ShowImage& image, const BeamRange& r) {
    std::vector<BeamPoint> out;
    for (int s = r.first; s <= r.last; ++s) out.push_back(beamPoint(image, r.pair, s));
    return out;
}


struct FigureCase {
    const char* name;
    Figure figure;
    std::vector<BeamPoint> starts;
    std::vector<BeamPoint> ends;
};

// The defaults: range 1..32, size 200, option 7.
TEST(BeamFigures, DefaultFiguresStartAndEndWhereTheyShould) {
    // The line goes out with y = x + 14 in steps of 12, as (28, 42), (40, 54), and comes back with
    // x = y + 14, as (54, 40), (42, 28). The snake's first row moves 48 at a time, from 28 to 172.
    const FigureCase cases[] = {
        {"line", Figure::Line, {{28, 42}, {40, 54}, {52, 66}}, {{54, 40}, {42, 28}}},
        {"triangle", Figure::Triangle, {{28, 29}, {37, 47}}, {{1, 29}}},
        {"square", Figure::Square, {{32, 32}, {32, 56}}, {{38, 32}, {7, 32}}},
        {"snake", Figure::Snake, {{28, 16}, {76, 16}, {124, 16}, {172, 16}}, {{28, 208}, {76, 208}}},
    };
    for (const FigureCase& c : cases) {
        ShowImage image;
        const BeamRange r{0, 31, 10};
        ASSERT_TRUE(makeFigure(image, r, c.figure, 200, 7));
        const auto p = path(image, r);
        for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(p[i], c.starts[i]) << c.name << " start " << i;
        for (std::size_t i = 0; i < c.ends.size(); ++i)
            EXPECT_EQ(p[p.size() - c.ends.size() + i], c.ends[i]) << c.name << " end " << i;
    }
}

TEST(BeamFigures, SinusAndRotationGiveTheFieldsOwnPoints) {
    std::uint8_t x = 0, y = 0;
    Sinus(0, 200, x, y);
    EXPECT_EQ(BeamPoint(x, y), BeamPoint(127, 227));
    Sinus(90, 200, x, y);
    EXPECT_EQ(BeamPoint(x, y), BeamPoint(227, 128));  // cos 90 is a hair above 0: Ceil gives 1 → 128
    // A turn about (127, 127), clockwise with y upwards. The offsets 73 and 53 become (73 + 53) *
    // 0.707 = 89.1 and (53 - 73) * 0.707 = -14.1, which land on 216 and 113.
    RotateXY(200, 180, 45, x, y);
    EXPECT_EQ(BeamPoint(x, y), BeamPoint(216, 113));
}

TEST(BeamFigures, CircleWithOptionZeroPutsEverySceneOnTheTopPoint) {
    ShowImage image;
    const BeamRange r{4, 20, 0};
    ASSERT_TRUE(makeFigure(image, r, Figure::Circle, 200, 0));
    for (const BeamPoint& p : path(image, r)) EXPECT_EQ(p, BeamPoint(127, 227));
}

TEST(BeamFigures, SnakeWithOptionTenLaysElevenRows23Apart) {
    ShowImage image;
    const BeamRange r{0, 20, 0};
    ASSERT_TRUE(makeFigure(image, r, Figure::Snake, 250, 10));
    std::vector<int> rows;
    // Scenes that follow each other on one row count once; a return to an earlier row would add an
    // extra entry and fail the count.
    for (const BeamPoint& p : path(image, r))
        if (rows.empty() || rows.back() != p.y) rows.push_back(p.y);
    ASSERT_EQ(rows.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(rows[i], 11 + 23 * static_cast<int>(i)) << i;
}

TEST(BeamFigures, AOneSceneLineWritesThatSceneAndRoundFiguresAreRefused) {
    ShowImage image;
    const BeamRange one{9, 9, 20};
    ASSERT_TRUE(makeFigure(image, one, Figure::Line, 200, 7));
    EXPECT_EQ(beamPoint(image, 20, 9), BeamPoint(28, 42));  // (base, base + 2W)
    for (Figure f : {Figure::Snake, Figure::Circle, Figure::Eight, Figure::FourLoops, Figure::Spiral}) {
        ShowImage untouched;
        EXPECT_FALSE(makeFigure(untouched, one, f, 200, 7));
        EXPECT_EQ(beamPoint(untouched, 20, 9), BeamPoint(0, 0));
    }
}

// Whatever the range, size and option, every write stays inside the range's
// scenes and the pair's two channels.
TEST(BeamFigures, NothingIsEverWrittenOutsideTheRangeOrThePair) {
    std::mt19937 random(12345);
    const Figure figures[] = {Figure::Line,  Figure::Triangle, Figure::Square,    Figure::BowTie, Figure::Snake,
                              Figure::Circle, Figure::Eight,   Figure::FourLoops, Figure::Spiral};
    ImageBytes before{}, after{};
    for (int round = 0; round < 400; ++round) {
        const int first = static_cast<int>(random() % 250);
        // first is at most 249, so 255 - first is at least 6 and the modulus is never zero. Every
        // third round keeps the range to 12 scenes or fewer, down to a single one.
        const int last = first + static_cast<int>(random() % std::min(12, 255 - first)) + (round % 3 == 0 ? 0 : random() % 40);
        // A pair of at most 253 keeps p + 2 within channel 255, and the range is cut at scene 254,
        // leaving scene 255 to show a write past the end.
        const BeamRange r{first, std::min(last, 254), static_cast<int>(random() % 254)};
        const int size = 20 + static_cast<int>(random() % 231), option = static_cast<int>(random() % 11);
        ShowImage image;
        for (std::size_t i = SceneOffset; i < ImageSize; ++i) image.set(i, static_cast<std::uint8_t>(i * 7));
        image.copyTo(before);
        for (Figure f : figures) makeFigure(image, r, f, size, option);
        RotateArea(image, r, 1 + static_cast<int>(random() % 359));
        for (int op = 1; op <= 8; ++op) ButtonRepeat(image, r, op);
        image.copyTo(after);
        for (std::size_t i = 0; i < ImageSize; ++i) {
            if (before[i] == after[i]) continue;
            ASSERT_GE(i, SceneOffset);
            // Turns the byte index back into scene and channel: SceneOffset + 3 * SceneSize + 11
            // is scene 3, channel 11, allowed for pair 10 if scene 3 is in the range.
            const int scene = static_cast<int>((i - SceneOffset) / SceneSize);
            const int channel = static_cast<int>((i - SceneOffset) % SceneSize);
            ASSERT_TRUE(scene >= r.first && scene <= r.last) << "scene " << scene << " round " << round;
            ASSERT_TRUE(channel == r.pair + 1 || channel == r.pair + 2) << "channel " << channel << " round " << round;
        }
    }
}

TEST(BeamFigures, HeldSmallerCollapsesToTheMiddleAndMirrorTwiceRestores) {
    ShowImage image;
    const BeamRange r{0, 5, 30};
    const BeamPoint start[] = {{0, 255}, {1, 254}, {126, 128}, {127, 200}, {255, 3}, {60, 0}};
    for (int s = 0; s <= 5; ++s) image.DataWriteXY(static_cast<std::uint8_t>(s), start[s].x, start[s].y, 30);
    // Operation 5 mirrors X as 255 - x, so 126 becomes 129 and a second pass brings it back.
    ButtonRepeat(image, r, 5);
    EXPECT_EQ(beamPoint(image, 30, 2), BeamPoint(129, 128));
    ButtonRepeat(image, r, 5);
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(beamPoint(image, 30, s), start[s]);
    // Operation 7 draws levels towards 127, while 0 and 255 stay where they are: (255, 3) ends at
    // (255, 127). The longest way here is 127 levels, from 254, so 300 calls also show that
    // nothing passes the middle.
    for (int i = 0; i < 300; ++i) ButtonRepeat(image, r, 7);
    const BeamPoint collapsed[] = {{0, 255}, {127, 127}, {127, 127}, {127, 127}, {255, 127}, {127, 0}};
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(beamPoint(image, 30, s), collapsed[s]) << s;
}

TEST(BeamFigures, TheLowestNumberedSceneWinsTheHitTest) {
    ShowImage image;
    const BeamRange r{0, 9, 0};
    image.DataWriteXY(7, 100, 100, 0);
    image.DataWriteXY(4, 102, 98, 0);
    // Both points are one level away in each direction, so the scene number decides. The last
    // argument is what comes back when nothing is hit.
    EXPECT_EQ(SearchScena(image, r, 101, 99, 300), 4);
    EXPECT_EQ(SearchScena(image, r, 150, 150, 300), 300);
    EXPECT_EQ(SearchScena(image, r, 97, 103, 300), 7);  // only scene 7 within ±3
}

}  // namespace
}  // namespace orv

#include "editors/ChannelGraph.h"
#include "editors/HandScanCore.h"

namespace orv {
namespace {

TEST(ChannelGraph, ChartPositionsGiveScenesWithinTheViewAndLevels) {
    struct Case {
        int zoom, view, x, scene;
    };
    // The chart is 512 pixels wide. Zoom 0 shows 256 scenes at 2 pixels each; zoom 2 shows 64 at
    // 8, so x 300 in view 1 is 64 + 300 / 8 = 64 + 37. Zoom 3 shows 32 at 16, and its view 7
    // starts at 7 * 32 = 224.
    const Case cases[] = {
        {0, 0, 0, 0},     {0, 0, 511, 255}, {0, 0, 3, 1},       {3, 0, 15, 0},    {3, 0, 16, 1},
        {3, 7, 0, 224},   {3, 7, 511, 255}, {2, 1, 300, 64 + 37},
        {3, 2, -40, 64},  {3, 2, 900, 95},  {0, 0, 2000, 255},  {0, 0, -5, 0},  // beyond the sides: the view's ends
    };
    for (const Case& c : cases) {
        const GraphView v{graphZoomAt(c.zoom), c.view};
        EXPECT_EQ(graphScene(v, c.x), c.scene) << "zoom " << c.zoom << " view " << c.view << " x " << c.x;
    }
    const GraphView last{graphZoomAt(3), 7};
    EXPECT_EQ(last.firstScene() + 1, 225);
    EXPECT_EQ(last.lastScene() + 1, 256);
    EXPECT_EQ(graphLevel(0), 255);
    EXPECT_EQ(graphLevel(255), 0);
    EXPECT_EQ(graphLevel(-9), 255);
    EXPECT_EQ(graphLevel(400), 0);
    // The percents are rounded up: 1 of 255 is 0.4 and reads 1, 128 is 50.2 and reads 51.
    const std::pair<int, int> percents[] = {{0, 0}, {1, 1}, {128, 51}, {254, 100}, {255, 100}, {100, 40}};
    for (const auto& [level, percent] : percents) EXPECT_EQ(graphPercent(level), percent) << level;
}

TEST(ChannelGraph, PenFillsUpTo254AndLeaves255) {
    ShowImage image;
    image.DataWrite(255, 9, 7);
    image.DataWrite(199, 9, 3);
    penFill(image, 9, 200, 180);
    EXPECT_EQ(image.DataRead(199, 9), 3);
    for (int s = 200; s <= 254; ++s) ASSERT_EQ(image.DataRead(static_cast<std::uint8_t>(s), 9), 180) << s;
    EXPECT_EQ(image.DataRead(255, 9), 7);
}

TEST(ChannelGraph, LineRampsTruncateTowardsTheFarEnd) {
    struct Case {
        int selected, selectedLevel, clicked, clickedLevel;
        std::vector<int> expected;  // scenes min..max of the two
    };
    // The step is cut to a whole number before it is added up: 100 / 3 gives 33, so the last of
    // the four scenes reads 99, not 100. A click on the selected scene itself leaves no distance
    // to divide by and must keep its level.
    const Case cases[] = {
        {10, 0, 13, 100, {0, 33, 66, 99}},     // left to right
        {13, 100, 10, 0, {0, 33, 66, 99}},     // right to left: the selected scene ends at 99
        {20, 200, 22, 50, {200, 125, 50}},
        {30, 80, 30, 80, {80}},
        {40, 60, 44, 60, {60, 60, 60, 60, 60}},
    };
    for (const Case& c : cases) {
        ShowImage image;
        image.DataWrite(static_cast<std::uint8_t>(c.selected), 5, c.selectedLevel);
        image.DataWrite(static_cast<std::uint8_t>(c.clicked), 5, c.clickedLevel);
        lineRamp(image, 5, c.selected, c.clicked);
        const int from = std::min(c.selected, c.clicked);
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(image.DataRead(static_cast<std::uint8_t>(from + static_cast<int>(k)), 5), c.expected[k])
                << c.selected << "->" << c.clicked << " at " << k;
    }
}

TEST(HandScan, LevelsFollowInversionAndSwap) {
    struct Case {
        int mx, my;
        HandScanOptions o;
        HandLevels h;
    };
    // Y is turned over unless its option is set, and the swap comes after that: 20 becomes 235 and
    // then goes to x, while 10 goes to y.
    const Case cases[] = {
        {10, 0, {}, {10, 255}},  {10, 255, {}, {10, 0}},        {10, 20, {true, false, false}, {245, 235}},
        {10, 20, {false, true, false}, {10, 20}}, {10, 20, {false, false, true}, {235, 10}},
    };
    for (const Case& c : cases) {
        const HandLevels h = handLevels(c.mx, c.my, c.o);
        EXPECT_EQ(h.x, c.h.x) << c.mx << "," << c.my;
        EXPECT_EQ(h.y, c.h.y) << c.mx << "," << c.my;
    }
}

TEST(HandScan, ThePairWalkTakesAdjacentMarksAsOnePairAndNeverReachesTheNextScene) {
    ShowImage image;
    for (int c : {10, 11, 12, 40, 255}) image.set(selectByte(static_cast<std::uint8_t>(c)), 1);
    EXPECT_TRUE(writeHandPairs(image, 3, {70, 80}, true));
    EXPECT_EQ(image.get(selectByte(11)), 0);  // partner of 10
    EXPECT_EQ(image.get(selectByte(12)), 1);  // a pair of its own with 13
    EXPECT_EQ(image.DataRead(3, 10), 70);
    EXPECT_EQ(image.DataRead(3, 11), 80);
    EXPECT_EQ(image.DataRead(3, 12), 70);
    EXPECT_EQ(image.DataRead(3, 13), 80);
    EXPECT_EQ(image.DataRead(3, 40), 70);
    EXPECT_EQ(image.DataRead(3, 255), 70);  // X alone: its Y would be the next scene's byte 0
    EXPECT_EQ(image.DataRead(4, 0), 0);

    ShowImage playing;
    playing.set(selectByte(20), 1);
    playing.set(selectByte(21), 1);
    // With false nothing is written, yet the walk still clears the partner's mark at 21 and
    // returns true.
    EXPECT_TRUE(writeHandPairs(playing, 0, {70, 80}, false));
    EXPECT_EQ(playing.DataRead(0, 20), 0);
    EXPECT_EQ(playing.get(selectByte(21)), 0);
}

}  // namespace
}  // namespace orv
