/*
 * Moves shows between disk and the console core, and keeps track of which name belongs to the show
 * in memory. Loading goes through BlocOpenFile, which reads openFileName_ and makes it the save
 * name only on success; saving goes through SaveFile or SaveFileAs, which write the image first
 * and its companion files after it. fileNameKnown_ links the two sides: while it is false, a save
 * asks for a name. Everything visible, such as the caption, messages and refresh, is reached
 * through the hooks.
 */
#include "console/ShowFiles.h"

#include <QTimer>

#include <QFileInfo>

#include "console/SceneCommands.h"
#include "controls/Dialogs.h"
#include "controls/PathText.h"
#include "controls/QtText.h"
#include "core/ConsoleCore.h"
#include "show/WorkingFolder.h"

namespace {

const QString ShowFilter = QStringLiteral("Файлы DMX Orvantis  (*.orv)|*.orv");
const QString ShowSuffix = QStringLiteral("orv");

// Used by the saving side only; BlocOpenFile hands its path to the core without this step.
std::filesystem::path showPath(const QString& name) { return orv::ConsoleCore::showPath(qStringToPath(name)); }

FileDialogSpec showDialog(const QString& name) {
    return {ShowFilter, ShowSuffix, pathToQString(orv::workingFolder().string()), name};
}

}  // namespace

// The core, scenes and dialogs are held by reference and must outlive this object. The hooks are
// called without a test for empty, so each one must be set: an empty std::function throws when
// called.
ShowFiles::ShowFiles(orv::ConsoleCore& core, SceneCommands& scenes, Dialogs& dialogs, QWidget* dialogParent, Hooks hooks,
                     QObject* parent)
    : QObject(parent), core_(core), scenes_(scenes), dialogs_(dialogs), dialogParent_(dialogParent), hooks_(std::move(hooks)) {}

// Call once: each call creates another repeating timer, owned by this object and stopped with it.
// 180000 ms / 60000 = 3 minutes.
void ShowFiles::startAutoSave() {
    constexpr int AutoSaveMs = 180000;
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("TimerAvtoSave"));
    connect(timer, &QTimer::timeout, this, &ShowFiles::TimerAvtoSaveTimer);
    timer->start(AutoSaveMs);
}

void ShowFiles::reportFileError(const QString& detail) { hooks_.report(QStringLiteral("Ошибка ввода-вывода: ") + detail); }

// Reads openFileName_, so the caller sets that first. Every failure returns early and leaves
// saveFileName_ and the caption as they were; only Missing also clears fileNameKnown_.
bool ShowFiles::BlocOpenFile(bool quiet) {
    const auto report = [this, quiet](const QString& text) {
        if (quiet) hooks_.status(text + QStringLiteral(": ") + QFileInfo(openFileName_).fileName());
        else hooks_.report(text);
    };
    const orv::FileResult r = core_.readShow(qStringToPath(openFileName_));
    switch (r.status) {
        case orv::FileStatus::Ok:
            untitled_ = false;
            hooks_.caption(openFileName_);
            // From here a plain save goes back to the file just opened.
            saveFileName_ = openFileName_;
            // The rig's lines it could not place are named; the rest is there.
            for (const auto& [what, problems] : {std::pair{QStringLiteral("Список приборов"), &core_.rigProblems()},
                                                 std::pair{QStringLiteral("Реплики таймкода"), &core_.cueProblems()}}) {
                // Problems in the rig or the cues are reported but do not fail the load: the
                // result is still true.
                if (problems->empty()) continue;
                QString lines;
                for (const std::string& p : *problems) lines += QStringLiteral("\n") + toQString(p);
                report(what + QStringLiteral(": не все строки приняты") + lines);
            }
            break;
        case orv::FileStatus::Missing:
            // The show has no file now: the next save asks for a name
            // instead of silently writing over whatever has the old one.
            report(QStringLiteral("Файл не существует !"));
            fileNameKnown_ = false;
            scenes_.disableUndo();
            return false;
        case orv::FileStatus::NotAFile:
            report(QStringLiteral("Файл не является файлом Шоу: ") + toQString(r.error));
            return false;
        case orv::FileStatus::WrongSize:
            report(QStringLiteral("Файл не является файлом Шоу (нужно 81920 байт): ") + toQString(r.error));
            return false;
        case orv::FileStatus::IoError:
            report(QStringLiteral("Ошибка ввода-вывода: ") + toQString(r.error));
            return false;
    }
    fileNameKnown_ = true;
    scenes_.disableUndo();
    return r.ok();
}

