// The window's widgets as views of the console's switches and choices
// (controls/Observed.h): a click sets the state, and a change of the state,
// whoever made it, shows on the widget. A widget that goes away stops
// following.
//
// Thread: the window's.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "controls/Observed.h"

class QAbstractButton;
class QAction;
class QRadioButton;

// fn runs at each change of state while context lives.
template <class T, class Fn>
void follow(orv::Observed<T>& state, QObject* context, Fn fn) {
    state.listen([guard = QPointer<QObject>(context), fn = std::move(fn)](T value) {
        if (guard) fn(value);
    });
}

// A checkable button or check box shows the switch and sets it when
// clicked or toggled.
void bindButton(QAbstractButton* button, orv::Flag& state);
// A bound button's clicks set something else instead (the control model,
// which may let a press wait); the button still shows its state.
// onClickOnly: only the operator's clicks set, never a change of the box
// itself (a box that also shows a press waiting).
void routeClicks(QAbstractButton* button, std::function<void(bool)> set, bool onClickOnly = false);
// The same for a checkable menu item.
void bindAction(QAction* action, orv::Flag& state);
// Radio buttons and a choice: button i stands for choice i.
void bindChoice(const std::array<QRadioButton*, 3>& buttons, orv::Choice& state);
// The same for a group of exclusive buttons.
void bindChoice(const std::vector<QAbstractButton*>& buttons, orv::Choice& state);
