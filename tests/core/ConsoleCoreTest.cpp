// The console's state and its working-folder files, without a window.
#include <gtest/gtest.h>

#include "tests/TestFolder.h"
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/ConsoleCore.h"
#include "show/WorkingFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class Core : public ::testing::Test {
protected:
    // The fixture and its core are built before this runs, so the core exists before ORVANTIS_HOME
    // points at the test folder. Clearing the folder first removes what a broken-off run left
    // behind, since TearDown never ran for it.
    void SetUp() override {
        home = test::testFolder("orv-core");
        fs::remove_all(home);
        fs::create_directories(home / "SHOW");
        setenv("ORVANTIS_HOME", home.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(home); }

    static ImageBytes bytesOf(const ShowImage& image) {
        ImageBytes b{};
        image.copyTo(b);
        return b;
    }

    fs::path home;
    ConsoleCore core;
};

TEST_F(Core, ABareNameLivesInTheWorkingFolderAndAPathStays) {
    EXPECT_EQ(ConsoleCore::showPath(UntitledShow), workingFolder() / "Unit_001");
    EXPECT_EQ(ConsoleCore::showPath("/media/usb/Gala.orv"), fs::path("/media/usb/Gala.orv"));
}

TEST_F(Core, AShowWrittenAndReadBackIsTheSameAndABadFileChangesNothing) {
    core.image().DataWrite(3, 7, 201);
    core.image().set(param::LastScene, 9);
    ASSERT_TRUE(core.writeShow(ConsoleCore::showPath("a.orv")).ok());
    const ImageBytes written = bytesOf(core.image());

    // The image is changed after the save, so a read that did nothing could not pass the
    // comparison with the written bytes at the end.
    core.image().DataWrite(3, 7, 5);
    std::ofstream(workingFolder() / "short.orv", std::ios::binary) << std::string(100, 'x');
    for (const char* bad : {"short.orv", "missing.orv", "SHOW"}) {
        const ImageBytes before = bytesOf(core.image());
        EXPECT_FALSE(core.readShow(bad).ok()) << bad;
        EXPECT_TRUE(bytesOf(core.image()) == before) << bad;
    }
    EXPECT_EQ(core.readShow("missing.orv").status, FileStatus::Missing);
    ASSERT_TRUE(core.readShow("a.orv").ok());
    EXPECT_TRUE(bytesOf(core.image()) == written);
}

// Scene 0 holds 77 when the session begins and 250 while the editor uses it. The safety copy is
// compared whole with the image from before begin, so both that scene and the current scene number
// must be the show's own.
TEST_F(Core, WritesWhileThePictureEditorBorrowsSceneZeroKeepTheShowsOwn) {
    core.image().DataWrite(0, 1, 77);
    core.image().set(param::CurrentScene, 4);
    const ImageBytes own = bytesOf(core.image());
    ASSERT_TRUE(core.pictureSession().begin(core.image()));
    core.image().DataWrite(0, 1, 250);  // the editor's buffer
    ASSERT_TRUE(core.writeSafetyCopy().ok());
    // A second core reads the copy, so the check sees the file and not what the first core still
    // holds in memory.
    ConsoleCore other;
    ASSERT_TRUE(other.readShow((workingFolder() / "ShouTemp.orv").string()).ok());
    EXPECT_TRUE(bytesOf(other.image()) == own);
}

TEST_F(Core, UndoGivesBackTheImageAsStoredAndNothingBeforeAStore) {
    EXPECT_FALSE(core.restoreUndo());
    core.image().DataWrite(1, 1, 10);
    core.storeUndo();
    const ImageBytes stored = bytesOf(core.image());
    core.image().DataWrite(1, 1, 99);
    ASSERT_TRUE(core.restoreUndo());
    EXPECT_TRUE(bytesOf(core.image()) == stored);
    // Restoring does not use the stored image up; it can still be read afterwards.
    ASSERT_TRUE(core.undoImage());
    EXPECT_TRUE(*core.undoImage() == stored);
}

TEST_F(Core, ColourEditAndSettingsGoToTheWorkingFolder) {
    core.colorEdit().nameRed[5] = 123;
    ASSERT_TRUE(core.saveColorEdit().ok());
    EXPECT_EQ(fs::file_size(workingFolder() / "orvaEdit.col"), 16384u);
    // Zeroed in memory so that the 123 can only come from the file.
    core.colorEdit().nameRed[5] = 0;
    ASSERT_TRUE(core.loadColorEdit().ok());
    EXPECT_EQ(core.colorEdit().nameRed[5], 123);

    Settings s;
    s.lastFile = "/s/Café.orv";
    ASSERT_EQ(ConsoleCore::writeSettings(s), "");
    EXPECT_EQ(ConsoleCore::readSettings().lastFile, s.lastFile);
}

// A first start puts the demonstration show beside the rig, but never over
// a Demo.orv the operator already has there.
TEST_F(Core, AFirstStartNeverOverwritesAnExistingDemoShow) {
    std::string mine(81920, '\0');
    // The pattern starts 3, 10, 17, so a file that was cleared or replaced would not match it.
    for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<char>(i * 7 + 3);
    std::ofstream(home / "SHOW" / "Demo.orv", std::ios::binary) << mine;
    ConsoleCore fresh;
    fresh.firstStart();
    std::ifstream in(home / "SHOW" / "Demo.orv", std::ios::binary);
    const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(after == mine) << "Demo.orv was changed";
    // The colour file appears although Demo.orv was left alone: an existing show does not stop the
    // rest of the first start.
    EXPECT_TRUE(fs::exists(home / "SHOW" / "orvaEdit.col"));
}

TEST_F(Core, AFirstStartInAnEmptyFolderWritesTheDemoShow) {
    ConsoleCore fresh;
    fresh.firstStart();
    EXPECT_EQ(fs::file_size(home / "SHOW" / "Demo.orv"), 81920u);
}

}  // namespace
}  // namespace orv
