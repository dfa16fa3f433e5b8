// From a press on a surface to the DMX frame that carries it, the console run
// as an operator runs it (its own process, the virtual interface writing
// into a pipe whose arrival times are taken as the frames leave). A press
// and a release of picture 1 (channel 3 at 91) again and again, at phases
// spread over the 50 ms tick, by one surface:
//   remote  the web remote's WebSocket ("hold")
//   osc     an OSC message to /orvantis/CheckBoxChs1
//   midi    a MIDI note through a JACK dummy server of the bench's own
//   key     the key "1" through X11 (run under xvfb-run; xdotool)
// Prints p50/p90/p99/max of press → frame.
// usage: press_to_frame <console program> <remote|osc|midi|key> [presses=200]
#include <fcntl.h>
#include <lo/lo.h>
#include <poll.h>
#include <rtmidi/RtMidi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"
#include "bench/ConsoleProcess.h"
#include "bench/FramePipe.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int Channel = 3, Level = 91;
const QByteArray Key = "0123456789abcdef0123456789abcdef";
constexpr int Port = 9873;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One surface's press and release.
struct Surface {
    std::function<bool()> connect;  // false: the surface never came up
    std::function<void(bool down)> press;
    std::function<void()> close = [] {};
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: press_to_frame <console program> <remote|osc|midi|key> [presses]\n");
        return 2;
    }
    const QString kind = QString::fromLatin1(argv[2]);
    const int presses = argc > 3 ? std::atoi(argv[3]) : 200;

    QByteArray show(81920, '\0');
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    show[4608 + Channel] = 1;
    show[4608 + 256 + Channel] = char(Level);
    ConsoleProcess run(show, "[Remote]\nEnabled=1\nPort=" + QByteArray::number(Port) + "\nKey=" + Key +
                                 "\n[OSC]\nEnabled=1\nPort=" + QByteArray::number(Port + 1) + "\n");
    QFile map(run.home.filePath(QStringLiteral("SHOW/Orvy-midi.ini")));
    map.open(QIODevice::WriteOnly);
    map.write("[Map]\nnote:1:60=CheckBoxChs1,follow\n");
    map.close();
    // The capture becomes a pipe before the console opens it.
    FramePipe frames(run.capture, Channel);

    QProcessEnvironment env = run.process.processEnvironment();
    if (kind == QStringLiteral("key")) env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // a real X11 window

    QProcess jackd;
    const QString server = QStringLiteral("orvantis-bench-%1").arg(QCoreApplication::applicationPid());
    if (kind == QStringLiteral("midi")) {
        qputenv("JACK_DEFAULT_SERVER", server.toUtf8());
        qputenv("JACK_NO_START_SERVER", "1");
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server);
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        env.insert(QStringLiteral("ORVANTIS_MIDI_API"), QStringLiteral("jack"));
        jackd.start(QStringLiteral("jackd"), {QStringLiteral("-n"), server, QStringLiteral("-d"), QStringLiteral("dummy"),
                                              QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                                              QStringLiteral("64")});
        if (!jackd.waitForStarted(5000)) {
            std::fprintf(stderr, "jackd does not start\n");
            return 1;
        }
        QThread::msleep(1500);
    }

    run.process.setProcessEnvironment(env);
    if (!run.start(QString::fromLocal8Bit(argv[1]))) return 1;
    QProcess& console = run.process;
    for (int i = 0; i < 200 && !frames.flowing(); ++i) QThread::msleep(25);
    QThread::msleep(1500);  // the surfaces come up after the window

    Surface surface;
    QWebSocket socket(QStringLiteral("http://127.0.0.1:%1").arg(Port));
    lo_address osc = lo_address_new("127.0.0.1", std::to_string(Port + 1).c_str());
    std::unique_ptr<RtMidiOut> midi;
    if (kind == QStringLiteral("remote")) {
        surface.connect = [&] {
            for (int i = 0; i < 100 && socket.state() != QAbstractSocket::ConnectedState; ++i) {
                if (socket.state() == QAbstractSocket::UnconnectedState)
                    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=").arg(Port) + QString::fromLatin1(Key)));
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(50);
            }
            return socket.state() == QAbstractSocket::ConnectedState;
        };
        surface.press = [&](bool down) {
            socket.sendTextMessage(down ? QStringLiteral("hold CheckBoxChs1 1") : QStringLiteral("hold CheckBoxChs1 0"));
            socket.flush();
        };
    } else if (kind == QStringLiteral("osc")) {
        surface.connect = [] { return true; };
        surface.press = [&](bool down) { lo_send(osc, "/orvantis/CheckBoxChs1", "i", down ? 1 : 0); };
    } else if (kind == QStringLiteral("midi")) {
        surface.connect = [&] {
            midi = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "bench");
            for (unsigned i = 0; i < midi->getPortCount(); ++i)
                if (midi->getPortName(i).find("Orvantis") != std::string::npos) {
                    midi->openPort(i, "to-orvantis");
                    return true;
                }
            return false;
        };
        surface.press = [&](bool down) {
            std::vector<unsigned char> m{static_cast<unsigned char>(down ? 0x90 : 0x80), 60, 100};
            midi->sendMessage(&m);
        };
    } else if (kind == QStringLiteral("key")) {
        surface.connect = [] {
            // The console's window takes the focus (no window manager here); keys go to it.
            return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                                  QStringLiteral("Orvantis"), QStringLiteral("windowfocus"),
                                                                  QStringLiteral("--sync")}) == 0;
        };
        surface.press = [](bool down) {
            QProcess::execute(QStringLiteral("xdotool"), {down ? QStringLiteral("keydown") : QStringLiteral("keyup"),
                                                          QStringLiteral("1")});
        };
    } else {
        std::fprintf(stderr, "surface: remote, osc, midi or key\n");
        return 2;
    }
    if (!surface.connect()) {
        std::fprintf(stderr, "the %s surface did not come up\n", argv[2]);
        console.terminate();
        return 1;
    }

    std::vector<double> took, presses_, releases;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
        const bool down = i % 2 == 0;
        const auto sent = Clock::now();
        surface.press(down);
        Clock::time_point at;
        if (frames.waitFor(down ? Level : 0, sent, at, 2s)) {
            took.push_back(ms(at - sent));
            (down ? presses_ : releases).push_back(ms(at - sent));
        } else {
            ++lost;
        }
        // A phase spread over the 50 ms tick.
        const auto pause = Clock::now() + std::chrono::milliseconds(30 + (i * 13) % 47);
        while (Clock::now() < pause) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    console.terminate();
    console.waitForFinished(5000);
    lo_address_free(osc);
    if (jackd.state() != QProcess::NotRunning) {
        jackd.terminate();
        jackd.waitForFinished(5000);
    }
    if (took.empty()) {
        std::fprintf(stderr, "no press reached a frame\n");
        return 1;
    }
    std::printf("%s press -> frame, %zu presses and releases (%d lost), arrival in the capture pipe:\n", argv[2],
                took.size(), lost);
    const auto print = [](const char* what, const std::vector<double>& v) {
        if (v.empty()) return;
        const Percentiles p(v);
        std::printf("  %-8s p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms\n", what, p.at(0.5), p.at(0.9), p.at(0.99), p.max());
    };
    print("all", took);
    print("press", presses_);
    print("release", releases);
    return 0;
}