void ShowFiles::OpenItemClick() {
    const QString chosen = dialogs_.openFile(dialogParent_, showDialog(openFileName_));
    if (!chosen.isEmpty()) openShow(chosen);
}

// leavingShow must run before the read replaces the image. The last two hooks run even when the
// load fails, so the displays match whatever the image then holds.
void ShowFiles::openShow(const QString& path) {
    hooks_.leavingShow();  // the editor's borrowed scene 0 belongs to the show being left
    openFileName_ = path;
    BlocOpenFile();
    hooks_.showLoaded();
    hooks_.refresh();
}

// A conveyor path is loaded through the same checks (regular files of the
// show's exact size only).
void ShowFiles::loadConveyorShow(const QString& path, bool quiet) {
    // Same order as openShow, but refresh is not called here; a caller that needs the displays
    // updated does that itself.
    hooks_.leavingShow();
    openFileName_ = path;
    BlocOpenFile(quiet);
    hooks_.showLoaded();
}

QString ShowFiles::chooseShow() {
    const QString chosen = dialogs_.openFile(dialogParent_, showDialog(openFileName_));
    if (!chosen.isEmpty()) openFileName_ = chosen;  // the dialog's file name, as the conveyor's label reads it
    return chosen;
}

void ShowFiles::SaveFile() {
    if (!fileNameKnown_) {
        SaveFileAs();
        return;
    }
    // The signature is part of the image, so it has to be in place before writeShow.
    core_.image().writeSignature();
    hooks_.caption(saveFileName_);
    const orv::FileResult r = core_.writeShow(showPath(saveFileName_));
    // Companion files are written only once the show itself is on disk; an empty string means they
    // went well.
    if (!r.ok()) reportFileError(toQString(r.error));
    else if (const std::string rig = core_.writeCompanions(showPath(saveFileName_)); !rig.empty()) reportFileError(toQString(rig));
}

bool ShowFiles::SaveFileAs() {
    const QString chosen = dialogs_.saveFile(dialogParent_, showDialog(saveFileName_));
    // Cancelling changes nothing: names, caption and image stay as they were.
    if (chosen.isEmpty()) return false;
    saveFileName_ = chosen;
    untitled_ = false;
    core_.image().writeSignature();
    hooks_.caption(saveFileName_);
    const orv::FileResult r = core_.writeShow(showPath(saveFileName_));
    if (!r.ok()) {
        reportFileError(toQString(r.error));
        return false;
    }
    if (const std::string rig = core_.writeCompanions(showPath(saveFileName_)); !rig.empty()) reportFileError(toQString(rig));
    // Reached even when the companions failed, since the show itself was written; later saves then
    // skip the dialog.
    fileNameKnown_ = true;
    return true;
}

void ShowFiles::SaveAsItemClick() {
    SaveFileAs();
    if (!hooks_.recolourOnSaveAs()) return;
    // Each show saved under a new name gets a window colour of its own.
    orv::ShowImage& image = core_.image();
    // The cast wraps modulo 256, so a colour never leaves 0..255: red 200 + 103 = 303 becomes 47,
    // and blue 10 - 33 = -23 becomes 233.
    image.set(orv::param::ColorRed, static_cast<std::uint8_t>(image.get(orv::param::ColorRed) + 103));
    image.set(orv::param::ColorGreen, static_cast<std::uint8_t>(image.get(orv::param::ColorGreen) + 43));
    image.set(orv::param::ColorBlue, static_cast<std::uint8_t>(image.get(orv::param::ColorBlue) - 33));
    hooks_.recolour();
}

void ShowFiles::NewItemClick() {
    if (!dialogs_.confirm(dialogParent_, QStringLiteral("Создать новое ШОУ?"))) return;
    hooks_.leavingShow();
    SaveFileAs();
    hooks_.clearShow();
    // Set after SaveFileAs, which clears it, and before captionName, which reads it to show the
    // "no name" text.
    untitled_ = true;
    hooks_.caption(captionName());
    hooks_.refresh();
}

void ShowFiles::TimerAvtoSaveTimer() {
    if (!saveFileName_.isEmpty())
        hooks_.status(QStringLiteral("Автосохранение файла ") + QFileInfo(saveFileName_).fileName());
    else
        hooks_.status(QString());
    // The copy does not depend on saveFileName_, which only feeds the status text above.
    const orv::FileResult r = core_.writeSafetyCopy();
    if (!r.ok()) reportFileError(toQString(r.error));
}
