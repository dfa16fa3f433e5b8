// Saves a picture of the main window on each input page, for looking at the
// layout: page_snapshots <folder>. Run under a display (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "console/Base.h"
#include "output/VirtualDriver.h"
#include "tests/console/ScriptedDialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir home;
    qputenv("ORVANTIS_HOME", home.path().toUtf8());
    ScriptedDialogs dialogs;
    TBaseForm form(std::make_unique<orv::VirtualDriver>((home.path() + "/c.dmx").toStdString()), &dialogs);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QEventLoop wait;
        QTimer::singleShot(300, &wait, &QEventLoop::quit);
        wait.exec();
        std::printf("page %d min %dx%d hint %dx%d\n", i, pages->widget(i)->minimumSizeHint().width(),
                    pages->widget(i)->minimumSizeHint().height(), pages->widget(i)->sizeHint().width(),
                    pages->widget(i)->sizeHint().height());
        form.grab().save(QDir(out).filePath(QStringLiteral("page%1.png").arg(i)));
    }
    form.closeWithoutQuestions();
    return 0;
}
