/*
 * Pins how channel names, fade rates and level percentages are converted, and how a block of names
 * is copied on to further fixtures. A name takes 16 bytes of the show image: saveName writes them,
 * spacesToZeros zeroes the spaces, and loadName turns inner zeros back into spaces and rewrites
 * the bytes as it reads. The copy tests start from ten named channels, and nameBlockCopy changes
 * the image and the colour data together.
 */
#include <gtest/gtest.h>

#include "console/LevelDisplay.h"
#include "show/ChannelNames.h"
#include "show/FadeRates.h"
#include "show/NameBlockCopy.h"

namespace orv {
namespace {

// Reads the raw bytes instead of calling loadName, which would change the very bytes under test.
std::string stored(const ShowImage& image, std::uint8_t channel) {
    std::string s;
    for (std::size_t i = 0; i < NameLength; ++i) s.push_back(static_cast<char>(image.get(nameByte(channel, i))));
    return s;
}

TEST(ChannelNames, NameWithInnerSpacesRoundTrips) {
    ShowImage image;
    saveName(image, 5, "Fal 01 Pan");
    spacesToZeros(image);
    // The literal is split because "\001" would be read as one octal escape. The explicit length
    // keeps the zeros, at the first of which a plain C string would end.
    EXPECT_EQ(stored(image, 5), std::string("Fal\0" "01\0Pan\0\0\0\0\0\0", 16));
    EXPECT_EQ(loadName(image, 5), "Fal 01 Pan");
    EXPECT_EQ(stored(image, 5), std::string("Fal 01 Pan\0\0\0\0\0\0", 16));  // normalised by reading
}

TEST(ChannelNames, EmptyAndFullNames) {
    ShowImage image;
    saveName(image, 7, "");
    spacesToZeros(image);
    EXPECT_EQ(stored(image, 7), std::string(16, '\0'));
    EXPECT_EQ(loadName(image, 7), "");
    saveName(image, 8, "ABCDEFGHIJKLMNOPQRST");  // only 16 are kept
    saveName(image, 9, "next");
    // A full name has no closing zero and channel 9's name follows directly, so loadName has to
    // stop by length.
    EXPECT_EQ(loadName(image, 8), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(loadName(image, 9), "next");
}

TEST(ChannelNames, CyrillicIsStoredAsSingleBytes) {
    ShowImage image;
    saveName(image, 1, "Прожектор 1");
    // In Windows-1251 this letter is the single byte 0xCF. In UTF-8 the name would need 20 bytes
    // and not fit in 16.
    EXPECT_EQ(image.get(nameByte(1, 0)), 0xCF);
    EXPECT_EQ(loadName(image, 1), "Прожектор 1");
}

TEST(FadeRates, IndexAndRateTables) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4},
                                         {20, 4}, {21, 5}, {30, 5}, {50, 5}, {51, 6}, {100, 6}, {101, 7}, {255, 7}};
    for (auto [rate, index] : cases) EXPECT_EQ(rateIndex(static_cast<std::uint8_t>(rate)), index) << rate;
    // Each table value maps back to its own index, so a rewritten rate stays put: 30 gives index
    // 5, which gives 50, which gives 5 again.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rateIndex(RateForIndex[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(RateForIndex[rateIndex(30)], 50);  // a stored 30 is rewritten as 50
}

TEST(LevelDisplay, PercentRoundsUp) {
    // 127 * 100 / 255 is 49.8 and shows as 50; 128 gives 50.2 and shows as 51. Level 1 therefore
    // never shows as 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {127, 50}, {128, 51}, {254, 100}, {255, 100}};
    for (auto [v, p] : cases) EXPECT_EQ(levelPercent(static_cast<std::uint8_t>(v)), p) << v;
    EXPECT_EQ(nextRefreshPhase(1), 2);
    EXPECT_EQ(nextRefreshPhase(9), 1);
}

class NameCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"1 Pan", "1 Tilt", "1 Speed", "1 Dim", "1 Strobe", "1 Red", "1 Green", "1 Blue", "1 Gobo", "1 Rot"};
        for (int c = 1; c <= 10; ++c) {
            saveName(image, static_cast<std::uint8_t>(c), names[c - 1]);
            // The hint tells which channel a copy came from: 21 found at channel 31 means channel
            // 1.
            colours.goboHint[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 20);
        }
        colours.nameRed[1] = 10;
    }
    ShowImage image;
    ColorEditData colours = ColorEditData::defaults();
};

TEST_F(NameCopy, ThreeFixturesNumberedAndMarked) {
    // Channels 1 to 10 go to 11, three times, numbered from 2. The result holds the next free
    // values: 11 + 3 * 10 = 41 and 2 + 3 = 5.
    const NameCopyResult r = nameBlockCopy(image, colours, {1, 10, 11, 3, 2, true, true});
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.dest, 41);
    EXPECT_EQ(r.digit, 5);
    EXPECT_EQ(loadName(image, 11), "2 Pan");
    EXPECT_EQ(loadName(image, 20), "2 Rot");
    EXPECT_EQ(loadName(image, 21), "3 Pan");
    EXPECT_EQ(loadName(image, 40), "4 Rot");
    EXPECT_EQ(loadName(image, 41), "");
    EXPECT_EQ(colours.goboHint[31], 21);
    EXPECT_EQ(colours.nameRed[21], 10);
    const auto sep = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        return std::array<int, 3>{colours.separatorRed[i], colours.separatorGreen[i], colours.separatorBlue[i]};
    };
    // A copy's first channel carries the green mark; the others are grey, 170 and 200 in turn from
    // copy to copy.
    for (int c : {11, 21, 31}) EXPECT_EQ(sep(c), (std::array<int, 3>{50, 250, 50})) << c;
    for (int c : {12, 20, 32, 40}) EXPECT_EQ(sep(c), (std::array<int, 3>{170, 170, 170})) << c;
    for (int c : {22, 30}) EXPECT_EQ(sep(c), (std::array<int, 3>{200, 200, 200})) << c;
}

TEST_F(NameCopy, PlainCopyWithoutNumbersOrMark) {
    nameBlockCopy(image, colours, {1, 10, 11, 1, 2, false, false});
    EXPECT_EQ(loadName(image, 11), "1 Pan");
    EXPECT_EQ(colours.separatorGreen[11], 170);
}

TEST_F(NameCopy, OverflowingFirstCopyIsRefused) {
    ImageBytes before{};
    image.copyTo(before);
    // Ten channels from 250 would end at 259, so the call is refused before it writes anything.
    const NameCopyResult r = nameBlockCopy(image, colours, {1, 10, 250, 1, 2, true, true});
    EXPECT_TRUE(r.refused);
    ImageBytes after{};
    image.copyTo(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(colours.separatorRed[250], 0);
}

TEST_F(NameCopy, LaterCopiesStopAtChannel255) {
    // 10 channels from 240: the first copy fits (240..249), the second is cut
    // at 255, the third starts at the box's limit 254.
    const NameCopyResult r = nameBlockCopy(image, colours, {1, 10, 240, 3, 2, true, true});
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(loadName(image, 250), "3 Pan");
    EXPECT_EQ(loadName(image, 253), "3 Dim");
    // The second copy had put "3 Strobe" and "3 Red" at 254 and 255; the third overwrites them.
    EXPECT_EQ(loadName(image, 254), "4 Pan");
    EXPECT_EQ(loadName(image, 255), "4 Tilt");
    EXPECT_EQ(r.dest, 254);  // the box keeps D in its range
    EXPECT_EQ(r.digit, 5);
    // The pictures start right behind channel 255's name, so a name written for channel 256 would
    // land here.
    EXPECT_EQ(image.get(PictureOffset), 0);  // nothing past the name table
    EXPECT_EQ(colours.separatorRed[256], 0);
}

}  // namespace
}  // namespace orv
