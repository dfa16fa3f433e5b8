// The main window under a real X server and window manager (openbox), at a
// laptop's 1366×768: it fits the screen's work area with every control of
// the desk on it, keeps its size when a surface is switched on, and a
// secondary window closed by the window manager leaves nothing behind.
// Run by window_manager.sh, which starts the server and the manager.
#include <QGroupBox>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "console/FaderPage.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "effects/ConveyorPanel.h"
#include "editors/HandScan.h"
#include "effects/Static.h"
#include "view3d/f3Dorva.h"
#include "console/FixturesPage.h"
#include "tests/console/ConsoleFixture.h"

namespace {

// The window manager's close, as its close button or Alt+F4 gives it.
bool closeByWindowManager(const QString& title) {
    QProcess wmctrl;
    wmctrl.start(QStringLiteral("wmctrl"), {QStringLiteral("-c"), title});
    return wmctrl.waitForFinished(5000) && wmctrl.exitCode() == 0;
}

bool insideScreen(const QWidget* w, const QRect& area) {
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    return area.contains(r);
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
    ConsoleFixture fx_;

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void theWindowFitsALaptopScreenWithEveryControlOnIt() {
        TBaseForm& f = fx_.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(300);  // the window manager frames and places it
        const QRect area = f.screen()->availableGeometry();
        QVERIFY2(area.contains(f.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3×%4 on %5×%6")
                                .arg(f.frameGeometry().x()).arg(f.frameGeometry().y())
                                .arg(f.frameGeometry().width()).arg(f.frameGeometry().height())
                                .arg(area.width()).arg(area.height())));
        QVERIFY(insideScreen(f.findChild<QWidget*>(QStringLiteral("SpeedButtonBlackOut")), area));
        QVERIFY(insideScreen(f.findChild<QWidget*>(QStringLiteral("SpeedButtonMacrosOut")), area));
        QVERIFY(insideScreen(f.findChild<QWidget*>(QStringLiteral("SpeedButton20")), area));  // the conveyor's row L
        QVERIFY(insideScreen(f.statusBar(), area));
        // A surface's group on the options page changes nothing of the size.
        const QSize before = f.size(), least = f.minimumSizeHint();
        auto* group = new QGroupBox(QStringLiteral("Пульт в браузере"));
        group->setMinimumSize(700, 400);
        f.options().addSurfaceGroup(group);
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(5);
        QTest::qWait(300);
        QCOMPARE(f.minimumSizeHint(), least);
        QCOMPARE(f.size(), before);
        QVERIFY(area.contains(f.frameGeometry()));
    }

    // Each secondary window (the DMX monitor, 3D, hand scan, the pictures
    // editor) closed by the window manager, in turn and again,
    // opens again by its button or key, and the main window is untouched.
    void secondaryWindowsClosedByTheWindowManagerOpenAgain() {
        TBaseForm& f = fx_.start();
        Tform3Dorva view3d(f.fixtures(), f.stageFeed());
        f.setView3DWindow(&view3d);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const auto cycle = [&](QWidget& window, const std::function<void()>& open) {
            open();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(150);
            QVERIFY(closeByWindowManager(window.windowTitle()));
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
            QVERIFY(f.isVisible());
        };
        f.showDmxMonitor();
        auto* monitor = f.findChild<QWidget*>(QStringLiteral("DmxMonitorForm"));
        QVERIFY(monitor);
        monitor->close();
        auto* rig = f.findChild<FixturesPage*>(QStringLiteral("TabSheetFixtures"));  // the patch window
        QVERIFY(rig);
        for (int round = 0; round < 2; ++round) {
            cycle(*monitor, [&] { f.showDmxMonitor(); });
            cycle(view3d, [&] { f.show3D(); });
            cycle(f.handScan(), [&] { f.handScan().AreaItemClick(); });
            cycle(f.staticForm(), [&] { f.staticForm().ChaserItemClick(); });
            cycle(*rig, [&] { rig->open(); });
        }
        QVERIFY(f.scenePlay().SpeedButtonPlay->isVisible());
        f.setView3DWindow(nullptr);
    }

    // Closed by the window manager, the pictures editor gives the show its
    // scene 0 back and shows the play button again, as its own close does.
    void thePicturesEditorClosedByTheWindowManagerRestoresThePlayButton() {
        TBaseForm& f = fx_.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (int round = 0; round < 2; ++round) {
            f.staticForm().ChaserItemClick();
            QVERIFY(QTest::qWaitForWindowExposed(&f.staticForm()));
            QVERIFY(!f.scenePlay().SpeedButtonPlay->isVisible());
            QTest::qWait(200);
            QVERIFY(closeByWindowManager(f.staticForm().windowTitle()));
            QTRY_VERIFY_WITH_TIMEOUT(!f.staticForm().isVisible(), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(f.scenePlay().SpeedButtonPlay->isVisible(), 2000);
        }
    }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
