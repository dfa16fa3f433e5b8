// DMX input through a real olad of the test's own, fed by an OLA client of
// the test's own on the input universe: merged into the frames the
// interface gets (the higher level, or the latest change), or driving a
// picture; lost when the frames stop, and back by itself after olad's
// restart.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/Logging.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>

#include <QElapsedTimer>

#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "controls/ControlRegistry.h"
#include "output/OutputEngine.h"
#include "show/ShowImage.h"
#include "surfaces/DmxInService.h"
#include "tests/output/FakeDriver.h"
#include "tests/output/OladProcess.h"
#include "tests/output/OlaSender.h"

namespace {

constexpr unsigned InputUniverseNumber = 9;
using orv::test::Sender;
constexpr int Patience = 10000;  // ms: a wait on a condition, never a measure

}  // namespace

class DmxInOlaTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The console: a show whose scene 0 has channel 5 at 100, its tick on
    // its own thread, the interface a fake that keeps every packet.
    struct Console {
        explicit Console(const QString& home) : folder(home.toStdString()) {
            for (int c = 0; c < 256; ++c) image.set(orv::rateByte(static_cast<std::uint8_t>(c)), 255);
            image.DataWrite(0, 5, 100);
            link.InitUsbDevise();
            link.TimerPollingTimer();
            registry.addHeldSwitch("picture/3", 0, [this](int v) { picture = v; });
            registry.holdWhilePressed("picture/3");
            engine.startTick(false);
        }
        ~Console() {
            service.reset();
            engine.stopTick();
        }
        void start(const std::string& mode) {
            orv::DmxInputSettings s;
            s.enabled = true;
            s.universe = InputUniverseNumber;
            s.mode = mode;
            orv::WriteDmxInputSettings(folder / "Orvy.ini", s);
            std::ofstream(folder / "Orvy-dmxin.ini") << "[DmxIn]\nin:12=picture/3\n";
            service = std::make_unique<DmxInService>(registry, engine, folder / "Orvy.ini", folder / "Orvy-dmxin.ini");
        }
        // Slot c of the last packet the interface got (FF F0 first; no FF in these levels).
        int sent(int c) {
            const auto written = driver.written();
            return written.packets.empty() ? -1 : written.packets.back()[static_cast<std::size_t>(2 + c)];
        }
        std::filesystem::path folder;
        orv::ShowImage image;
        orv::test::FakeDriver driver;
        orv::UsbLink link{driver};
        orv::OutputEngine engine{image, link};
        orv::ControlRegistry registry;
        int picture = 0;
        std::unique_ptr<DmxInService> service;
    };

    // An olad of the test's own on a free port, the console, and the other desk's client.
    struct Rig {
        Rig(const QTemporaryDir& dir, const char* name)
            : port(orv::test::freePort()),
              olad(dir.filePath(QStringLiteral("olad-%1").arg(QLatin1String(name))).toStdString(), port),
              console(dir.path()) {
            qputenv("ORVANTIS_OLA_PORT", QByteArray::number(port));  // read when the console's input starts
        }
        const std::uint16_t port;
        orv::test::Olad olad;
        Console console;
        Sender sender;
    };

