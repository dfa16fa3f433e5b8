/*
 * Drives the main form in-process against a fake driver and scripted dialogs, and checks what its
 * labels, caption and packet stream show. Each test hands the driver to the form and, where it
 * must steer or count, keeps a reference to it. Waiting runs the event loop, so the form's own
 * timers poll, open the interface and send; the clock handler is called by hand when a label must
 * be brought up to date. All tests share one temporary home folder, set before the first form is
 * built.
 */
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "console/Base.h"
#include "console/ScenePlayGroup.h"
#include "tests/console/ScriptedDialogs.h"
#include "tests/output/FakeDriver.h"

using orv::test::FakeDriver;

class BaseFormTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and deletes the folder with it, so the path in the
    // environment holds for every test.
    QTemporaryDir home_;

    static QString labelText(QWidget& w, const char* name) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
        // A label that was renamed or removed fails the comparison with its name in the message,
        // instead of crashing on a null pointer.
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

private slots:
    // QtTest runs this slot once, ahead of the others.
    void initTestCase() { qputenv("ORVANTIS_HOME", home_.path().toUtf8()); }

    void startUpListsTheInterfaceAndResetsTheShow() {
        auto driver = std::make_unique<FakeDriver>();
        // Comes on top of the device the fake starts with, hence the count of 2 below. The labels
        // are expected to describe this added one.
        driver->devices.push_back({"FT000002", "USB-DMX512 B"});
        // Declared before the form and so destroyed after it: the form holds a pointer to it.
        ScriptedDialogs dialogs;
        TBaseForm form(std::move(driver), &dialogs);
        form.startOutput();
        QCOMPARE(labelText(form, "LabelKolvoUSB"), QStringLiteral("Устройств на шине USB = 2"));
        QCOMPARE(labelText(form, "LabelTipFtdi"), QStringLiteral("USB-DMX512 B"));
        QCOMPARE(labelText(form, "LabelUSBnomber"), QStringLiteral("серийный номер = FT000002"));
        QCOMPARE(form.windowTitle(), QStringLiteral(" Initalization Unit_001"));
        QCOMPARE(form.image().lastScene(), 1);
        QCOMPARE(form.image().get(orv::param::Temp), 44);
        QCOMPARE(form.image().get(orv::param::Avtomat1Temp), 50);
        QCOMPARE(form.image().get(orv::param::Avtomat2Temp), 50);
        QVERIFY(form.engine().tickRunning());
        QCOMPARE(form.engine().patch().entry(300), 300);
    }

    void clockShowsTheInterfaceStateInCaptionAndStatusBar() {
        auto owned = std::make_unique<FakeDriver>();
        // Taken before the move. Moving the unique_ptr changes the owner, not the object's
        // address, so the reference is good for as long as the form keeps the driver.
        FakeDriver& driver = *owned;
        ScriptedDialogs dialogs;
        TBaseForm form(std::move(owned), &dialogs);
        form.startOutput();
        auto* status = form.findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(status);

        // Nothing has opened the interface yet, so the caption must start in demo mode.
        form.scenePlay().TimerShouClockTimer();
        QCOMPARE(form.captionPrefix(), QStringLiteral(" DEMO MODE: "));

        form.TimerPollingTimer();  // the poll finds no write yet in its first second: defers
        // QTRY runs the event loop while it waits; a plain sleep would stop the timers that open
        // the device.
        QTRY_VERIFY_WITH_TIMEOUT(driver.isOpen, 3000);
        form.scenePlay().TimerShouClockTimer();
        QCOMPARE(form.captionPrefix(), QStringLiteral("Orvantis v3.4 "));
        QCOMPARE(form.windowTitle(), QStringLiteral("Orvantis v3.4 Unit_001"));
        QCOMPARE(status->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(driver.packetCount() > 0, 2000);

        auto* demo = form.findChild<QCheckBox*>(QStringLiteral("CheckBoxNoUSBconnect"));
        QVERIFY(demo);
        QCOMPARE(demo->text(), QStringLiteral("Работа в DEMO режиме"));
        demo->setChecked(true);
        // A status message stands its two seconds before the interface status returns.
        QTRY_VERIFY_WITH_TIMEOUT(!form.findChild<QTimer*>(QStringLiteral("TimerStatus"))->isActive(), 3000);
        form.scenePlay().TimerShouClockTimer();
        QCOMPARE(form.captionPrefix(), QStringLiteral("DEMO mode: "));
        QCOMPARE(status->text(), QStringLiteral("    DEMO MODE "));
        // Lets a packet already under way go out before the count is taken. The 200 ms after it
        // would hold about four packets at one every 50 ms.
        QTest::qWait(120);
        const auto sent = driver.packetCount();
        QTest::qWait(200);
        QCOMPARE(driver.packetCount(), sent);  // DEMO: nothing goes out
    }

    // An interface the user may not open: a few words that fit the panel,
    // the whole reason in its tooltip and on "Опции".
    void aRefusedInterfaceIsToldApartFromAMissingOne() {
        auto owned = std::make_unique<FakeDriver>();
        FakeDriver& driver = *owned;
        // Set before the form exists, so that the very first attempt to open is refused.
        driver.openStatus = orv::driver_status::DeviceNotOpened;
        ScriptedDialogs dialogs;
        TBaseForm form(std::move(owned), &dialogs);
        // The test compares the text's width with the panel's, so the window needs a fixed, shown
        // size.
        form.resize(1024, 740);
        form.show();
        form.startOutput();
        auto* status = form.findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        auto* state = form.findChild<QLabel*>(QStringLiteral("LabelInterfaceState"));
        QVERIFY(status && state);
        // Waits for an attempt to open, not for success, which cannot come here.
        QTRY_VERIFY_WITH_TIMEOUT(driver.calls.open > 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.findChild<QTimer*>(QStringLiteral("TimerStatus"))->isActive(), 3000);
        form.scenePlay().TimerShouClockTimer();
        QCOMPARE(status->text(), QStringLiteral("Интерфейс: нет доступа"));
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        QVERIFY2(status->toolTip().contains(QStringLiteral("нет прав доступа к устройству USB")), qPrintable(status->toolTip()));
        QCOMPARE(state->text(), status->toolTip());

        // Turns "refused" into "absent": opening would no longer be denied, but there is no device
        // left to find.
        driver.openStatus = 0;
        driver.devices.clear();
        driver.gone = true;
        form.TimerPollingTimer();
        form.TimerPollingTimer();
        form.scenePlay().TimerShouClockTimer();
        QCOMPARE(status->text(), QStringLiteral("Интерфейс не найден"));
        QVERIFY(state->text().contains(QStringLiteral("подключите")));
    }

    void closeStopsTheTickBeforeTheDeviceCloses() {
        auto owned = std::make_unique<FakeDriver>();
        FakeDriver& driver = *owned;
        ScriptedDialogs dialogs;
        TBaseForm form(std::move(owned), &dialogs);
        form.startOutput();
        // Several packets must have gone out first, or the silence after closing would prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(driver.packetCount() > 2, 4000);
        form.close();
        QVERIFY(!form.engine().tickRunning());
        QCOMPARE(driver.calls.close, 1);
        const auto sent = driver.packetCount();
        QTest::qWait(150);
        QCOMPARE(driver.packetCount(), sent);
        // The fake counts writes that reach it while closed. Zero shows the order: had the device
        // closed before the tick stopped, a late tick could have written to it.
        QCOMPARE(driver.writesWhileClosed, 0);
    }

    void outStatusClearsAfterTwoSeconds() {
        ScriptedDialogs dialogs;
        TBaseForm form(std::make_unique<FakeDriver>(), &dialogs);
        auto* status = form.findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        form.OutStatus(QStringLiteral("Сохранено"));
        QCOMPARE(status->text(), QStringLiteral("Сохранено"));
        // Passes as soon as the text is gone; 4 s is only the upper limit, so an earlier clearing
        // would pass as well.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString(), 4000);
    }
};

// Supplies main with an application object and runs the private slots as tests. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(BaseFormTest)
#include "BaseFormTest.moc"
