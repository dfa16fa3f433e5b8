// "Монитор DMX" shows what the interface is sent, all 512 slots, with the
// channels' names, and follows the frames while it is open.
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTabBar>
#include <QtTest>

#include "console/DmxMonitor.h"
#include "console/OptionsPage.h"
#include "output/OutputEngine.h"
#include "show/ChannelNames.h"
#include "tests/console/ConsoleFixture.h"

class DmxMonitorTest : public QObject {
    Q_OBJECT
    ConsoleFixture fx_;

    static QStringList valuesOf(const QWidget* grid) { return grid->accessibleDescription().split(QLatin1Char(' ')); }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void theMonitorShowsTheFrameSentWithNamesAndFollowsIt() {
        TBaseForm& f = fx_.start();
        orv::ShowImage& image = f.image();
        orv::saveName(image, 3, "PAR 3 красный");
        image.DataWrite(image.currentScene(), 3, 120);
        image.DataWrite(image.currentScene(), 200, 7);
        f.findChild<QAction*>(QStringLiteral("DmxMonitorItem"))->trigger();
        auto* form = f.findChild<DmxMonitorForm*>(QStringLiteral("DmxMonitorForm"));
        QVERIFY(form && form->isVisible());
        QVERIFY(form->isWindow());
        auto* grid = form->findChild<DmxMonitorGrid*>(QStringLiteral("DmxMonitorGrid"));
        QVERIFY(grid);
        QTRY_COMPARE(valuesOf(grid).value(2), QStringLiteral("120"));
        QCOMPARE(valuesOf(grid).size(), 512);
        QTRY_COMPARE(valuesOf(grid).value(199), QStringLiteral("7"));  // each channel fades at its own rate
        QCOMPARE(valuesOf(grid).value(300), QStringLiteral("0"));
        // The hovered channel's name and level.
        const QPoint third(grid->width() / DmxMonitorGrid::Columns * 2 + 5, 5);
        QCOMPARE(grid->channelAt(third), 3);
        QMouseEvent move(QEvent::MouseMove, QPointF(third), grid->mapToGlobal(QPointF(third)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
        QVERIFY2(form->findChild<QLabel*>(QStringLiteral("LabelDmxMonitor"))->text() == QStringLiteral("Канал 3 «PAR 3 красный»: 120"),
                 qPrintable(form->findChild<QLabel*>(QStringLiteral("LabelDmxMonitor"))->text()));
        // Blackout: the monitor shows what leaves, not what the scene holds.
        f.controls().set("blackout", 1);
        QTRY_COMPARE(valuesOf(grid).value(2), QStringLiteral("0"));
        f.controls().set("blackout", 0);
        image.DataWrite(image.currentScene(), 3, 33);
        QTRY_COMPARE(valuesOf(grid).value(2), QStringLiteral("33"));
        // Closed, it reads nothing; opened again from "Опции", it is there again.
        form->close();
        QVERIFY(!form->isVisible());
        f.options().SpeedButtonDmxMonitor->click();
        QVERIFY(form->isVisible());
        form->close();
    }

    // The input's view: the levels the DMX input brings while it is live.
    void theInputViewShowsTheInputUniverseWhileItIsLive() {
        TBaseForm& f = fx_.start();
        f.engine().input().set(9, 77);  // channel 10
        f.engine().input().set(400, 5);
        f.findChild<QAction*>(QStringLiteral("DmxMonitorItem"))->trigger();
        auto* form = f.findChild<DmxMonitorForm*>(QStringLiteral("DmxMonitorForm"));
        QVERIFY(form);
        auto* grid = form->grid();
        auto* views = form->findChild<QTabBar*>(QStringLiteral("TabDmxMonitorView"));
        QVERIFY(views && views->isVisible());
        views->setCurrentIndex(1);
        QCOMPARE(valuesOf(grid).value(9), QStringLiteral("0"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("LabelDmxMonitor"))->text(), QStringLiteral("Вход DMX выключен или нет данных"));
        f.engine().input().setLive(true);
        QTRY_COMPARE(valuesOf(grid).value(9), QStringLiteral("77"));
        QCOMPARE(valuesOf(grid).value(400), QStringLiteral("5"));
        views->setCurrentIndex(0);
        QCOMPARE(valuesOf(grid).value(9), QStringLiteral("0"));  // the output's view again
        f.engine().input().setLive(false);
        form->close();
    }
};

QTEST_MAIN(DmxMonitorTest)
#include "DmxMonitorTest.moc"
