// The main window's key map and mouse wheel. The window sees every key
// before the focused control (key preview) while "Включить клавиатуру" is
// checked: picture flash keys, "0" for blackout, "-"/"=" to start and stop
// the show, and the conveyor's letters while its "Вкл" box is checked.
#pragma once

#include <QKeySequence>
#include <QList>
#include <utility>
#include <vector>

#include <QObject>
#include <array>
#include <functional>

class QKeyEvent;
class QString;
class QWidget;
namespace orv {
struct ConsoleState;
}
namespace orv {
class ControlRegistry;
}

class QAction;

class KeyControl : public QObject {
    Q_OBJECT
public:
    struct Targets {
        QWidget* window = nullptr;              // the main window
        orv::ConsoleState* states = nullptr;        // the two keyboard switches
        orv::ControlRegistry* controls = nullptr;  // what a key sets or runs, by the control's name
        std::function<void(const QString&)> showKey;  // the last key's code, for the operator (LabelKeySp)
        // Whether the visible page takes the wheel, and the wheel itself in
        // whole notches (multiples of 120).
        std::function<bool()> wheelPage;
        std::function<void(int)> wheel;
    };

    explicit KeyControl(Targets targets, QObject* parent = nullptr);

    bool keyPreview() const;
    void FormKeyDown(int key, bool autoRepeat = false);
    void FormKeyUp(int key, bool autoRepeat = false);
    // A name box was clicked: both keyboard switches go off.
    void Edit1Click();
    bool ctrlHeld() const { return ctrlHeld_; }

    // The virtual-key code of a key event, by its physical key where the
    // platform reports one, else by Qt's key.
    static int virtualKey(const QKeyEvent& event);

    // While the map is on, Ctrl with a picture's letter latches the picture:
    // a menu item with such a shortcut shows none then (it could not run),
    // and gets it back when the map goes off. The other Ctrl shortcuts
    // (Ctrl+O, Ctrl+S, …) stay the menu's.
    void followMenuShortcuts(const QList<QAction*>& actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(QObject* watched) const;
    // A key the map acts on now (the conveyor's letters only while their switch is on).
    bool inMap(int key) const;

    Targets t_;
    std::vector<std::pair<QAction*, QKeySequence>> pictureShortcuts_;  // the items and the shortcut they give up
    bool ctrlHeld_ = false;
    int wheelRest_ = 0;  // a touchpad's part of a notch, kept for the next event
};
