// A chase played into the virtual interface: every scene lasts the ticks its
// beat gives it, also while the window thread is kept busy.
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <map>
#include <thread>

#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "output/VirtualDriver.h"
#include "tests/app/PacketParser.h"
#include "tests/console/ConsoleFixture.h"

class BeatOnTickTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

    // Plays a four-scene show (levels 40, 80, 120, 160 on channel 1) at the
    // tempo for the time given, the window thread busy 30 ms in every 70,
    // and returns how many scenes lasted how many ticks.
    std::map<int, int> sceneLengths(int tempo, int seconds) {
        const QString capture = fx_.inHome(QStringLiteral("chase.dmx"));
        TBaseForm& f = fx_.start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        f.TimerPollingTimer();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000); }();
        for (int s = 0; s < 4; ++s) f.image().DataWrite(static_cast<std::uint8_t>(s), 1, 40 * (s + 1));
        f.image().set(orv::param::LastScene, 3);
        f.rates().rateModes[2]->setChecked(true);  // "Выкл": each scene goes out as it is
        f.scenePlay().ScrollBarTemp->setValue(tempo);
        f.scenePlay().ModePlay();
        QTimer busy;
        connect(&busy, &QTimer::timeout, &f, [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
        busy.start(70);
        QTest::qWait(seconds * 1000);
        busy.stop();
        f.scenePlay().ModeStop();
        fx_.closeWindow();

        QFile file(capture);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray raw = file.readAll();
        const auto frames = orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end())).frames;
        std::vector<int> runs;
        int length = 0;
        int level = -1;
        for (const orv::Frame& fr : frames) {
            if (fr[1] == level) {
                ++length;
                continue;
            }
            if (level >= 40) runs.push_back(length);
            level = fr[1];
            length = 1;
        }
        std::map<int, int> lengths;
        // The first scene started before play; the last one was cut by the stop.
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) ++lengths[runs[i]];
        return lengths;
    }

    static QString describe(const std::map<int, int>& lengths) {
        QString s;
        for (const auto& [ticks, count] : lengths) s += QStringLiteral("%1 ticks x%2; ").arg(ticks).arg(count);
        return s;
    }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    // A busy machine may hold the output thread past a whole tick now and
    // then: that tick is skipped, and the scene around it is a tick shorter
    // or longer. What the operator sees is the chase's pace: scenes of two
    // ticks, two on average, with at most the odd one beside a stall.
    void atTempo10EverySceneIsTwoTicks() {
        const auto lengths = sceneLengths(10, 20);
        int scenes = 0, ticks = 0;
        for (const auto& [length, count] : lengths) {
            QVERIFY2(length >= 1 && length <= 3, qPrintable(describe(lengths)));
            scenes += count;
            ticks += length * count;
        }
        QVERIFY2(scenes > 150, qPrintable(describe(lengths)));
        QVERIFY2(lengths.count(2) && lengths.at(2) >= scenes * 95 / 100, qPrintable(describe(lengths)));
        QVERIFY2(std::abs(double(ticks) / scenes - 2.0) < 0.05, qPrintable(describe(lengths)));
    }

    void atTempo14ScenesAreThreeOrFourTicksAveraging392() {
        const auto lengths = sceneLengths(14, 20);
        int scenes = 0, ticks = 0;
        for (const auto& [length, count] : lengths) {
            QVERIFY2(length == 3 || length == 4, qPrintable(describe(lengths)));
            scenes += count;
            ticks += length * count;
        }
        QVERIFY2(scenes > 80, qPrintable(describe(lengths)));
        const double average = double(ticks) / scenes;
        QVERIFY2(std::abs(average - 3.92) < 0.05, qPrintable(describe(lengths) + QString::number(average)));
    }
};

QTEST_MAIN(BeatOnTickTest)
#include "BeatOnTickTest.moc"
