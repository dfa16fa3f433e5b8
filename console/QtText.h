// The core speaks UTF-8 std::string; the window speaks QString.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <string_view>

inline QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Refreshes run many times a second: a widget is touched only when what it
// shows changes, so it repaints only then.
template <typename W>
void setTextIfChanged(W* widget, const QString& text) {
    if (widget->text() != text) widget->setText(text);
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
