// The console's state apart from any window: the show image with its undo
// image and scene buffer, the colour-edit data and the fixture table, the
// conveyor entries, the picture editor's borrowing, and the working folder's
// files (show, colour edit, settings) with their checks. Nothing here asks
// or tells the operator: every operation returns what failed and the window
// words it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "effects/Conveyor.h"
#include "effects/StaticPictures.h"
#include "show/ColorEdit.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "show/ShowImage.h"
#include "view3d/FixtureTable.h"
#include "show/CueList.h"
#include "show/FixtureLibrary.h"
#include "show/Rig.h"
#include "view3d/StageFeed.h"

namespace orv {

// The untitled show's name, saved into the working folder.
inline constexpr const char* UntitledShow = "Unit_001";

class ConsoleCore {
public:
    ConsoleCore() = default;
    ConsoleCore(const ConsoleCore&) = delete;
    ConsoleCore& operator=(const ConsoleCore&) = delete;

    ShowImage& image() { return image_; }
    const ShowImage& image() const { return image_; }
    ColorEditData& colorEdit() { return colorEdit_; }
    FixtureTable& fixtures() { return fixtures_; }
    StageFeed& stageFeed() { return stageFeed_; }
    Conveyor& conveyor() { return conveyor_; }
    PictureEditSession& pictureSession() { return pictureSession_; }
    // The patched fixtures and the library they come from (indexed when first used).
    Rig& rig() { return rig_; }
    const Rig& rig() const { return rig_; }
    FixtureLibrary& fixtureLibrary() { return library_; }
    // The show's cues on timecode (its file beside it), and what that file said of bad lines.
    CueList& cues() { return cues_; }
    const std::vector<std::string>& cueProblems() const { return cueProblems_; }
    // What the last show's rig file said of lines it could not place.
    const std::vector<std::string>& rigProblems() const { return rigProblems_; }
    const PictureEditSession& pictureSession() const { return pictureSession_; }

    // The one-level undo of the scene commands: a whole image.
    void storeUndo();
    // False when there is nothing to go back to.
    bool restoreUndo();
    bool undoHeld() const { return undo_ != nullptr; }
    const ImageBytes* undoImage() const { return undo_.get(); }
    // The scene buffer of copy and paste.
    SceneRow& sceneBuffer() { return sceneBuffer_; }

    // A bare name (the untitled show, or a settings entry) lives in the
    // working folder; a full path stays as it is.
    static std::filesystem::path showPath(const std::string& name);
    // Reads a show into the image. Only a regular file of the exact size
    // replaces it; on any failure the image stays as it was. Its rig comes
    // from the file beside it (none: no rig).
    FileResult readShow(const std::string& name);
    // The show as it stands outside the picture editor: while the editor
    // borrows scene 0 and the selection, the file gets the show's own.
    FileResult writeShow(const std::filesystem::path& path) const;
    // The rig's and the cues' files beside the show, each when the show has
    // one or had one; the first failure, or "".
    std::string writeCompanions(const std::filesystem::path& show) const;
    // ShouTemp.orv in the working folder, written on every way out.
    FileResult writeSafetyCopy() const;

    // orvaEdit.col in the working folder. Saving stores the fixtures'
    // placement into it first; after loading, the caller places them.
    FileResult loadColorEdit();
    FileResult saveColorEdit();
    // A working folder without a colour-edit file: a first start. The
    // default file gets the demonstration rig, and the demonstration show is
    // put beside it (never over one already there); neither is opened.
    void firstStart();
    // What every start sets before the settings and the last show are read:
    // the name colours, no channel names, the automata's tempo.
    void startDefaults();

    // Orvy.ini in the working folder.
    static Settings readSettings();
    static std::string writeSettings(const Settings& settings);

private:
    ShowImage image_;
    std::unique_ptr<ImageBytes> undo_;
    SceneRow sceneBuffer_{};
    ColorEditData colorEdit_ = ColorEditData::defaults();
    FixtureTable fixtures_;
    StageFeed stageFeed_{fixtures_};
    Conveyor conveyor_;
    PictureEditSession pictureSession_;
    Rig rig_;
    FixtureLibrary library_;
    std::vector<std::string> rigProblems_;
    CueList cues_;
    std::vector<std::string> cueProblems_;
};

}  // namespace orv
