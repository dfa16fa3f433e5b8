#include "console/KeyControl.h"

#include <QAction>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QWheelEvent>
#include <string>
#include <QWidget>
#include <cstdlib>

#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "effects/PicturesPage.h"
#include "console/HeldKeys.h"
#include "console/VirtualKeys.h"

namespace {

constexpr int VkCtrl = 17;
constexpr int VkSpace = 32;
constexpr int VkZero = 48;
constexpr int VkStart = 189;  // "-": the play button's hint names it
constexpr int VkStop = 187;   // "=" / "+": the stop button's hint names it
constexpr int Notch = 120;

// The picture a key flashes, -1 for none.
int pictureOfKey(int vk) {
    if (vk >= '1' && vk <= '8') return vk - '1';
    switch (vk) {
        case VkSpace: return 8;
        case 'Z': return 9;
        case 'X': return 10;
        case 'C': return 11;
        case 'V': return 12;
        case 'B': return 13;
        case 'N': return 14;
        case 'M': return 15;
        default: return -1;
    }
}

// Conveyor entry 1..19 of a letter key, 0 for none.
// A letter key: its virtual-key code and Qt's key are both the capital.
bool isLetter(int key) { return key >= 'A' && key <= 'Z'; }

int conveyorEntryOfKey(int vk) {
    static constexpr char Letters[] = "QWERTYUIOPASDFGHJKL";
    for (int n = 0; Letters[n] != '\0'; ++n)
        if (vk == Letters[n]) return n + 1;
    return 0;
}

// A control that takes text or numbers owns its keys while it has the focus.
bool takesText(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
        if (w->isWindow()) break;
    }
    return false;
}

}  // namespace

KeyControl::KeyControl(Targets targets, QObject* parent) : QObject(parent), t_(std::move(targets)) {
    qApp->installEventFilter(this);
}

bool KeyControl::keyPreview() const { return t_.states->keyboard.value(); }

int KeyControl::virtualKey(const QKeyEvent& event) {
    if (const int vk = orv::virtualKeyFromKeycode(static_cast<int>(event.nativeScanCode())); vk != 0) return vk;
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
        if (key == Qt::Key_Plus) return 107;
        if (key == Qt::Key_Minus) return 109;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    switch (key) {
        case Qt::Key_Space: return VkSpace;
        case Qt::Key_Control: return VkCtrl;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return VkStop;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return VkStart;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        default:
            // The function keys have codes of their own; any other key is
            // none of the map's, whatever the low bits of Qt's code.
            if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
            return 0;
    }
}

bool KeyControl::inMap(int key) const {
    return key == VkZero || key == VkStart || key == VkStop || pictureOfKey(key) >= 0 ||
           (conveyorEntryOfKey(key) > 0 && t_.states->conveyorKeys.value());
}

void KeyControl::FormKeyDown(int key, bool autoRepeat) {
    t_.showKey(QStringLiteral("NomberKey is ") + QString::number(key));
    if (key == VkCtrl) {
        ctrlHeld_ = true;
        return;
    }
    orv::ControlRegistry& controls = *t_.controls;
    if (const int picture = pictureOfKey(key); picture >= 0) {
        controls.set(pictureControlName(picture), 1, orv::ChangeOrigin::Keys);
        return;
    }
    // A held key repeats its press: switching actions act once per press.
    if (autoRepeat) return;
    if (key == VkZero) {
        controls.set("blackout/stop", 1, orv::ChangeOrigin::Keys);
    } else if (key == VkStart) {
        controls.set("SpeedButtonPlay", 1, orv::ChangeOrigin::Keys);
    } else if (key == VkStop) {
        controls.set("SpeedButtonStop", 1, orv::ChangeOrigin::Keys);
    } else if (const int entry = conveyorEntryOfKey(key); entry > 0 && t_.states->conveyorKeys.value()) {
        controls.set("conveyor/job/" + std::to_string(entry), 1, orv::ChangeOrigin::Keys);
    }
}

// An auto-repeat release is no release: the key is still held.
void KeyControl::FormKeyUp(int key, bool autoRepeat) {
    if (autoRepeat) return;
    if (!ctrlHeld_)
        if (const int picture = pictureOfKey(key); picture >= 0)
            t_.controls->set(pictureControlName(picture), 0, orv::ChangeOrigin::Keys);
    if (key == VkCtrl) ctrlHeld_ = false;
}

void KeyControl::followMenuShortcuts(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        const QKeySequence shortcut = action->shortcut();
        if (shortcut.count() != 1) continue;
        const QKeyCombination combination = shortcut[0];
        const int key = combination.key();
        if (combination.keyboardModifiers() == Qt::ControlModifier && isLetter(key) && pictureOfKey(key) >= 0)
            pictureShortcuts_.emplace_back(action, shortcut);
    }
    const auto showMap = [this](bool mapOn) {
        for (const auto& [action, shortcut] : pictureShortcuts_) action->setShortcut(mapOn ? QKeySequence() : shortcut);
    };
    follow(t_.states->keyboard, this, showMap);
    showMap(keyPreview());
}

void KeyControl::Edit1Click() {
    t_.states->conveyorKeys.set(false);
    t_.states->keyboard.set(false);
}

bool KeyControl::inWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == t_.window;
}

// Key events are taken once, where they are first delivered (the focus
// widget, or the window itself when nothing has the focus). A key of the map
// goes no further: it neither clicks the focused button nor fires a menu
// shortcut (Ctrl+C latches picture C). While a field that takes text or
// numbers has the focus, its keys are its own and the map is silent.
// Wheel turns a page or steps a channel and then go no further, so a fader
// under the pointer does not move as well.
bool KeyControl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        if (!keyPreview() || !inWindow(watched)) return false;
        QWidget* first = QApplication::focusWidget();
        if (first && first->window() == t_.window ? watched != first : watched != t_.window) return false;
        if (takesText(first)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = virtualKey(*key);
        // Ctrl with a letter that latches no picture is the menu's
        // (Ctrl+O opens, Ctrl+S saves), never a conveyor entry.
        if ((key->modifiers() & Qt::ControlModifier) && isLetter(vk) && pictureOfKey(vk) < 0) return false;
        if (type == QEvent::ShortcutOverride) {
            if (!inMap(vk)) return false;
            key->accept();  // the key comes as a key press instead of a shortcut
            return true;
        }
        const bool mapped = inMap(vk);
        if (type == QEvent::KeyPress) {
            FormKeyDown(vk, key->isAutoRepeat());
        } else {
            // A key still held is no release, whatever the event's mark says;
            // a key let go is one, even when Qt took it for a repeat.
            const std::optional<bool> held = keyHeldOnServer(key->nativeScanCode());
            FormKeyUp(vk, held.value_or(key->isAutoRepeat()));
        }
        return mapped;
    }
    if (type == QEvent::Wheel && inWindow(watched)) {
        if (!t_.wheelPage()) {
            wheelRest_ = 0;
            return false;
        }
        // A mouse sends whole notches; a touchpad many small steps, counted
        // up to a whole notch so the pages do not race. A turn is handed on
        // as it came, so one event of more than two notches runs to the end.
        const int total = wheelRest_ + static_cast<QWheelEvent*>(event)->angleDelta().y();
        wheelRest_ = std::abs(total) >= Notch ? 0 : total;
        if (wheelRest_ == 0 && total != 0) t_.wheel(total);
        return true;
    }
    return false;
}
