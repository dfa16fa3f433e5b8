// The show-file commands: new, open, save, save as, the safety copy and the
// loads the conveyor asks for. Holds the names of the show being worked on.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class SceneCommands;
class QWidget;
namespace orv {
class ConsoleCore;
}

class ShowFiles : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString&)> status;   // a short message in the status line
        std::function<void(const QString&)> report;   // a message box, or kept until the window stands
        std::function<void(const QString&)> caption;  // the window caption's file name
        std::function<void()> leavingShow;            // the picture editor hands the show back
        std::function<void()> showLoaded;             // tempo and graph scale follow the new show
        std::function<void()> refresh;                // every display follows the show image
        std::function<void()> clearShow;              // the show reset
        std::function<bool()> recolourOnSaveAs;       // "new colour for each show" is on
        std::function<void()> recolour;               // the window takes the show's colour
    };

    ShowFiles(orv::ConsoleCore& core, SceneCommands& scenes, Dialogs& dialogs, QWidget* dialogParent, Hooks hooks,
              QObject* parent = nullptr);

    void NewItemClick();
    void OpenItemClick();
    // Opens a show by its path, as the open command does after its dialog.
    void openShow(const QString& path);
    void SaveFile();
    bool SaveFileAs();
    void SaveAsItemClick();
    // quiet: a failure goes to the status line instead of a message box (a
    // running conveyor must never hold a playing show behind a modal box).
    bool BlocOpenFile(bool quiet = false);
    // A conveyor's show, loaded through the same checks.
    void loadConveyorShow(const QString& path, bool quiet);
    // The operator chooses a show file for a conveyor entry; empty when cancelled.
    QString chooseShow();
    void TimerAvtoSaveTimer();
    // The show saved every three minutes from now on (TimerAvtoSave).
    void startAutoSave();
    void reportFileError(const QString& detail);
    // The show reset forgets the file name: the next save asks for one.
    void forgetFileName() { fileNameKnown_ = false; }
    // The caption names the show saved last, else the one opened last; a
    // new show has no name until it is saved.
    QString captionName() const {
        if (untitled_) return QStringLiteral(" Нет имени файла ");
        return !saveFileName_.isEmpty() ? saveFileName_ : openFileName_;
    }

    QString openFileName() const { return openFileName_; }
    void setOpenFileName(const QString& path) { openFileName_ = path; }
    QString saveFileName() const { return saveFileName_; }
    bool fileNameKnown() const { return fileNameKnown_; }

private:
    orv::ConsoleCore& core_;
    SceneCommands& scenes_;
    Dialogs& dialogs_;
    QWidget* dialogParent_;
    Hooks hooks_;
    bool fileNameKnown_ = false;
    bool untitled_ = false;  // a new show, not saved yet
    QString openFileName_;
    QString saveFileName_ = QStringLiteral("Unit_001");
};
