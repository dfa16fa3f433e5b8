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

// The first port of that object whose name holds "Orvantis", or -1.
template <typename Port>
int orvantisPort(Port& port) {
    for (unsigned i = 0; i < port.getPortCount(); ++i)
        if (port.getPortName(i).find(MidiPortName) != std::string::npos) return static_cast<int>(i);
    return -1;
}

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
        bool connect() {
            out.setErrorCallback(&quietMidi, nullptr);
            in.setErrorCallback(&quietMidi, nullptr);
            const int to = orvantisPort(out), from = orvantisPort(in);
            if (to < 0 || from < 0) return false;
            in.setCallback(&Heard::take, &heard);
            out.openPort(static_cast<unsigned>(to), "to-orvantis");
            in.openPort(static_cast<unsigned>(from), "from-orvantis");
            return out.isPortOpen() && in.isPortOpen();
        }
        void send(std::vector<unsigned char> m) { out.sendMessage(&m); }
    };

    static constexpr int Patience = 30000;  // ms: a wait on a condition, never a measure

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
        const orv::MidiSettings stored = orv::ReadMidiFile(mapFile.toStdString());
        QVERIFY2(!stored.map.find({true, 0, 22}), "a knob was bound to a surface's change");
        QVERIFY(stored.map.find({true, 0, 21}));
        QCOMPARE(QString::fromStdString(stored.map.find({true, 0, 21})->control), QStringLiteral("ScrollBar1"));
    }

    // The console as an operator runs it: a note flashes picture 1 and a
    // controller moves strip 1, in the captured frames.
    void notesAndControllersReachTheFrames() {
        const QString home = dir.filePath(QStringLiteral("home"));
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
        write(QStringLiteral("Orvy-midi.ini"), "[Map]\nnote:1:60=CheckBoxChs1,follow\ncc:1:7=ScrollBar1\n");
        const QString capture = home + QStringLiteral("/capture.dmx");
        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTIS_HOME"), home);
        env.insert(QStringLiteral("ORVANTIS_DMX_CAPTURE"), capture);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVANTIS_REALTIME"), QStringLiteral("none"));
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(ORVANTIS_PROGRAM), {});
        QVERIFY(console.waitForStarted());
        const auto level = [&](int channel) {
            QFile f(capture);
            if (!f.open(QIODevice::ReadOnly)) return -1;
            const QByteArray bytes = f.readAll();
            const auto parsed = orv::test::parseCapture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            return parsed.frames.empty() ? -1 : int(parsed.frames.back()[static_cast<std::size_t>(channel)]);
        };
        QTRY_VERIFY_WITH_TIMEOUT(level(5) == 0, Patience);
        Controller controller;
        QTRY_VERIFY_WITH_TIMEOUT(controller.connect(), Patience);
        controller.send({0x90, 60, 100});
        QTRY_COMPARE_WITH_TIMEOUT(level(5), 77, Patience);
        controller.send({0x90, 60, 0});
        QTRY_COMPARE_WITH_TIMEOUT(level(5), 0, Patience);
        controller.send({0xB0, 7, 127});
        QTRY_COMPARE_WITH_TIMEOUT(level(1), 255, Patience);
        controller.send({0xB0, 7, 0});
        QTRY_COMPARE_WITH_TIMEOUT(level(1), 0, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(controller.heard.has({0x90, 60, 127}), Patience);  // the pad's light went back
        console.terminate();
        QVERIFY(console.waitForFinished(10000));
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
