#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "app/QuitOnSignal.h"
#include "console/Base.h"
#include "view3d/f3Dorva.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis - Программа управления приборами DMX512"));
    QApplication::setApplicationVersion(QStringLiteral("5.3.1"));

    // A signal may come while start-up still shows a message: leave that
    // message and close as soon as the window stands.
    TBaseForm* window = nullptr;
    bool terminate = false;
    onTerminationSignals(&app, [&] {
        if (window) {
            window->closeWithoutQuestions();
        } else {
            terminate = true;
            QCoreApplication::exit(0);
        }
    });

    // The main window (it makes the hand-scan and picture windows), then the 3D window, hidden.
    auto main = std::make_unique<TBaseForm>();
    window = main.get();
    Tform3Dorva view3d(window->fixtures(), window->stageFeed());
    window->setView3DWindow(&view3d);
    if (terminate) {
        window->closeWithoutQuestions();
        return 0;
    }
    // A show file given on the command line (opening a .orv file on the desktop).
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window->openShow(QFileInfo(args.at(1)).absoluteFilePath());
    window->show();
    const int rc = QApplication::exec();
    window = nullptr;
    return rc;
}
