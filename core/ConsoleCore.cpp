/*
 * Ties the show image, its cues and its rig to files on disk, with bare names taken from the
 * working folder. Loading replaces the image first, because the cues are read against the new
 * show's last scene, and then the rig. Saving works on a copy, so what the picture editor borrowed
 * is given back in the file and not in the live image.
 */
#include "core/ConsoleCore.h"

#include "effects/DemoShow.h"
#include "show/WorkingFolder.h"

namespace orv {

void ConsoleCore::storeUndo() {
    // Allocated by the first store and reused; a later store overwrites it, so only one step is
    // held.
    if (!undo_) undo_ = std::make_unique<ImageBytes>();
    image_.copyTo(*undo_);
}

bool ConsoleCore::restoreUndo() {
    if (!undo_) return false;
    // The buffer stays filled: a second restore brings back the same image, and the image replaced
    // here is not kept for a redo.
    image_.replaceFrom(*undo_);
    return true;
}

std::filesystem::path ConsoleCore::showPath(const std::string& name) {
    const std::filesystem::path p(name);
    return p.is_absolute() ? p : workingFolder() / p;
}

FileResult ConsoleCore::readShow(const std::string& name) {
    auto bytes = std::make_unique<ImageBytes>();  // 80 KB: not on the stack
    const FileResult r = readShowFile(showPath(name), *bytes);
    if (!r.ok()) return r;
    // From here on the result stays ok: bad cue or rig lines go to the problem lists.
    image_.replaceFrom(*bytes);
    // The cues at the rate the settings name, against this show's scenes.
    const auto rate = timecodeRateOf(ReadTimecodeSettings(workingFolder() / "Orvy.ini").rate).value_or(TimecodeRate::Fps25);
    CueList cues = readCueFile(cueFileOf(showPath(name)), rate, image_.get(param::LastScene));
    cueProblems_ = std::move(cues.problems);
    cues_ = std::move(cues);
    const std::filesystem::path rigFile = rigFileOf(showPath(name));
    std::error_code ec;
    if (!std::filesystem::exists(rigFile, ec)) {
        rig_ = {};  // a show without a rig plays exactly as before
        rigProblems_.clear();
        return r;
    }
    RigRead read = readRigFile(rigFile, [this](const std::string& maker, const std::string& model) {
        return library_.definition(maker, model);
    });
    rig_ = std::move(read.rig);
    rigProblems_ = std::move(read.problems);
    return r;
}

std::string ConsoleCore::writeCompanions(const std::filesystem::path& show) const {
    std::error_code ec;
    const std::filesystem::path rigFile = rigFileOf(show), cueFile = cueFileOf(show);
    std::string failed;
    // An emptied rig still overwrites its existing file, or the next readShow would bring the old
    // fixtures back.
    if (!rig_.empty() || std::filesystem::exists(rigFile, ec)) failed = writeRigFile(rigFile, rig_);
    // The cue file is written even after the rig's failed; the rig's message then stays the one
    // returned.
    if (!cues_.cues.empty() || std::filesystem::exists(cueFile, ec))
        if (const std::string c = writeCueFile(cueFile, cues_); failed.empty()) failed = c;
    return failed;
}

FileResult ConsoleCore::writeShow(const std::filesystem::path& path) const {
    auto bytes = std::make_unique<ImageBytes>();
    image_.copyTo(*bytes);
    pictureSession_.giveBackInto(*bytes);
    return writeShowBytes(path, *bytes);
}

FileResult ConsoleCore::writeSafetyCopy() const { return writeShow(workingFolder() / "ShouTemp.orv"); }

FileResult ConsoleCore::loadColorEdit() {
    return LoadColorEdit(workingFolder() / "orvaEdit.col", colorEdit_);
}

FileResult ConsoleCore::saveColorEdit() {
    fixtures_.storePlacement(colorEdit_);
    return SaveColorEdit(workingFolder() / "orvaEdit.col", colorEdit_);
}

void ConsoleCore::firstStart() {
    colorEdit_ = makeDemoRig();
    SaveColorEdit(workingFolder() / "orvaEdit.col", colorEdit_);
    const auto demo = workingFolder() / DemoShowName;
    // By now the colour-edit file has been written; only the show spares an existing one.
    if (std::filesystem::exists(demo)) return;
    auto show = std::make_unique<ShowImage>();
    makeDemoShow(*show);
    writeShowFile(demo, *show);
}

void ConsoleCore::startDefaults() {
    colorEdit_.nameRed.fill(230);
    colorEdit_.nameGreen.fill(238);
    colorEdit_.nameBlue.fill(245);
    image_.fill(NameOffset, PictureOffset, 0);
    image_.set(param::Avtomat1Temp, 50);
    image_.set(param::Avtomat2Temp, 50);
}

Settings ConsoleCore::readSettings() { return ReadIniFile(workingFolder() / "Orvy.ini"); }

std::string ConsoleCore::writeSettings(const Settings& settings) {
    return WriteIniFile(workingFolder() / "Orvy.ini", settings);
}

}  // namespace orv
