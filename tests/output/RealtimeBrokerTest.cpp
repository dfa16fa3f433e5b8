// The tick asks the desktop's broker for real-time priority when it is to
// go without the kernel's direct grant: on a private bus started here, with
// a stand-in broker that grants or refuses.
#include <sys/resource.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "console/OptionsPage.h"
#include "output/RealtimeBroker.h"
#include "tests/console/ConsoleFixture.h"  // the broker as the desk asks it

// One dbus-daemon serves the whole run, and the environment set in initTestCase points this
// process at it before the first window opens. Each test then chooses the broker's answer with
// startKit, or leaves the broker out, and only afterwards opens the window through fx_, because
// the tick asks for its priority while starting. The result is read in three places that must
// agree: the form's tickPriority, the label on the options page and the engine itself. cleanup
// closes the window and kills the broker, so the next test finds none running.
class RealtimeBrokerTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    QTemporaryDir busDir_;
    QProcess bus_;
    QProcess kit_;
    QString address_;

    // Returns true only once the broker has printed "ready", so a window opened afterwards cannot
    // ask too early. Five seconds of silence or another first line gives false.
    bool startKit(const char* mode) {
        kit_.start(QStringLiteral(FAKE_REALTIMEKIT), {address_, QString::fromLatin1(mode)});
        if (!kit_.waitForReadyRead(5000)) return false;
        return kit_.readLine().trimmed() == "ready";
    }
    // Waiting for the exit matters because kit_ is started again by the next test, and QProcess
    // refuses to start while it is still running.
    void stopKit() {
        kit_.kill();
        kit_.waitForFinished(3000);
    }

private slots:
    void initTestCase() {
        const QString config = busDir_.filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The policy lets any user own any name, which the broker needs to claim its own on a bus
        // of type system. %1 becomes a socket path inside the temporary folder.
        f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                               "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                               "<allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n")
                    .arg(busDir_.filePath(QStringLiteral("socket")))
                    .toUtf8());
        f.close();
        // Without --nofork the daemon would detach and bus_.kill() would miss it. The address
        // printed on stdout is read back below.
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForReadyRead(5000), "dbus-daemon did not start");
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        QVERIFY(!address_.isEmpty());
        // Before the first use of the system bus in this process.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
        qputenv("ORVANTIS_REALTIME", "broker");  // go without the kernel's direct grant
    }
    void cleanupTestCase() {
        stopKit();
        bus_.kill();
        bus_.waitForFinished(3000);
    }
    void init() { fx_.setUpHome(); }
    void cleanup() {
        fx_.closeWindow();
        stopKit();
    }

    void aGrantingBrokerRaisesTheTickThreadWithinItsLimits() {
        QVERIFY(startKit("grant"));
        TBaseForm& f = fx_.start();
        QCOMPARE(f.tickPriority(), TickPriority::RealtimeKit);
        QCOMPARE(f.options().LabelTickPriority->text(), QStringLiteral("Вывод DMX: реальное время (RealtimeKit)"));
        QVERIFY(f.engine().tickRunsRealtime());
        // The broker's line may already have arrived while the window was starting.
        // waitForReadyRead waits for new data only, so canReadLine covers that case.
        QVERIFY(kit_.waitForReadyRead(3000) || kit_.canReadLine());
        const QList<QByteArray> call = kit_.readLine().trimmed().split(' ');
        QCOMPARE(call.value(0), QByteArray("MakeThreadRealtime"));
        QCOMPARE(call.value(1).toInt(), f.engine().tickThreadId());  // the tick thread, by its id
        QCOMPARE(call.value(2).toInt(), 15);                         // lowered to the broker's maximum
        rlimit limit{};
        getrlimit(RLIMIT_RTTIME, &limit);
        // RLIMIT_RTTIME counts microseconds, so the hard limit may be at most 150 ms of unbroken
        // real-time running.
        QVERIFY(limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 150000);
        QVERIFY(limit.rlim_cur <= limit.rlim_max);
    }

    void aRefusingBrokerLeavesNormalPriorityAndSaysSo() {
        QVERIFY(startKit("refuse"));
        TBaseForm& f = fx_.start();
        QCOMPARE(f.tickPriority(), TickPriority::Normal);
        QCOMPARE(f.options().LabelTickPriority->text(), QStringLiteral("Вывод DMX: обычный приоритет"));
        QVERIFY(!f.engine().tickRunsRealtime());
    }

    // startKit is not called, so nobody answers on the bus; the tick must run all the same.
    void noBrokerAtAllLeavesNormalPriority() {
        TBaseForm& f = fx_.start();
        QCOMPARE(f.tickPriority(), TickPriority::Normal);
        QVERIFY(f.engine().tickRunning());
    }

    // Checks the wording directly, since the environment set in initTestCase keeps the kernel's
    // grant out of the other tests.
    void theKernelsOwnGrantIsSaidAsSuch() {
        QCOMPARE(QString::fromStdString(tickPriorityText(TickPriority::Realtime)), QStringLiteral("реальное время"));
        QCOMPARE(QString::fromStdString(tickPriorityText(TickPriority::Normal)), QStringLiteral("обычный приоритет"));
    }
};

QTEST_MAIN(RealtimeBrokerTest)
#include "RealtimeBrokerTest.moc"
