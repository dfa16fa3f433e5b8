// The help shows in the console's own window, with no desktop to open files.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

#include "controls/Dialogs.h"

class HelpWindowTest : public QObject {
    Q_OBJECT

    static QTextBrowser* shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) return qobject_cast<QTextBrowser*>(w);
        return nullptr;
    }

private slots:
    void theHelpPageShowsInAWindowOfOurOwn() {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("Helporva.html"));
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Справка</h1><p>Пульт Orvantis: сцены и шоу</p></body></html>");
        f.close();
        QtDialogs dialogs;
        dialogs.openHelp(page);
        QTextBrowser* window = shown();
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QVERIFY2(window->toPlainText().contains(QStringLiteral("Пульт Orvantis: сцены и шоу")), qPrintable(window->toPlainText()));
        // Asked again, the same window comes forward.
        dialogs.openHelp(page);
        QCOMPARE(shown(), window);
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName() == QStringLiteral("HelpWindow");
        QCOMPARE(windows, 1);
        // A page that is not there is said so, in the window.
        dialogs.openHelp(dir.filePath(QStringLiteral("none.html")));
        QVERIFY(shown()->toPlainText().contains(QStringLiteral("Справка не найдена")));
        shown()->close();
    }

    // The console's own help: a section for each page of the window and for
    // each thing the operator can do there; asked for a section, the window
    // opens at it.
    void theConsolesHelpHasASectionForEveryPageAndOpensAtIt() {
        const QString page = QStringLiteral(ORVANTIS_HELP);
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (const char* section : {"faders", "graph", "beam", "copy", "automata", "options", "coder", "levels", "play",
                                    "crossfade", "pictures", "keys", "conveyor", "usb", "ola", "remote", "osc", "midi",
                                    "sync", "unattended", "exit", "monitor", "fixtures", "dmxin", "timecode"})
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(section))), section);
        for (const char* told : {"Фейдера", "Автомат", "BlackOut", "Записать", "Пульт в браузере", "OSC", "MIDI",
                                 "Ableton Link", "OLA", "--play", "Orvy.ini"})
            QVERIFY2(html.contains(QString::fromUtf8(told)), told);
        QtDialogs dialogs;
        dialogs.openHelp(page);
        QTextBrowser* window = shown();
        QVERIFY(window);
        window->resize(820, 640);
        QCOMPARE(window->verticalScrollBar()->value(), 0);
        dialogs.openHelp(page + QStringLiteral("#midi"));
        QTRY_VERIFY(window->verticalScrollBar()->value() > 0);
        QVERIFY(window->toPlainText().contains(QStringLiteral("Обучение MIDI")));
        window->close();
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
