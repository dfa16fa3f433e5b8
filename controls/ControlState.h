// The states that more than one place reads or sets (the keyboard, a
// button, a check box, a refresh): each is one value that emits only when
// it changes, so a box set by a key or a refresh runs the same chain as a
// click, and nobody reaches into another panel's widgets to learn or change it.
#pragma once

#include <QObject>
#include <array>
#include <vector>

class QAbstractButton;
class QAction;
class QRadioButton;
namespace orv {
class OutputWriter;
}

class BoolState : public QObject {
    Q_OBJECT
public:
    explicit BoolState(bool initial = false, QObject* parent = nullptr) : QObject(parent), value_(initial) {}
    bool value() const { return value_; }
    void set(bool on) {
        if (on == value_) return;
        value_ = on;
        emit changed(on);
    }
    void toggle() { set(!value_); }

signals:
    void changed(bool on);

private:
    bool value_ = false;
};

// One of a few choices (a radio group), emitting only when it changes.
class ChoiceState : public QObject {
    Q_OBJECT
public:
    explicit ChoiceState(int initial = 0, QObject* parent = nullptr) : QObject(parent), value_(initial) {}
    int value() const { return value_; }
    void set(int choice) {
        if (choice == value_) return;
        value_ = choice;
        emit changed(choice);
    }

signals:
    void changed(int choice);

private:
    int value_;
};

// The conveyor's four mode buttons, one of them down.
enum class ConveyorMode : int {
    Hand = 0,       // SpeedButtonKonvHand: an entry's click loads its show
    FromCurrent,    // SpeedButtonKonvSpis: runs on from the current entry
    FromFirst,      // SpeedButtonKonvSpisBegin: runs from the first active entry
    Off,            // SpeedButtonKonvOff: entries are composed, nothing loads
};

// The window thread's control states; the tick sees them only through the
// atomics mirrorInto keeps in step.
struct ControlStates {
    BoolState blackout;  // all output dark (the levels page's box, the "O" key, the output-mode buttons)
    BoolState macroOut;  // only picture M's channels lit ("M")
    BoolState manual;    // the selected channels follow the faders in any mode ("Ручное управление")
    BoolState playing;   // the show moves on each beat (Play, Stop, a blackout, a show reset)
    BoolState autoAdd;   // moving past the last scene adds a copy of it (menu item and tool button)
    std::array<BoolState, 16> pictures;  // a picture laid over the show (its check box, held key)
    BoolState keyboard{true};            // the window sees keys first: flash keys, "0", "-", "=" ("Включить клавиатуру")
    BoolState conveyorKeys{true};        // letter keys load conveyor entries (the conveyor's "Вкл")
    ChoiceState crossfade{0};            // how scenes cross-fade: a orv::CrossfadeMode ("Фейдера", "Автомат", "Выкл")
    ChoiceState conveyorMode{0};         // the conveyor's mode buttons: a ConveyorMode

    // The states reach the tick's atomics here, through the output's one
    // writer (which must outlive them).
    void mirrorInto(orv::OutputWriter& out);
};

// A checkable button or check box and a state, bound both ways: a click
// sets the state, a change of the state sets the box (which then emits its
// own signals like a click).
void bindButton(QAbstractButton* button, BoolState& state);
// The same for a checkable menu item.
void bindAction(QAction* action, BoolState& state);
// Radio buttons and a choice, bound both ways: button i stands for choice i.
void bindChoice(const std::array<QRadioButton*, 3>& buttons, ChoiceState& state);
// The same for a group of exclusive buttons.
void bindChoice(const std::vector<QAbstractButton*>& buttons, ChoiceState& state);
