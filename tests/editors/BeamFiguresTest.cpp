#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "editors/BeamFigures.h"

namespace orv {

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
        const int last = first + static_cast<int>(random() % std::min(12, 255 - first)) + (round % 3 == 0 ? 0 : random() % 40);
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
    ButtonRepeat(image, r, 5);
    EXPECT_EQ(beamPoint(image, 30, 2), BeamPoint(129, 128));
    ButtonRepeat(image, r, 5);
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(beamPoint(image, 30, s), start[s]);
    for (int i = 0; i < 300; ++i) ButtonRepeat(image, r, 7);
    const BeamPoint collapsed[] = {{0, 255}, {127, 127}, {127, 127}, {127, 127}, {255, 127}, {127, 0}};
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(beamPoint(image, 30, s), collapsed[s]) << s;
}

TEST(BeamFigures, TheLowestNumberedSceneWinsTheHitTest) {
    ShowImage image;
    const BeamRange r{0, 9, 0};
    image.DataWriteXY(7, 100, 100, 0);
    image.DataWriteXY(4, 102, 98, 0);
    EXPECT_EQ(SearchScena(image, r, 101, 99, 300), 4);
    EXPECT_EQ(SearchScena(image, r, 150, 150, 300), 300);
    EXPECT_EQ(SearchScena(image, r, 97, 103, 300), 7);  // only scene 7 within ±3
}

}  // namespace
}  // namespace orv
