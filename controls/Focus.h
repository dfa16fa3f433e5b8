// Buttons, check boxes, bars and page tabs take no keyboard focus, from a
// click or otherwise, as the buttons of a lighting desk never do: a key
// meant for the console's key map must never also press the last button
// clicked. Fields that take text or numbers keep their focus.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QTabBar>
#include <QWidget>

inline void takeNoFocusFromClicks(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QTabBar*>(w))
            w->setFocusPolicy(Qt::NoFocus);
}
