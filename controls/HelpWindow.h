// The help page in a window of the console's own: Qt draws the HTML, so the
// help shows on any system, with or without a desktop that opens files.
// One window, shown again (and brought forward) at each call.
// Thread: the window thread.
#pragma once

#include <QString>
#include <QTextBrowser>

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the page at path, or "path#section" at that section (a missing
    // page is said so in the window).
    static HelpWindow* showPage(const QString& page);

private:
    HelpWindow();
};
