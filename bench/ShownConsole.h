// The console's main window shown on the virtual interface, in a working
// folder of its own, for the window-thread measurements.
#pragma once

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "console/Base.h"
#include "output/VirtualDriver.h"
#include "tests/console/ScriptedDialogs.h"

// Waits in a plain event loop (QTest::qWait would wake every few ms itself).
inline void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Construct after the QApplication.
struct ShownConsole {
    ShownConsole() : homeSet(setHome()) {
        form.startOutput();
        form.show();
    }
    ~ShownConsole() { form.closeWithoutQuestions(); }

    QTemporaryDir dir;
    bool homeSet;  // ORVANTIS_HOME points at dir before the window reads it
    ScriptedDialogs dialogs;  // every question answered No, every file dialog cancelled
    TBaseForm form{std::make_unique<orv::VirtualDriver>((dir.path() + "/capture.dmx").toStdString()), &dialogs};

private:
    bool setHome() { return qputenv("ORVANTIS_HOME", dir.path().toUtf8()); }
};
