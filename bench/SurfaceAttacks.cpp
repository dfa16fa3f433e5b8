// What a stranger on the network can do to the console without its key:
// the console runs as an operator runs it (its own process, the virtual
// interface, the usual desktop limit of 1,024 open files), with the remote
// and OSC on, and is tried in turn with 1,100 idle connections, 100 heads
// trickling a byte a second beside two sending 300 MB of header, and 5,000
// OSC senders with 50 changes a second. For each it prints the frames a
// second that left, the keyed remote's answer time (a change one page sends
// and a second page hears: the window thread's answer, as a desk click's;
// the console never sends a page its own change back) p50/p95/max, the
// console's memory growth and the OSC feedback datagrams a second.
// usage: surface_attacks <console program>
#include <arpa/inet.h>
#include <fcntl.h>
#include <lo/lo.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/ConsoleProcess.h"

namespace {

const QByteArray Key = "0123456789abcdef0123456789abcdef";
constexpr int RemotePort = 9873, OscPort = 9874;

// Non-blocking, so a thousand calls in a row need not wait for each handshake. The caller owns the
// descriptor and closes it.
int tcpConnect() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(RemotePort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// Port 0 in the bind lets the kernel pick a free port, which makes each socket a sender with its
// own address. Being non-blocking is what lets heardBySources stop once a socket is empty.
int udpSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// Sends from the given socket, so the datagram carries that socket's own port as its source. A
// negative value means a message without an argument. Given no buffer, liblo allocates the bytes
// itself, hence the free.
void oscSend(int fd, const char* path, int value) {
    lo_message m = lo_message_new();
    if (value >= 0) lo_message_add_int32(m, value);
    std::size_t length = 0;
    void* bytes = lo_message_serialise(m, path, nullptr, &length);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(OscPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, bytes, length, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    std::free(bytes);
    lo_message_free(m);
}

// Reads the VmRSS line of the process status: "VmRSS: 5120 kB" gives 5120. The result is -1 when
// the process has gone or the line is absent.
long residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Probe {
    QWebSocket socket{QStringLiteral("http://127.0.0.1:%1").arg(RemotePort)};   // the page that sets
    QWebSocket watcher{QStringLiteral("http://127.0.0.1:%1").arg(RemotePort)};  // the page that hears
    int value = 0;
    bool waiting = false;
    QElapsedTimer sent;
    std::vector<double> ms;
    Probe() {
        QObject::connect(&watcher, &QWebSocket::textMessageReceived, [this](const QString& m) {
            if (waiting && m == QStringLiteral("{\"c\":\"CheckBoxBlackOut\",\"v\":%1}").arg(value)) {
                ms.push_back(static_cast<double>(sent.nsecsElapsed()) / 1e6);
                waiting = false;
            }
        });
    }
    void click() {
        if (waiting && sent.elapsed() < 5000) return;
        if (waiting) ms.push_back(5000);  // lost
        value = 1 - value;
        waiting = true;
        sent.start();
        socket.sendTextMessage(QStringLiteral("set CheckBoxBlackOut %1").arg(value));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: surface_attacks <console program>\n");
        return 2;
    }
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 16384);
    ::setrlimit(RLIMIT_NOFILE, &files);

    QByteArray show(81920, '\0');
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    ConsoleProcess run(show, "[Remote]\nEnabled=1\nPort=" + QByteArray::number(RemotePort) + "\nKey=" + Key +
                                 "\n[OSC]\nEnabled=1\nPort=" + QByteArray::number(OscPort) + "\n");
    // The usual desktop limit on open files.
    if (!run.start(QString::fromLocal8Bit(argv[1]), {QStringLiteral("prlimit"), QStringLiteral("--nofile=1024:1024")}))
        return 1;
    QProcess& console = run.process;
    const QString& capturePath = run.capture;
    const qint64 pid = console.processId();

    Probe probe;
    QElapsedTimer waited;
    waited.start();
    const auto bothConnected = [&] {
        return probe.socket.state() == QAbstractSocket::ConnectedState && probe.watcher.state() == QAbstractSocket::ConnectedState;
    };
    while (!bothConnected() && waited.elapsed() < 10000) {
        for (QWebSocket* page : {&probe.socket, &probe.watcher})
            if (page->state() == QAbstractSocket::UnconnectedState)
                page->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(RemotePort).arg(QString::fromLatin1(Key))));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QFile capture(capturePath);
    while (!capture.exists() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!bothConnected() || !capture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the console did not start its remote: %s\n", qPrintable(probe.socket.errorString()));
        return 1;
    }

    // One attack: set up, then run `step` every few ms for 6 s while the probe clicks.
    const auto attack = [&](const char* name, const std::function<void()>& setUp, const std::function<void()>& step,
                            const std::function<double()>& feedbackPerSecond) {
        probe.ms.clear();
        const long before = residentKb(pid);
        long peak = before;
        setUp();
        capture.readAll();
        qint64 frames = 0;
        QElapsedTimer phase, lastClick;
        phase.start();
        lastClick.start();
        while (phase.elapsed() < 6000) {
            step();
            if (lastClick.elapsed() >= 100) {
                probe.click();
                lastClick.restart();
            }
            frames += capture.readAll().count(QByteArray("\xff\xf1\xff\xff", 4));
            peak = std::max(peak, residentKb(pid));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        std::vector<double> ms = probe.ms;
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double p) { return ms.empty() ? -1.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * ms.size()))]; };
        const bool alive = console.state() == QProcess::Running;
        std::printf("%-34s %s frames/s %5.1f  answer p50 %6.1f p95 %6.1f max %6.1f ms  memory +%ld KB  feedback %.0f/s\n",
                    name, alive ? "alive" : "DEAD ", static_cast<double>(frames) / 6.0, at(0.5), at(0.95),
                    ms.empty() ? -1.0 : ms.back(), peak - before, feedbackPerSecond());
        std::fflush(stdout);
    };
    const auto none = [] { return 0.0; };

    attack("nothing", [] {}, [] {}, none);

    std::vector<int> idle;
    attack("1,100 idle connections", [&] { for (int i = 0; i < 1100; ++i) idle.push_back(tcpConnect()); }, [] {}, none);
    for (int fd : idle) ::close(fd);
    idle.clear();

    std::vector<int> trickle;
    int big[2] = {-1, -1};
    qint64 bigSent[2] = {0, 0};
    QElapsedTimer byteClock;
    const QByteArray chunk(65536, 'a');
    attack("100 trickling, 2 x 300 MB heads",
           [&] {
               for (int i = 0; i < 100; ++i) trickle.push_back(tcpConnect());
               for (int& fd : big) fd = tcpConnect();
               byteClock.start();
           },
           [&] {
               if (byteClock.elapsed() >= 1000) {
                   for (int fd : trickle) [[maybe_unused]] auto n = ::send(fd, "G", 1, MSG_NOSIGNAL);
                   byteClock.restart();
               }
               for (int k = 0; k < 2; ++k) {
                   if (big[k] < 0 || bigSent[k] >= 300LL * 1024 * 1024) continue;
                   if (bigSent[k] == 0) ::send(big[k], "GET / HTTP/1.1\r\nX: ", 19, MSG_NOSIGNAL);
                   const ssize_t n = ::send(big[k], chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL);
                   if (n > 0) bigSent[k] += n;
                   else if (errno != EAGAIN) ::close(big[k]), big[k] = -1;  // the console closed it
               }
           },
           none);
    std::printf("  the two 300 MB senders got %lld and %lld bytes in before they were closed\n",
                static_cast<long long>(bigSent[0]), static_cast<long long>(bigSent[1]));
    for (int fd : trickle) ::close(fd);
    for (int fd : big)
        if (fd >= 0) ::close(fd);

    std::vector<int> sources;
    int changer = -1, changes = 0;
    QElapsedTimer changeClock;
    const auto heardBySources = [&] {
        std::size_t n = 0;
        char buffer[256];
        for (int fd : sources)
            while (::recv(fd, buffer, sizeof buffer, 0) >= 0) ++n;
        return n;
    };
    std::size_t feedback = 0;
    attack("5,000 OSC senders, 50 changes/s",
           [&] {
               for (int i = 0; i < 5000; ++i) {
                   sources.push_back(udpSocket());
                   if (i % 5 == 0) oscSend(sources.back(), "/orvantis/CheckBoxChs8", 0);
                   else oscSend(sources.back(), "/junk", -1);
               }
               changer = udpSocket();
               changeClock.start();
               heardBySources();
           },
           [&] {
               if (changeClock.elapsed() >= 20) {
                   oscSend(changer, "/orvantis/CheckBoxChs8", ++changes % 2);
                   changeClock.restart();
               }
               feedback += heardBySources();
           },
           [&] { return static_cast<double>(feedback) / 6.0; });
    for (int fd : sources) ::close(fd);
    ::close(changer);

    console.terminate();
    console.waitForFinished(5000);
    return 0;
}
