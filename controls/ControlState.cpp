/*
 * Ties checkable widgets to an observed state both ways: the widget's signal sets the state, and
 * the state's listener updates the widget with its signals blocked, so the loop ends there. Each
 * widget takes the state's current value before it is connected. States are captured by reference,
 * so they must outlive the widgets bound to them.
 */
#include "controls/ControlState.h"

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>
#include <memory>

namespace {

// The widget shows the state: none of its own signals runs.
template <class W>
void show(W* widget, bool on) {
    if (widget->isChecked() == on) return;
    const QSignalBlocker quiet(widget);
    widget->setChecked(on);
}

}  // namespace

// What a button's click sets: the state, or (routed) the control model.
class ButtonSetter : public QObject {
public:
    // The button is the parent, so the setter and the connections that use it as context end with
    // the button.
    ButtonSetter(QAbstractButton* button, std::function<void(bool)> set) : QObject(button), set(std::move(set)) {
        setObjectName(QStringLiteral("orv-button-setter"));
    }
    std::function<void(bool)> set;
    bool onClick = false;  // only the operator's clicks set (a box that shows more than on and off)
};

void bindButton(QAbstractButton* button, orv::Flag& state) {
    button->setChecked(state.value());
    auto* setter = new ButtonSetter(button, [&state](bool on) { state.set(on); });
    // Reads set at each signal, so routeClicks can swap it after binding. One click can raise both
    // toggled and clicked; onClick lets just one of them through.
    QObject::connect(button, &QAbstractButton::toggled, setter, [setter](bool on) {
        if (!setter->onClick) setter->set(on);
    });
    QObject::connect(button, &QAbstractButton::clicked, setter, [setter](bool on) {
        if (setter->onClick) setter->set(on);
    });
    follow(state, button, [button](bool on) { show(button, on); });
}

void routeClicks(QAbstractButton* button, std::function<void(bool)> set, bool onClickOnly) {
    // The class has no Q_OBJECT, so the name is what tells the setter from other children. A
    // button that was never bound has none, and the call does nothing.
    if (auto* setter = button->findChild<ButtonSetter*>(QStringLiteral("orv-button-setter"), Qt::FindDirectChildrenOnly)) {
        setter->set = std::move(set);
        setter->onClick = onClickOnly;
    }
}

void bindAction(QAction* action, orv::Flag& state) {
    action->setChecked(state.value());
    QObject::connect(action, &QAction::toggled, action, [&state](bool on) { state.set(on); });
    follow(state, action, [action](bool on) { show(action, on); });
}

void bindChoice(const std::array<QRadioButton*, 3>& buttons, orv::Choice& state) {
    bindChoice(std::vector<QAbstractButton*>(buttons.begin(), buttons.end()), state);
}

void bindChoice(const std::vector<QAbstractButton*>& buttons, orv::Choice& state) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int choice = static_cast<int>(i);
        buttons[i]->setChecked(state.value() == choice);
        QObject::connect(buttons[i], &QAbstractButton::toggled, buttons[i], [&state, choice](bool on) {
            // Going from 0 to 2 toggles both buttons; the one going off must not set its own
            // number.
            if (on) state.set(choice);
        });
    }
    // The first button is the context, so the list must not be empty.
    follow(state, buttons[0], [buttons](int choice) {
        if (choice < 0 || choice >= static_cast<int>(buttons.size())) return;
        // The one that goes up is quiet too.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (QAbstractButton* b : buttons) quiet.push_back(std::make_unique<QSignalBlocker>(b));
        buttons[static_cast<std::size_t>(choice)]->setChecked(true);
    });
}
