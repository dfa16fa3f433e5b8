#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <memory>

#include "app/CommandLine.h"
#include "app/QuitOnSignal.h"
#include "app/Unattended.h"
#include "console/Base.h"
#include "console/ConsoleParts.h"
#include "controls/Dialogs.h"
#include "controls/PathText.h"
#include "console/DisplayChoices.h"
#include "console/OptionsPage.h"
#include "output/DmxDriver.h"
#include "show/WorkingFolder.h"
#include "surfaces/SurfaceSet.h"
#include "view3d/f3Dorva.h"

namespace {
// The window whose show an unplanned exit keeps in the safety copy: the
// window system ends the process with exit() when the display goes away.
TBaseForm* lastWindow = nullptr;
void keepTheShow() {
    if (lastWindow) lastWindow->lastWords();
}
}  // namespace

int main(int argc, char* argv[]) {
    catchTerminationSignals();
    // What is asked is settled before anything touches a display.
    const orv::CommandLine line = orv::parseCommandLine(argc, argv);
    const std::string name = orv::programName(argc > 0 ? argv[0] : nullptr);
    switch (line.action) {
        case orv::CommandLine::Action::Help: std::fputs(orv::usageText(name).c_str(), stdout); return 0;
        case orv::CommandLine::Action::Version:
            std::printf("Orvantis %s\n", std::string(orv::ProgramVersion).c_str());
            return 0;
        case orv::CommandLine::Action::Mistake:
            std::fprintf(stderr, "%s: %s\n\n%s", name.c_str(), line.error.c_str(), orv::usageText(name).c_str());
            return 2;
        case orv::CommandLine::Action::Play: return playUnattended(argc, argv, line.show);
        case orv::CommandLine::Action::Window: break;
    }
    if (!orv::displayAvailable()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), std::string(orv::NoDisplayText).c_str());
        return 1;
    }
    paintWithoutWaitingOnTheDisplay();
    useConsoleLanguageForDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis - Программа управления приборами DMX512"));
    QApplication::setApplicationVersion(QString::fromLatin1(orv::ProgramVersion.data(), orv::ProgramVersion.size()));
    installRussianQtTexts();

    // A termination signal ends the program whatever is open: the window
    // closes without questions (the show kept in the safety copy), any
    // message box still waiting is dismissed, and every event loop ends.
    TBaseForm* window = nullptr;
    bool terminate = false;
    onTerminationSignals(&app, [&] {
        if (window) window->closeWithoutQuestions();
        else terminate = true;
        dismissOpenDialogs();
        QCoreApplication::exit(0);
    });

    // The program is put together here: the interface driver the
    // environment names, the show's core, the link and the output engine
    // with what follows its frames (the 3D view's feed, the network output),
    // the main window with its picture-editor and hand-scan windows, the 3D
    // window hidden, and only then the output tick, so the 3D view follows
    // from its first frame. The parts outlive every window.
    ConsoleParts parts(orv::makeDmxDriver());
    parts.listenToFrames();
    auto main = std::make_unique<TBaseForm>(parts);
    makeHelperWindows(*main, parts);
    window = main.get();
    lastWindow = window;
    std::atexit(keepTheShow);
    Tform3Dorva view3d(parts.core.fixtures(), parts.core.stageFeed());
    window->setView3DWindow(&view3d);
    // However the window closes (its close box, "Выход", a termination
    // signal), the close order runs from here, with this 3D window.
    window->setCloseOrder([window, &view3d] { closeInOrder(*window, &view3d); });
    // The program ends when the main window has closed, and only then: not
    // on Qt's guess that no window is left (a secondary window the window
    // manager closed, or one Qt still counts as shown, must not keep a
    // console without its window alive, holding the interface).
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(window, &TBaseForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (terminate) {
        window->closeWithoutQuestions();
        return 0;
    }
    window->startOutput();
    // The outside surfaces drive the same controls as the desk, by name;
    // each has its tab on "Опции".
    SurfaceSet surfaces(window->controls(), parts.engine, parts.core.image(), [&parts] { return orv::remoteStatus(parts.core); },
                        orv::workingFolder());
    surfaces.sync.setQuantizer(&parts.quantizer);  // its tab chooses which presses wait for the beat
    surfaces.timecode.attach(parts);                // the show on its cues while a timecode runs
    for (Surface* surface : surfaces.all()) window->options().addSurfaceGroup(surface->makeOptions());
    QObject::connect(window, &TBaseForm::refreshed, &surfaces.status, &StatusFeed::mayHaveChanged);
    MidiService& midi = surfaces.midi;
    if (midi.mapUnreadable())
        QTimer::singleShot(0, window, [window] {
            window->reportToOperator(QStringLiteral("Файл Orvy-midi.ini не удаётся прочитать: привязки MIDI не загружены"));
        });
    // A show file given on the command line (opening a .orv file on the
    // desktop) opens once the window stands, so a failure shows over it.
    window->show();
    // The name as the file manager gave it, byte for byte (it need not be UTF-8).
    if (!line.show.empty()) {
        std::error_code ec;
        const std::filesystem::path given = std::filesystem::absolute(line.show, ec);
        const QString path = pathToQString(ec ? line.show : given.lexically_normal().string());
        QTimer::singleShot(0, window, [window, path] { window->files().openShow(path); });
    }
    const int rc = QApplication::exec();
    window = nullptr;
    lastWindow = nullptr;
    return rc;
}
