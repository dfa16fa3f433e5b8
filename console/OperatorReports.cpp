/*
 * Sends each message to stderr, the held list or a message box, testing quiet_ before startingUp_.
 * The held list is emptied once, from the event loop after the first windowShown.
 */
#include "console/OperatorReports.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "controls/Dialogs.h"

void OperatorReports::report(const QString& text) {
    if (quiet_) std::fprintf(stderr, "Orvantis: %s\n", text.toLocal8Bit().constData());
    else if (startingUp_) held_ << text;
    else dialogs_.error(window_, text);
}

void OperatorReports::windowShown() {
    if (std::exchange(shown_, true) || held_.isEmpty()) return;
    QTimer::singleShot(0, window_, [this] {
        for (const QString& m : std::exchange(held_, {})) dialogs_.error(window_, m);
    });
}