private slots:
    void initTestCase() { ola::InitLogging(ola::OLA_LOG_NONE, ola::OLA_LOG_STDERR); }

    void htpMergesTheHigherLevelAndLossGivesTheConsolesOwnBack() {
        Rig rig(dir, "htp");
        QVERIFY(rig.olad.start());
        Console& console = rig.console;
        Sender& house = rig.sender;
        orv::test::Olad& olad = rig.olad;
        const std::uint16_t port = rig.port;
        console.start("htp");
        QVERIFY(house.start(port));
        QTRY_VERIFY_WITH_TIMEOUT(console.service->inputState() == orv::OlaInputState::NoData, Patience);
        house.send({{5, 60}, {6, 200}, {300, 90}});
        QTRY_COMPARE_WITH_TIMEOUT(console.sent(6), 200, Patience);
        QCOMPARE(console.sent(5), 100);
        QCOMPARE(console.sent(300), 90);
        QCOMPARE(console.service->inputState(), orv::OlaInputState::Receiving);
        QVERIFY(console.service->stateText().contains(QStringLiteral("приём")));
        // The house desk stops sending: two seconds on, the console's own levels.
        QTRY_COMPARE_WITH_TIMEOUT(console.sent(6), 0, Patience);
        QCOMPARE(console.sent(5), 100);
        QCOMPARE(console.service->inputState(), orv::OlaInputState::NoData);
        QVERIFY(console.service->stateText().contains(QStringLiteral("вход: нет данных")));

        // olad goes away and comes back: input comes back by itself.
        olad.stop();
        QTRY_COMPARE_WITH_TIMEOUT(console.service->inputState(), orv::OlaInputState::NoConnection, Patience);
        QVERIFY(olad.start());
        Sender again;
        QVERIFY(again.start(port));
        QTRY_VERIFY_WITH_TIMEOUT(console.service->inputState() == orv::OlaInputState::NoData, Patience);
        QTRY_VERIFY_WITH_TIMEOUT((again.send({{6, 150}}), console.sent(6) == 150), Patience);
    }

    void ltpGivesTheSlotToTheLatestChange() {
        Rig rig(dir, "ltp");
        QVERIFY(rig.olad.start());
        Console& console = rig.console;
        Sender& backup = rig.sender;
        const std::uint16_t port = rig.port;
        console.start("ltp");
        QVERIFY(backup.start(port));
        QTRY_VERIFY_WITH_TIMEOUT(console.service->inputState() == orv::OlaInputState::NoData, Patience);
        // The first frame takes nothing by being there; its next change does.
        QTRY_VERIFY_WITH_TIMEOUT((backup.send({{5, 60}}), console.service->inputState() == orv::OlaInputState::Receiving),
                                 Patience);
        QTest::qWait(200);
        QCOMPARE(console.sent(5), 100);
        backup.send({{5, 30}});
        QTRY_COMPARE_WITH_TIMEOUT(console.sent(5), 30, Patience);
        // The desk moves the channel: the console wins back, and keeps it while the input repeats itself.
        console.image.DataWrite(0, 5, 120);
        QTRY_COMPARE_WITH_TIMEOUT(console.sent(5), 120, Patience);
        backup.send({{5, 30}});
        QTest::qWait(200);
        QCOMPARE(console.sent(5), 120);
        backup.send({{5, 45}});
        QTRY_COMPARE_WITH_TIMEOUT(console.sent(5), 45, Patience);
    }

    void aBoundChannelHoldsAPictureAndLossLetsItGo() {
        Rig rig(dir, "surface");
        QVERIFY(rig.olad.start());
        Console& console = rig.console;
        Sender& wall = rig.sender;
        const std::uint16_t port = rig.port;
        std::vector<orv::ChangeOrigin> origins;
        console.registry.listen([&](const orv::ControlInfo& c, int) {
            if (c.name == "picture/3") origins.push_back(console.registry.origin());
        });
        console.start("surface");
        QVERIFY(wall.start(port));
        QTRY_VERIFY_WITH_TIMEOUT((wall.send({{12, 0}}), console.service->inputState() == orv::OlaInputState::Receiving),
                                 Patience);
        QTest::qWait(100);
        wall.send({{12, 200}});
        QTRY_COMPARE_WITH_TIMEOUT(console.picture, 1, Patience);
        QCOMPARE(console.sent(12), 0);  // in surface mode the input is not merged
        wall.send({{12, 100}});
        QTRY_COMPARE_WITH_TIMEOUT(console.picture, 0, Patience);
        wall.send({{12, 255}});
        QTRY_COMPARE_WITH_TIMEOUT(console.picture, 1, Patience);
        // The wall panel falls silent with the pad held: it lets go.
        QTRY_COMPARE_WITH_TIMEOUT(console.picture, 0, Patience);
        for (const orv::ChangeOrigin& o : origins) QCOMPARE(o, orv::ChangeOrigin::DmxIn);
    }

    // A frame changing every millisecond: the tick keeps its pace, the
    // service takes the levels once per wake-up, and the window answers.
    void aFloodOfInputFramesKeepsTheTickAndTheWindow() {
        Rig rig(dir, "surface");
        QVERIFY(rig.olad.start());
        Console& console = rig.console;
        Sender& flood = rig.sender;
        const std::uint16_t port = rig.port;
        console.start("surface");
        QVERIFY(flood.start(port));
        QTRY_VERIFY_WITH_TIMEOUT((flood.send({{1, 1}}), console.service->inputState() == orv::OlaInputState::Receiving),
                                 Patience);
        const std::uint64_t ticksBefore = console.engine.tickCount();
        QElapsedTimer clock;
        clock.start();
        qint64 longestTurn = 0;
        for (int i = 0; i < 2000; ++i) {
            flood.send({{static_cast<int>(1 + i % 512), i % 256}, {12, i % 2 ? 255 : 0}});
            const qint64 before = clock.nsecsElapsed();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, clock.nsecsElapsed() - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double ticks = double(console.engine.tickCount() - ticksBefore);
        QVERIFY2(ticks >= seconds * 20 * 0.9, qPrintable(QStringLiteral("%1 ticks in %2 s").arg(ticks).arg(seconds)));
        QVERIFY2(longestTurn < 200'000'000, qPrintable(QString::number(longestTurn / 1e6) + " ms"));
        QVERIFY(console.engine.input().frames() > 100);
    }
};

QTEST_MAIN(DmxInOlaTest)
#include "DmxInOlaTest.moc"
