/*
 * Checks the byte layout of a show image and the reset that turns it into a fresh show. The layout
 * tests write through the scene calls and read the same bytes back by absolute offset, so a moved
 * block or a write spilling into the next scene is caught. The reset test fills the image with a
 * marker byte and passes ClearAll a hook object that reads the image midway, which pins the order
 * of the steps as well as the final bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "show/ShowImage.h"
#include "show/ShowReset.h"

namespace orv {
namespace {

// Scenes start at 16384 and take 256 bytes each, so scene 255, channel 255 is 16384 + 65280 + 255
// = 81919, the last byte. Picture pages lie 512 bytes apart, flags first and levels 256 bytes
// after them.
TEST(ShowImage, LayoutOffsetsAreFixed) {
    EXPECT_EQ(sceneByte(0, 0), 16384u);
    EXPECT_EQ(sceneByte(255, 255), ImageSize - 1);
    EXPECT_EQ(rateByte(7), 263u);
    EXPECT_EQ(nameByte(1, 0), 528u);
    EXPECT_EQ(pictureFlagByte(15, 3), 4608u + 512u * 15 + 3);
    EXPECT_EQ(pictureLevelByte(0, 3), 4608u + 256 + 3);
    EXPECT_EQ(selectByte(255), 13055u);
}

TEST(ShowImage, RaschetAdrAddressesTheScene) {
    ShowImage image;
    image.RaschetAdr(255);
    EXPECT_EQ(image.SceneAdr, 81664);
    image.RaschetAdr(3);
    EXPECT_EQ(image.SceneAdr, 16384 + 3 * 256);
}

struct ClampCase {
    std::int32_t given;
    std::uint8_t stored;
};

class DataWriteClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(DataWriteClamp, StoresClampedLevel) {
    ShowImage image;
    image.DataWrite(9, 200, GetParam().given);
    EXPECT_EQ(image.DataRead(9, 200), GetParam().stored);
    // The absolute offset, 16384 + 2304 + 200 = 18888, exposes an addressing error that DataWrite
    // and DataRead might share.
    EXPECT_EQ(image.get(16384 + 9 * 256 + 200), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Levels, DataWriteClamp,
                         ::testing::Values(ClampCase{300, 255}, ClampCase{-1, 0}, ClampCase{0, 0},
                                           ClampCase{255, 255}, ClampCase{128, 128},
                                           ClampCase{INT32_MIN, 0}, ClampCase{INT32_MAX, 255}));

TEST(ShowImage, LastByteOfImageIsChannel255OfScene255) {
    ShowImage image;
    image.DataWrite(255, 255, 77);
    EXPECT_EQ(image.get(81919), 77);
}

TEST(ShowImage, DataWriteXYClampsEachAxisAlone) {
    ShowImage image;
    // The pair lands one past the given start: -20 becomes 0 at channel 11 and 999 becomes 255 at
    // channel 12, while the neighbours 10 and 13 stay untouched.
    image.DataWriteXY(4, -20, 999, 10);
    EXPECT_EQ(image.DataRead(4, 11), 0);
    EXPECT_EQ(image.DataRead(4, 12), 255);
    EXPECT_EQ(image.DataRead(4, 10), 0);
    EXPECT_EQ(image.DataRead(4, 13), 0);
}

TEST(ShowImage, DataWriteXYAtTheLastPairStaysInTheScene) {
    ShowImage image;
    image.DataWriteXY(4, 100, 200, 253);
    EXPECT_EQ(image.DataRead(4, 254), 100);
    EXPECT_EQ(image.DataRead(4, 255), 200);
    EXPECT_EQ(image.DataRead(5, 0), 0);
    // A pair starting past 253 cannot reach into the next scene either.
    image.DataWriteXY(4, 1, 2, 254);
    // The first level replaces the 200 at channel 255; the second would fall on channel 256, which
    // is channel 0 of scene 5, so it is dropped.
    EXPECT_EQ(image.DataRead(4, 255), 1);
    EXPECT_EQ(image.DataRead(5, 0), 0);
}

TEST(ShowImage, SignatureBlockHasFixedTextAndOwnText) {
    ShowImage image;
    image.writeSignature();
    std::string first;
    for (std::size_t i = 0; i < 40; ++i) first += static_cast<char>(image.get(i));
    EXPECT_EQ(first, "it is DMX512 File Vextora USB Ver 5.3.1 ");
    for (std::size_t i = 40; i < 99; ++i) {
        EXPECT_GE(image.get(i), 0x20) << i;
        EXPECT_LT(image.get(i), 0x7F) << i;
    }
    for (std::size_t i = 99; i < 128; ++i) EXPECT_EQ(image.get(i), 0) << i;
}

TEST(ShowImage, WholeImageCopyAndReplaceRoundTrip) {
    ShowImage image;
    ImageBytes in{};
    // The cast keeps the low eight bits, so i = 37 gives 262 and stores 6.
    for (std::size_t i = 0; i < ImageSize; ++i) in[i] = static_cast<std::uint8_t>(i * 7 + 3);
    image.replaceFrom(in);
    ImageBytes out{};
    image.copyTo(out);
    EXPECT_EQ(in, out);
}

// Records the image as each outside step of the reset sees it.
class RecordingHooks final : public ShowResetHooks {
public:
    // Keeps a reference, not a copy, so each hook sees the bytes as they stand at that moment; the
    // image must outlive the hooks.
    explicit RecordingHooks(const ShowImage& image) : image_(image) {}
    void clearSceneBuffer() override { log += "buffer "; }
    void clearOutputFrame() override { log += "frame "; }
    void forgetUndoAndFileName() override {
        log += "undo ";
        signatureAtUndo = image_.get(0);
    }
    void showUntitledCaption() override { log += "caption "; }
    void resetPagesAndSelection() override {
        log += "pages ";
        selectionAtPages = image_.get(selectByte(5));
    }
    void stopPlaying() override { log += "stop "; }
    void applyTempo() override {
        log += "tempo ";
        tempAtTempo = image_.get(param::Temp);
        sceneAtTempo = image_.get(param::CurrentScene);
    }
    void resetGraphZoom() override { log += "zoom"; }

    std::string log;
    // Each starting value differs from the one the test expects, so a hook that never ran cannot
    // pass; hence 9 for the selection, which should read 0.
    std::uint8_t signatureAtUndo = 0, selectionAtPages = 9, tempAtTempo = 0, sceneAtTempo = 0;

private:
    const ShowImage& image_;
};

TEST(ShowReset, MakesAFreshTwoSceneShowKeepingNamesAndAutomata) {
    ShowImage image;
    ImageBytes junk{};
    junk.fill(0x5A);
    image.replaceFrom(junk);
    // 40 differs from both the 0x5A filler and the final 0, so the tempo hook can tell whether the
    // scene was already reset.
    image.set(param::CurrentScene, 40);

    RecordingHooks hooks(image);
    ClearAll(image, hooks);

    EXPECT_EQ(hooks.log, "buffer frame undo caption pages stop tempo zoom");
    EXPECT_EQ(hooks.signatureAtUndo, 'i');    // signature written before step 6
    EXPECT_EQ(hooks.selectionAtPages, 0);     // selection row cleared before the boxes refresh
    EXPECT_EQ(hooks.tempAtTempo, 44);         // tempo stored before it is applied
    EXPECT_EQ(hooks.sceneAtTempo, 40);        // scenes reset only after the tempo

    EXPECT_EQ(image.currentScene(), 0);
    EXPECT_EQ(image.lastScene(), 1);
    EXPECT_EQ(image.get(param::Temp), 44);
    EXPECT_EQ(image.get(param::ColorRed), 190);
    EXPECT_EQ(image.get(param::ColorGreen), 197);
    EXPECT_EQ(image.get(param::ColorBlue), 190);
    EXPECT_EQ(image.get(param::ColorOn), 1);
    for (std::size_t c = 0; c < 256; ++c) EXPECT_EQ(image.get(RateOffset + c), 255);
    // Pictures, selection and scenes are all zeroed; ASSERT stops at the first wrong byte instead
    // of reporting thousands.
    for (std::size_t i = PictureOffset; i < ImageSize; ++i) ASSERT_EQ(image.get(i), 0) << i;
    // Kept from the show before: names, GroupRate, automaton bytes, reserved parameters.
    for (std::size_t i = NameOffset; i < PictureOffset; ++i) ASSERT_EQ(image.get(i), 0x5A) << i;
    EXPECT_EQ(image.get(param::GroupRate), 0x5A);
    for (std::size_t i = param::Avtomat1Temp; i <= param::Avtomat2Dark; ++i) EXPECT_EQ(image.get(i), 0x5A);
    EXPECT_EQ(image.get(128), 0x5A);
}

}  // namespace
}  // namespace orv
