// What the operator must know, as message boxes: a start-up's are held back
// until the window first stands (they come after it), and only logged while
// the window closes without questions (nobody may be there to answer).
//
// Thread: the window's.
#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

class OperatorReports {
public:
    OperatorReports(Dialogs& dialogs, QWidget* window) : dialogs_(dialogs), window_(window) {}

    void report(const QString& text);
    // The start-up is over: from now on a message is shown at once.
    void startedUp() { startingUp_ = false; }
    // The window stands: the held messages are shown, after it is painted.
    void windowShown();
    void setQuiet() { quiet_ = true; }
    bool quiet() const { return quiet_; }

private:
    Dialogs& dialogs_;
    QWidget* window_;
    bool startingUp_ = true;
    bool shown_ = false;
    bool quiet_ = false;
    QStringList held_;
};
