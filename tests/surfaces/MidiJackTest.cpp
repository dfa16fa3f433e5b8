// MIDI through a JACK server of the test's own (jackd with its dummy
// driver): a note flashes a picture and a controller sets a level in the
// console's captured frames; in the service alone, learn binds and the
// lights' feedback arrives. The ALSA sequencer is tried where it exists.
#include <rtmidi/RtMidi.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <mutex>

#include "controls/ControlRegistry.h"
#include "surfaces/MidiService.h"
#include "tests/app/PacketParser.h"
#include "tests/surfaces/JackServer.h"

namespace {

using orv::test::quietMidi;


struct Heard {
    std::mutex mutex;
    std::vector<std::vector<unsigned char>> messages;
    static void take(double, std::vector<unsigned char>* m, void* self) {
        auto& h = *static_cast<Heard*>(self);
        std::lock_guard lock(h.mutex);
        h.messages.push_back(*m);
    }
    bool has(std::vector<unsigned char> m) {
        std::lock_guard lock(mutex);
        return std::find(messages.begin(), messages.end(), m) != messages.end();
    }
};

}  // namespace

class MidiJackTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    orv::test::JackServer jack;

    // A controller of the test's own on the JACK server, connected both ways.
    struct Controller {
        RtMidiOut out{RtMidi::UNIX_JACK, "tester"};
        RtMidiIn in{RtMidi::UNIX_JACK, "tester-in"};
        Heard heard;
        orv::test::QuietClose quietly{in};  // before what its callback fills goes
        bool connect() {
            out.setErrorCallback(&quietMidi, nullptr);
            in.setErrorCallback(&quietMidi, nullptr);
            const int to = orv::test::orvantisPort(out), from = orv::test::orvantisPort(in);
            if (to < 0 || from < 0) return false;
            in.setCallback(&Heard::take, &heard);
            out.openPort(static_cast<unsigned>(to), "to-orvantis");
            in.openPort(static_cast<unsigned>(from), "from-orvantis");
            return out.isPortOpen() && in.isPortOpen();
        }
        void send(std::vector<unsigned char> m) { out.sendMessage(&m); }
    };

    static constexpr int Patience = 30000;  // ms: a wait on a condition, never a measure

    // The console as an operator runs it (the desk, or the unattended
    // player): a working folder with a show whose picture 1 lights channel 5
    // at 77, the map, and the captured frames.
    struct Run {
        QProcess console;
        QString capture;
        int level(int channel) {
            QFile f(capture);
            if (!f.open(QIODevice::ReadOnly)) return -1;
            const QByteArray bytes = f.readAll();
            const auto parsed = orv::test::parseCapture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            return parsed.frames.empty() ? -1 : int(parsed.frames.back()[static_cast<std::size_t>(channel)]);
        }
        ~Run() {
            console.terminate();
            if (!console.waitForFinished(10000)) {
                console.kill();
                console.waitForFinished(10000);
            }
        }
    };
    void startConsole(Run& run, const QString& homeName, bool player) {
        const QString home = dir.filePath(homeName);
        QDir().mkpath(home + QStringLiteral("/SHOW"));
        QByteArray show(81920, '\0');
        for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
        show[4608 + 5] = 1;  // picture 1 lights channel 5 at 77
        show[4608 + 256 + 5] = 77;
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(home + QStringLiteral("/SHOW/") + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(QStringLiteral("Midi.orv"), show);
        write(QStringLiteral("orvaEdit.col"), QByteArray(16384, '\0'));
        write(QStringLiteral("Orvy.ini"), "[LastFile]\nPath=" + home.toUtf8() + "/SHOW/Midi.orv\n");
        write(QStringLiteral("Orvy-midi.ini"), "[Map]\nnote:1:60=CheckBoxChs1,follow\nnote:1:61=blackout,toggle\ncc:1:7=ScrollBar1\n");
        run.capture = home + QStringLiteral("/capture.dmx");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTIS_HOME"), home);
        env.insert(QStringLiteral("ORVANTIS_DMX_CAPTURE"), run.capture);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVANTIS_REALTIME"), QStringLiteral("none"));
        run.console.setProcessEnvironment(env);
        run.console.start(QStringLiteral(ORVANTIS_PROGRAM),
                          player ? QStringList{QStringLiteral("--play"), home + QStringLiteral("/SHOW/Midi.orv")} : QStringList{});
        QVERIFY(run.console.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(run.level(5) == 0, Patience);
    }

private slots:
    void initTestCase() {
        const QString failed = jack.start(512);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        qputenv("ORVANTIS_MIDI_API", "jack");
    }

    // In the service alone: learn binds a controller to the control the desk
    // changed last, and a pad's state lights the controller's note.
    void learnBindsAndLightsFollow() {
        orv::ControlRegistry registry;
        int pad = 0, level = 0;
        registry.addSwitch("CheckBoxChs1", [&] { return pad; }, [&](int v) {
            pad = v;
            registry.changed("CheckBoxChs1", v);
        });
        registry.addValue("ScrollBar1", 0, 255, [&] { return level; }, [&](int v) {
            level = v;
            registry.changed("ScrollBar1", v);
        });
        const QString mapFile = dir.filePath(QStringLiteral("learn-midi.ini"));
        QFile map(mapFile);
        QVERIFY(map.open(QIODevice::WriteOnly));
        map.write("[Map]\nnote:1:60=CheckBoxChs1,follow\n");
        map.close();
        MidiService midi(registry, mapFile.toStdString());
        QVERIFY2(midi.available(), qPrintable(midi.stateText()));
        QVERIFY2(midi.stateText().startsWith(QStringLiteral("JACK")), qPrintable(midi.stateText()));
        Controller controller;
        QVERIFY(controller.connect());

        // Each step waits for what it needs, as long as a loaded machine takes.
        controller.send({0x90, 60, 100});
        QTRY_COMPARE_WITH_TIMEOUT(pad, 1, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0x90, 60, 127}), Patience);  // its light on
        controller.send({0x80, 60, 0});
        QTRY_COMPARE_WITH_TIMEOUT(pad, 0, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0x90, 60, 0}), Patience);
        // A note-off lost on the way: "All Notes Off" and "All Sound Off", on
        // any channel, let go of every pad held through MIDI.
        for (const unsigned char allOff : {123, 120}) {
            controller.send({0x90, 60, 100});
            QTRY_COMPARE_WITH_TIMEOUT(pad, 1, Patience);
            controller.send({0xB5, allOff, 0});
            QTRY_COMPARE_WITH_TIMEOUT(pad, 0, Patience);
        }

        // Learning takes only what the operator touches on the desk: a change
        // from OSC or the web remote, then a knob, binds nothing.
        midi.setLearning(true);
        registry.set("ScrollBar1", 40, orv::ChangeOrigin::Osc);
        registry.set("CheckBoxChs1", 1, orv::ChangeOrigin::Remote);
        registry.set("CheckBoxChs1", 0, orv::ChangeOrigin::Remote);
        const std::size_t before = midi.taken();
        controller.send({0xB0, 22, 5});
        QTRY_VERIFY_WITH_TIMEOUT(midi.taken() > before, Patience);
        QVERIFY(midi.learning());
        QVERIFY(!orv::ReadMidiFile(mapFile.toStdString()).map.find({true, 0, 22}));
        QCOMPARE(level, 40);
        registry.set("ScrollBar1", 10);  // the operator touches the desk's fader
        controller.send({0xB0, 21, 5});
        QTRY_VERIFY_WITH_TIMEOUT(!midi.learning(), Patience);
        QCOMPARE(level, 10);  // the learning move itself changed nothing
        controller.send({0xB0, 21, 127});
        QTRY_COMPARE_WITH_TIMEOUT(level, 255, Patience);
        // A value set elsewhere (OSC) goes to the knob bound to it; the knob's
        // own move was not sent back to it.
        registry.set("ScrollBar1", 0, orv::ChangeOrigin::Osc);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0xB0, 21, 0}), Patience);
        QVERIFY(!controller.heard.has({0xB0, 21, 127}));
        const orv::MidiSettings stored = orv::ReadMidiFile(mapFile.toStdString());
        QVERIFY2(!stored.map.find({true, 0, 22}), "a knob was bound to a surface's change");
        QVERIFY(stored.map.find({true, 0, 21}));
        QCOMPARE(QString::fromStdString(stored.map.find({true, 0, 21})->control), QStringLiteral("ScrollBar1"));
    }

    // The desk: a note flashes picture 1 and a controller moves strip 1, in
    // the captured frames.
    void notesAndControllersReachTheFrames() {
        Run run;
        startConsole(run, QStringLiteral("home"), false);
        Controller controller;
        QTRY_VERIFY_WITH_TIMEOUT(controller.connect(), Patience);
        controller.send({0x90, 60, 100});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 77, Patience);
        controller.send({0x90, 60, 0});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 0, Patience);
        controller.send({0xB0, 7, 127});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(1), 255, Patience);
        controller.send({0xB0, 7, 0});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(1), 0, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0x90, 60, 127}), Patience);  // the pad's light went back
    }

    // The unattended player: a pad's note flashes picture 1 and a note bound
    // by the name by meaning darkens everything, in the player's frames.
    void aNoteReachesThePlayersFrames() {
        Run run;
        startConsole(run, QStringLiteral("player"), true);
        Controller controller;
        QTRY_VERIFY_WITH_TIMEOUT(controller.connect(), Patience);
        controller.send({0x90, 60, 100});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 77, Patience);
        controller.send({0x90, 61, 100});  // blackout on
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 0, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0x90, 61, 127}), Patience);  // its light, by the alias it is bound by
        controller.send({0x90, 61, 100});  // blackout off: the held pad shows again
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 77, Patience);
        controller.send({0x90, 60, 0});
        QTRY_COMPARE_WITH_TIMEOUT(run.level(5), 0, Patience);
    }

    void theAlsaSequencerWhereThereIsOne() {
        if (!QFile::exists(QStringLiteral("/dev/snd/seq"))) QSKIP("no /dev/snd/seq on this machine: the ALSA sequencer is not tested");
        qputenv("ORVANTIS_MIDI_API", "alsa");
        orv::ControlRegistry registry;
        MidiService midi(registry, dir.filePath(QStringLiteral("alsa-midi.ini")).toStdString());
        qputenv("ORVANTIS_MIDI_API", "jack");
        QVERIFY2(midi.stateText().startsWith(QStringLiteral("ALSA")), qPrintable(midi.stateText()));
    }
};

QTEST_MAIN(MidiJackTest)
#include "MidiJackTest.moc"
