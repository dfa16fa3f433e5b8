/*
 * Checks inserting, deleting and copying within the scenes of a show image, then saving and
 * loading the patch table. The scene tests mark the scenes with known levels, set the current and
 * last scene numbers in the image's parameter bytes, call one operation and read the levels back
 * to see which scene moved where. Channels run from 1 to 255; index 0 of a scene is no channel and
 * is checked apart from them. The patch tests work on real files in the temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "output/PatchFile.h"
#include "show/SceneEditing.h"

namespace orv {
namespace {

// Scene s holds level s + 1 on every channel, index 0 marked 200 + s.
void markScenes(ShowImage& image, int count) {
    for (int s = 0; s < count; ++s) {
        // Scene 255 is asked to hold 256 and reads back as 255, the same level as scene 254.
        for (int c = 1; c <= 255; ++c) image.DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(c), s + 1);
        // The remainder keeps the mark between 200 and 249, so it fits in a byte for any scene.
        image.set(sceneByte(static_cast<std::uint8_t>(s), 0), static_cast<std::uint8_t>(200 + s % 50));
    }
}

TEST(SceneEditing, InsertAt255DoesNothing) {
    ShowImage image;
    markScenes(image, 256);
    image.set(param::LastScene, 255);
    image.set(param::CurrentScene, 255);
    InsertNewScena(image);
    EXPECT_EQ(image.currentScene(), 255);
    EXPECT_EQ(image.DataRead(255, 1), 255);
    EXPECT_EQ(image.lastScene(), 255);
}

TEST(SceneEditing, InsertAt254OfAFullShowCopiesIntoTheLastScene) {
    ShowImage image;
    markScenes(image, 256);
    image.set(param::LastScene, 255);
    image.set(param::CurrentScene, 254);
    InsertNewScena(image);
    // Scene numbers end at 255, so the last scene cannot grow; the current number just moves on to
    // the copy.
    EXPECT_EQ(image.currentScene(), 255);
    EXPECT_EQ(image.lastScene(), 255);
    EXPECT_EQ(image.DataRead(255, 7), 255);  // scene 254's level
    EXPECT_EQ(image.DataRead(254, 7), 255);
}

TEST(SceneEditing, InsertShiftsTheScenesAboveAndKeepsIndexZeroBytes) {
    ShowImage image;
    markScenes(image, 5);
    image.set(param::LastScene, 4);
    image.set(param::CurrentScene, 1);
    // Levels 1 2 3 4 5 become 1 2 2 3 4 5, and the copy becomes the current scene.
    InsertNewScena(image);
    EXPECT_EQ(image.currentScene(), 2);
    EXPECT_EQ(image.lastScene(), 5);
    EXPECT_EQ(image.DataRead(2, 9), 2);  // copy of scene 1
    EXPECT_EQ(image.DataRead(3, 9), 3);  // old scene 2
    EXPECT_EQ(image.DataRead(5, 9), 5);  // old scene 4
    // The levels here came from scene 1, whose mark is 201, yet the mark is still scene 2's own.
    EXPECT_EQ(image.get(sceneByte(2, 0)), 202);  // index 0 stays where it was
}

TEST(SceneEditing, DeletingScene0OfTwoLeavesTheOldScene1) {
    ShowImage image;
    markScenes(image, 2);
    image.set(param::LastScene, 1);
    image.set(param::CurrentScene, 0);
    DeleteScena(image);
    EXPECT_EQ(image.lastScene(), 0);
    EXPECT_EQ(image.currentScene(), 0);
    // Old scene 1, with level 2, has slid down into the deleted place, so the current number stays
    // 0.
    EXPECT_EQ(image.DataRead(0, 3), 2);
    EXPECT_EQ(image.DataRead(1, 3), 0);
}

TEST(SceneEditing, DeletingTheLastSceneStepsBackAndEmptiesScene255) {
    ShowImage image;
    markScenes(image, 256);
    image.set(param::LastScene, 5);
    image.set(param::CurrentScene, 5);
    DeleteScena(image);
    EXPECT_EQ(image.currentScene(), 4);
    EXPECT_EQ(image.lastScene(), 4);
    // The shift runs through the whole table and not just up to the last scene in use, so unused
    // scene 6 moves down as well and scene 255 is left empty.
    EXPECT_EQ(image.DataRead(5, 1), 7);  // old scene 6
    EXPECT_EQ(image.DataRead(255, 1), 0);
    EXPECT_EQ(image.get(sceneByte(255, 0)), 0);
}

TEST(SceneEditing, BlockCopyRepeatsTheSourceWhenTheTargetOverlapsAbove) {
    ShowImage image;
    for (int c = 1; c <= 30; ++c) image.DataWrite(3, static_cast<std::uint8_t>(c), c);
    // Copying goes upwards and takes one channel past the given end: 1 to 11 go to 11 to 21. By
    // the time channel 11 is read it already holds the 1 copied from channel 1.
    blockCopy(image, 3, 1, 10, 11);
    for (int c = 11; c <= 20; ++c) EXPECT_EQ(image.DataRead(3, static_cast<std::uint8_t>(c)), c - 10) << c;
    EXPECT_EQ(image.DataRead(3, 21), 1);  // channel 11 was overwritten before it was read
    EXPECT_EQ(image.DataRead(3, 22), 22);
}

TEST(SceneEditing, BlockCopyNeverWritesPastChannel255) {
    ShowImage image;
    for (int c = 1; c <= 255; ++c) image.DataWrite(255, static_cast<std::uint8_t>(c), c);
    image.DataWrite(0, 0, 0);
    blockCopy(image, 254, 250, 255, 252);  // would reach 258
    // From 250 there is room for six channels, so levels 1 to 6 land and the rest is dropped.
    // Scenes lie 256 bytes apart, so a write past 255 would reach the next scene's index 0 or,
    // from scene 255, leave the image.
    blockCopy(image, 255, 1, 10, 250);
    EXPECT_EQ(image.DataRead(255, 250), 1);
    EXPECT_EQ(image.DataRead(255, 255), 6);
    EXPECT_EQ(image.get(sceneByte(255, 0)), 0);
}

TEST(PatchFile, SaveThenLoadRestoresEntriesAndStartsWithZero) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's file.
    const fs::path path = fs::temp_directory_path() / ("orv-patch-" + std::to_string(::getpid()) + ".ovp");
    PatchTable table;
    table.setEntry(5, 1);
    table.setEntry(255, 17);
    ASSERT_TRUE(savePatchFile(path, table).ok());
    // 256 entries of two bytes each; entry 0 is written as zero and the comparison below starts at
    // 1.
    EXPECT_EQ(fs::file_size(path), 512u);
    std::ifstream in(path, std::ios::binary);
    // Starts as ones, so a read that delivers nothing cannot pass for zeros.
    char head[2] = {1, 1};
    in.read(head, 2);
    EXPECT_EQ(head[0], 0);
    EXPECT_EQ(head[1], 0);

    PatchTable back;
    ASSERT_TRUE(loadPatchFile(path, back).ok());
    for (std::size_t i = 1; i <= 255; ++i) EXPECT_EQ(back.entry(i), table.entry(i)) << i;
    fs::remove(path);
}

TEST(PatchFile, ShortFileIsRefusedAndLongOneReadsItsStart) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("orv-patch-short-" + std::to_string(::getpid()) + ".ovp");
    std::ofstream(path, std::ios::binary) << std::string(100, '\x01');
    PatchTable table;
    EXPECT_EQ(loadPatchFile(path, table).status, FileStatus::WrongSize);
    // The refused file held only 0x01 bytes, which would have made this entry 257.
    EXPECT_EQ(table.entry(7), 7);

    std::string bytes(600, '\0');
    // The low byte comes first: 0x2C + 0x01 * 256 = 44 + 256 = 300. Of the 600 bytes the first 512
    // count.
    bytes[2 * 9] = static_cast<char>(0x2C);  // entry 9 = 300
    bytes[2 * 9 + 1] = 0x01;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(loadPatchFile(path, table).ok());
    EXPECT_EQ(table.entry(9), 300);
    EXPECT_EQ(table.entry(8), 0);
    fs::remove(path);
}

}  // namespace
}  // namespace orv
