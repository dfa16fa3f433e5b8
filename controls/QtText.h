// The core speaks UTF-8 std::string; the window speaks QString.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <initializer_list>
#include <string_view>

inline QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Refreshes run many times a second: a widget is touched only when what it
// shows changes, so it repaints only then.
template <typename W>
void setTextIfChanged(W* widget, const QString& text) {
    if (widget->text() != text) widget->setText(text);
}

// For a control that changes on every beat or refresh: it fills its own
// background, so its repaint does not reach the panels beneath it.
inline void paintsOwnBackground(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->setAutoFillBackground(true);
}

// Pages whose controls fill their own background fill theirs with the same
// colour, so that no patch of another shade shows around those controls.
inline void pagesPaintOwnBackground(QTabWidget* pages) {
    for (int i = 0; i < pages->count(); ++i) pages->widget(i)->setAutoFillBackground(true);
}

// Gives a newly made control its name (tests find controls by it).
template <typename W>
W* named(W* object, const QString& name) {
    object->setObjectName(name);
    return object;
}
template <typename W>
W* named(W* object, const char* name) {
    return named(object, QString::fromLatin1(name));
}
