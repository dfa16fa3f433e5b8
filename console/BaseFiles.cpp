// The show-file commands of the main window: new, open, save, save as and
// the safety copy.
#include <QCheckBox>
#include <QFileInfo>

#include "console/Base.h"
#include "console/ColorGroup.h"
#include "effects/ConveyorPanel.h"
#include "console/Dialogs.h"
#include "console/SceneCommands.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/QtText.h"
#include "show/ShowFile.h"
#include "show/WorkingFolder.h"

namespace {

const QString ShowFilter = QStringLiteral("Файлы DMX Orvantis  (*.orv)|*.orv");
const QString ShowSuffix = QStringLiteral("orv");

std::filesystem::path showPath(const QString& name) { return orv::ConsoleCore::showPath(name.toStdString()); }

FileDialogSpec showDialog(const QString& name) {
    return {ShowFilter, ShowSuffix, QString::fromStdString(orv::workingFolder().string()), name};
}

}  // namespace

void TBaseForm::reportFileError(const QString& detail) { reportToOperator(QStringLiteral("Ошибка ввода-вывода: ") + detail); }

bool TBaseForm::BlocOpenFile(bool quiet) {
    const auto report = [this, quiet](const QString& text) {
        if (quiet) OutStatus(text + QStringLiteral(": ") + QFileInfo(openFileName_).fileName());
        else reportToOperator(text);
    };
    const orv::FileResult r = core_.readShow(openFileName_.toStdString());
    switch (r.status) {
        case orv::FileStatus::Ok:
            setCaption(openFileName_);
            saveFileName_ = openFileName_;
            break;
        case orv::FileStatus::Missing:
            // The show has no file now: the next save asks for a name
            // instead of silently writing over whatever has the old one.
            report(QStringLiteral("Файл не существует !"));
            fileNameKnown_ = false;
            scenes_->disableUndo();
            return false;
        case orv::FileStatus::WrongSize:
            report(QStringLiteral("Файл не является файлом Шоу (нужно 81920 байт): ") + toQString(r.error));
            return false;
        case orv::FileStatus::IoError:
            report(QStringLiteral("Ошибка ввода-вывода: ") + toQString(r.error));
            return false;
    }
    fileNameKnown_ = true;
    scenes_->disableUndo();
    return r.ok();
}

void TBaseForm::OpenItemClick() {
    const QString chosen = dialogs_->openFile(this, showDialog(openFileName_));
    if (!chosen.isEmpty()) openShow(chosen);
}

void TBaseForm::openShow(const QString& path) {
    closePictureEditor();  // the editor's borrowed scene 0 belongs to the show being left
    openFileName_ = path;
    BlocOpenFile();
    scenePlay_->TempStatus();
    graphZoom_ = orv::graphZoomForShow(image_.lastScene());
    ReturnPageControlAll();
}

// A conveyor path is loaded through the same checks (regular files of the
// show's exact size only); a failure shows in the status line.
void TBaseForm::loadConveyorShow(const QString& path) {
    closePictureEditor();
    openFileName_ = path;
    BlocOpenFile(true);
    scenePlay_->TempStatus();
    graphZoom_ = orv::graphZoomForShow(image_.lastScene());
}

void TBaseForm::assignConveyorEntry(int n) {
    const QString chosen = dialogs_->openFile(this, showDialog(openFileName_));
    if (chosen.isEmpty()) return;
    conveyorModel_.entry(n).path = chosen.toStdString();
    conveyor_->showEntry(n, conveyorModel_.entry(n).path);
    openFileName_ = chosen;  // the dialog's file name, as the conveyor's label reads it
}

void TBaseForm::SaveFile() {
    if (!fileNameKnown_) {
        SaveFileAs();
        return;
    }
    image_.writeSignature();
    setCaption(saveFileName_);
    const orv::FileResult r = core_.writeShow(showPath(saveFileName_));
    if (!r.ok()) reportFileError(toQString(r.error));
}

bool TBaseForm::SaveFileAs() {
    const QString chosen = dialogs_->saveFile(this, showDialog(saveFileName_));
    if (chosen.isEmpty()) return false;
    saveFileName_ = chosen;
    image_.writeSignature();
    setCaption(saveFileName_);
    const orv::FileResult r = core_.writeShow(showPath(saveFileName_));
    if (!r.ok()) {
        reportFileError(toQString(r.error));
        return false;
    }
    fileNameKnown_ = true;
    return true;
}

void TBaseForm::SaveAsItemClick() {
    SaveFileAs();
    if (!options_->colour->CheckBoxColorAvto->isChecked()) return;
    // Each show saved under a new name gets a window colour of its own.
    image_.set(orv::param::ColorRed, static_cast<std::uint8_t>(image_.get(orv::param::ColorRed) + 103));
    image_.set(orv::param::ColorGreen, static_cast<std::uint8_t>(image_.get(orv::param::ColorGreen) + 43));
    image_.set(orv::param::ColorBlue, static_cast<std::uint8_t>(image_.get(orv::param::ColorBlue) - 33));
    SetColorAll();
}

void TBaseForm::NewItemClick() {
    if (!dialogs_->confirm(this, QStringLiteral("Создать новое ШОУ?"))) return;
    closePictureEditor();
    SaveFileAs();
    ClearAll();
    setCaption(QStringLiteral(" Нет имени файла "));
    ReturnPageControlAll();
}

void TBaseForm::TimerAvtoSaveTimer() {
    if (!saveFileName_.isEmpty())
        OutStatus(QStringLiteral("Автосохранение файла ") + QFileInfo(saveFileName_).fileName());
    else
        OutStatus(QString());
    const orv::FileResult r = core_.writeSafetyCopy();
    if (!r.ok()) reportFileError(toQString(r.error));
}
