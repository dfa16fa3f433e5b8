// "Приборы": fixtures patched from the library, a window of its own
// (opened from "Опции" and the show menu: its lists want the room). Maker and model chosen
// with a filter as one types, the mode, the first channel and how many in
// a row; "Добавить" places them one after another (an overlap or a run
// past channel 255 is refused with a message). The rig's list shows each
// fixture (number, label, maker, model, mode, channels from–to); a label
// is edited in place; "Удалить" frees a fixture's channels (their names
// stay). Patching writes the channels' names, colours and pictures, with
// the scene commands' undo. The library is read when the page is first
// shown, never at the console's start. The show menu's import and export
// read and write the rig's own format.
//
// Thread: the window thread.
#pragma once

#include <QWidget>
#include <functional>

class Dialogs;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
namespace orv {
class ConsoleCore;
}

class FixturesPage : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> namesChanged;  // the fader page shows the new names
        std::function<void()> takeUndo;      // before a patch changes the names
    };
    FixturesPage(orv::ConsoleCore& core, Dialogs& dialogs, Hooks hooks, QWidget* parent = nullptr);

    QLineEdit* EditFixtureFilter = nullptr;
    QListWidget* ListFixtureMakers = nullptr;
    QListWidget* ListFixtureModels = nullptr;
    QComboBox* ComboFixtureMode = nullptr;
    QSpinBox* SpinFixtureAddress = nullptr;
    QSpinBox* SpinFixtureCount = nullptr;
    QPushButton* ButtonFixtureAdd = nullptr;
    QTableWidget* ListRig = nullptr;
    QPushButton* ButtonFixtureRemove = nullptr;
    QLabel* LabelFixtureState = nullptr;

    // The library's lists (the first look at the page does it).
    void showLibrary();
    // The rig's list as the rig stands (after a show was opened, too).
    void showRig();
    void importRig();
    void exportRig();
    // Shown and raised.
    void open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void filter();
    void showModels();
    void showModes();
    void add();
    void removeChosen();
    void relabel(QTableWidgetItem* item);
    void applyRig();

    orv::ConsoleCore& core_;
    Dialogs& dialogs_;
    Hooks hooks_;
    bool libraryShown_ = false;
    bool showingRig_ = false;
};

struct MainMenu;
class QAbstractButton;
// The window, owned by the main window, opened by `opener` and the menu's
// "Приборы…", with the menu's import and export.
FixturesPage* makeFixturesWindow(QWidget& owner, orv::ConsoleCore& core, Dialogs& dialogs, FixturesPage::Hooks hooks,
                                 const MainMenu& menu, QAbstractButton* opener);
