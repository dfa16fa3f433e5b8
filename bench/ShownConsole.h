// The console's main window shown on the virtual interface, in a working
// folder of its own, for the window-thread measurements.
#pragma once

#include <QEventLoop>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "console/Base.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/DisplayChoices.h"
#include "console/ScenePlayGroup.h"
#include "output/VirtualDriver.h"
#include "tests/console/ScriptedDialogs.h"

// Waits in a plain event loop (QTest::qWait would wake every few ms itself).
inline void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Eight scenes whose levels all differ from channel to channel and from
// scene to scene: every beat moves every fader.
inline void fillEightScenes(TBaseForm& form) {
    auto& image = form.image();
    image.set(orv::param::LastScene, 7);
    for (int s = 0; s < 8; ++s)
        for (int c = 1; c <= 255; ++c)
            image.DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(c), (s * 37 + c) % 256);
}

// Those scenes played in "Автомат" at tempo 10: a beat every 100 ms.
inline void playEightScenes(TBaseForm& form) {
    fillEightScenes(form);
    form.states().crossfade.set(static_cast<int>(orv::CrossfadeMode::Automatic));
    form.scenePlay().ScrollBarTemp->setValue(10);
    form.scenePlay().ModePlay();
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
