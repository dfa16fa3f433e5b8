// From a remote's pad press to the DMX frame that carries it: the console
// runs as an operator runs it (its own process, the virtual interface), a
// WebSocket client presses and releases picture "1" again and again, and the
// time from each send to the first captured frame that shows it is taken.
// Prints percentiles. usage: remote_press <console program> [presses]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ConsoleProcess.h"

namespace {

constexpr int Channel = 3, Level = 91;
const QByteArray Key = "0123456789abcdef0123456789abcdef";

// Channel 3 of the last whole frame in the capture so far.
int lastLevel(QFile& capture, QByteArray& tail) {
    static int level = -1;
    tail += capture.readAll();
    const qsizetype end = tail.lastIndexOf(QByteArray("\xff\xf1\xff\xff", 4));
    if (end < 0) return level;
    const qsizetype start = tail.lastIndexOf(QByteArray("\xff\xf0", 2), end);
    if (start < 0) return level;
    QByteArray frame = tail.mid(start + 2, end - start - 2);
    frame.replace(QByteArray("\xff\xf7", 2), QByteArray("\xff", 1));
    tail = tail.mid(end + 4);
    if (frame.size() > Channel) level = static_cast<unsigned char>(frame[Channel]);
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: remote_press <console program> [presses]\n");
        return 2;
    }
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    QByteArray show(81920, '\0');
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    show[4608 + Channel] = 1;
    show[4608 + 256 + Channel] = char(Level);
    ConsoleProcess run(show, "[Remote]\nEnabled=1\nPort=9871\nKey=" + Key + "\n");
    if (!run.start(QString::fromLocal8Bit(argv[1]))) return 1;
    QProcess& console = run.process;
    const QString& capturePath = run.capture;

    QWebSocket socket(QStringLiteral("http://127.0.0.1:9871"));
    for (int i = 0; i < 100 && socket.state() != QAbstractSocket::ConnectedState; ++i) {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            socket.open(QUrl(QStringLiteral("ws://127.0.0.1:9871/socket?key=") + QString::fromLatin1(Key)));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
        std::fprintf(stderr, "no remote on port 9871\n");
        return 1;
    }
    QFile capture(capturePath);
    // Events keep flowing while we wait: the server drops a remote that stops answering its pings.
    QElapsedTimer waited;
    waited.start();
    while (!capture.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!capture.isOpen()) {
        std::fprintf(stderr, "the console sent no frame\n");
        return 1;
    }
    QByteArray tail;
    std::vector<double> ms;
    for (int i = 0; i < presses; ++i) {
        const bool down = i % 2 == 0;
        QElapsedTimer t;
        t.start();
        socket.sendTextMessage(down ? QStringLiteral("hold CheckBoxChs1 1") : QStringLiteral("hold CheckBoxChs1 0"));
        socket.flush();
        const int want = down ? Level : 0;
        while (lastLevel(capture, tail) != want && t.elapsed() < 2000) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // A random phase against the 50 ms tick.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 7 + (i * 13) % 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    console.terminate();
    console.waitForFinished(5000);
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * ms.size()))]; };
    std::printf("remote press -> frame, %zu presses (output tick 50 ms):\n", ms.size());
    std::printf("  p50 %.1f ms  p90 %.1f ms  p99 %.1f ms  max %.1f ms\n", at(0.5), at(0.9), at(0.99), ms.back());
    return 0;
}
