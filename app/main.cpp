#include <QApplication>

#include "app/QuitOnSignal.h"
#include "console/Base.h"
#include "show/WorkingFolder.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis - Программа управления приборами DMX512"));
    QApplication::setApplicationVersion(QStringLiteral("5.3.1"));
    orv::ensureWorkingFolder();

    TBaseForm window;
    closeWindowOnSignals(&window);
    window.show();
    return QApplication::exec();
}
