#include <QApplication>

#include "app/QuitOnSignal.h"
#include "console/Base.h"
#include "editors/HandScan.h"
#include "effects/Static.h"
#include "view3d/f3Dorva.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis - Программа управления приборами DMX512"));
    QApplication::setApplicationVersion(QStringLiteral("5.3.1"));

    // The main window first, then the three secondary windows, hidden.
    TBaseForm window;
    THandScanForm handScan;
    TStaticForm pictures;
    Tform3Dorva view3d;
    window.setView3DWindow(&view3d);

    onTerminationSignals(&window, [&window] { window.closeWithoutQuestions(); });
    window.show();
    return QApplication::exec();
}
