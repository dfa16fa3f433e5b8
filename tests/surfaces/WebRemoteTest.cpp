// The remote's server on loopback, with raw sockets where a browser would
// hide what matters: a phone that vanishes without closing, the seventeenth
// remote, oversized and malformed messages, and a wrong key on a socket.
#include <QCryptographicHash>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include "controls/ControlRegistry.h"
#include "show/ShowImage.h"
#include "surfaces/StatusFeed.h"
#include "surfaces/WebRemote.h"

#include <QElapsedTimer>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const QString Key = QStringLiteral("00112233445566778899aabbccddeeff");

// A WebSocket client frame: text, masked as a client's must be.
QByteArray clientFrame(const QByteArray& payload, quint8 opcode = 0x1) {
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    const char mask[4] = {1, 2, 3, 4};
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    }
    frame.append(mask, 4);
    for (int i = 0; i < payload.size(); ++i) frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

}  // namespace

class WebRemoteTest : public QObject {
    Q_OBJECT

    orv::ControlRegistry registry;
    int pads[16] = {};
    int blackout = 0;
    orv::RemoteStatus status;
    std::unique_ptr<StatusFeed> feed;  // the status readings, as the console keeps them
    std::unique_ptr<WebRemote> server;
    orv::SharedFrame frame;  // what the interface is sent, for the monitor
    quint16 port = 0;

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // A socket that upgrades by hand and then answers nothing, not even pings.
    std::unique_ptr<QTcpSocket> silentSocket() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        if (!socket->waitForConnected(2000)) return nullptr;
        socket->write("GET /socket?key=" + Key.toLatin1() +
                      " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                      "\r\nOrigin: " + origin().toLatin1() + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray answer;
        for (int i = 0; i < 100 && !answer.contains("\r\n\r\n"); ++i) {
            socket->waitForReadyRead(20);
            QCoreApplication::processEvents();
            answer += socket->readAll();
        }
        if (!answer.startsWith("HTTP/1.1 101")) return nullptr;
        return socket;
    }

    // A raw request on a connection of its own; what came back before the
    // server closed it (or the wait ran out).
    // `from`: the caller's own address (another loopback address: another machine).
    QByteArray rawRequest(const QByteArray& request, int waitMs = 2000, const QHostAddress& from = {}) {
        QTcpSocket socket;
        if (!from.isNull() && !socket.bind(from)) return {};
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(2000)) return {};
        socket.write(request);
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs && socket.state() == QAbstractSocket::ConnectedState) {
            QCoreApplication::processEvents();
            socket.waitForReadyRead(10);
            answer += socket.readAll();
        }
        return answer + socket.readAll();
    }
    QByteArray upgradeRequest(const QByteArray& path, const QByteArray& origin, const QByteArray& cookie = {}) {
        QByteArray r = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
        if (!origin.isEmpty()) r += "Origin: " + origin + "\r\n";
        if (!cookie.isEmpty()) r += "Cookie: " + cookie + "\r\n";
        return r + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n";
    }

private slots:
    void init() {
        for (int k = 0; k < 16; ++k)
            registry.addSwitch("CheckBoxChs" + std::to_string(k + 1), [this, k] { return pads[k]; },
                               [this, k](int v) {
                                   pads[k] = v;
                                   registry.changed("CheckBoxChs" + std::to_string(k + 1), v);
                               });
        registry.addSwitch("CheckBoxBlackOut", [this] { return blackout; }, [this](int v) {
            blackout = v;
            registry.changed("CheckBoxBlackOut", v);
        });
        registry.addHeldValue("Level", 0, 255, 0, nullptr);
        status = {};
        feed = std::make_unique<StatusFeed>(registry, [this] { return status; });
        server = std::make_unique<WebRemote>(registry, Key);
        server->setMonitorFrame(&frame);
        for (port = 20000 + static_cast<quint16>(QCoreApplication::applicationPid() % 20000); !server->start(port); ++port) {
        }
    }
    void cleanup() {
        server.reset();
        feed.reset();
        registry = orv::ControlRegistry();
        std::fill(std::begin(pads), std::end(pads), 0);
        blackout = 0;
    }

    // Wi-Fi lost: no close, no answer to pings. Its pad goes within a second.
    void aVanishedRemoteLetsGoOfItsPadWithinASecond() {
        auto socket = silentSocket();
        QVERIFY(socket);
        QTRY_COMPARE(server->clientCount(), 1);
        socket->write(clientFrame("hold CheckBoxChs5 1"));
        socket->flush();
        QTRY_COMPARE(pads[4], 1);
        QElapsedTimer gone;
        gone.start();
        // From here the socket reads nothing and answers nothing.
        QTRY_COMPARE_WITH_TIMEOUT(pads[4], 0, 1500);
        QVERIFY2(gone.elapsed() <= 1000, qPrintable(QString::number(gone.elapsed())));
        QCOMPARE(server->clientCount(), 0);
    }

    void aRemoteThatAnswersKeepsItsPad() {
        QWebSocket client(origin());
        client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_COMPARE(server->clientCount(), 1);
        client.sendTextMessage(QStringLiteral("hold CheckBoxChs2 1"));
        QTRY_COMPARE(pads[1], 1);
        QTest::qWait(1500);  // pings answered: still held
        QCOMPARE(pads[1], 1);
        client.sendTextMessage(QStringLiteral("hold CheckBoxChs2 0"));
        QTRY_COMPARE(pads[1], 0);
    }

    void aSocketWithoutTheKeyIsRefusedAndChangesNothing() {
        for (const QString& query : {QStringLiteral("?key=ffffffffffffffffffffffffffffffff"), QString()}) {
            QWebSocket client(origin());
            QSignalSpy gone(&client, &QWebSocket::disconnected);
            client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket%2").arg(port).arg(query)));
            QTest::qWait(300);
            QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(server->clientCount(), 0);
        }
    }

    void theSeventeenthRemoteIsToldNo() {
        std::vector<std::unique_ptr<QWebSocket>> clients;
        for (int i = 0; i < MaxRemoteClients; ++i) {
            clients.push_back(std::make_unique<QWebSocket>(origin()));
            clients.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        }
        QTRY_COMPARE(server->clientCount(), MaxRemoteClients);
        QWebSocket extra(origin());
        QStringList told;
        connect(&extra, &QWebSocket::textMessageReceived, this, [&](const QString& m) { told << m; });
        extra.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY2(told.first().contains(QStringLiteral("refused")), qPrintable(told.first()));
        QTRY_COMPARE(extra.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server->clientCount(), MaxRemoteClients);
    }

    // Oversized, malformed and unknown: refused, nothing changes, the server lives.
    void badMessagesChangeNothing() {
        auto socket = silentSocket();
        QVERIFY(socket);
        QTRY_COMPARE(server->clientCount(), 1);
        const QByteArray bad[] = {
            "set CheckBoxBlackOut 1" + QByteArray(5000, ' '),  // over 4 KB
            "set NoSuchControl 1",
            "set CheckBoxBlackOut",
            "\xff\xfe\xfd",
            "hold CheckBoxBlackOut 7",
        };
        for (const QByteArray& m : bad) socket->write(clientFrame(m));
        socket->write(QByteArray("\x81\xff garbage"));  // a frame header claiming a huge length
        socket->flush();
        QTest::qWait(300);
        QCOMPARE(blackout, 0);
        for (int v : pads) QCOMPARE(v, 0);
        QWebSocket good(origin());
        good.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_VERIFY(good.state() == QAbstractSocket::ConnectedState);
        good.sendTextMessage(QStringLiteral("set CheckBoxBlackOut 1"));
        QTRY_COMPARE(blackout, 1);
    }

    // The key is checked on the upgrade itself: no 101 without it.
    void anUpgradeWithoutTheKeyIsAnswered403() {
        const QByteArray own = origin().toLatin1();
        for (const QByteArray& path : {QByteArray("/socket"), QByteArray("/socket?key=ffffffffffffffffffffffffffffffff"),
                                       QByteArray("/socket?key=") + Key.toLatin1().left(31)}) {
            const QByteArray answer = rawRequest(upgradeRequest(path, own));
            QVERIFY2(answer.startsWith("HTTP/1.1 403"), answer.constData());
        }
        QCOMPARE(server->clientCount(), 0);
        QVERIFY(rawRequest(upgradeRequest("/socket?key=" + Key.toLatin1(), own)).startsWith("HTTP/1.1 101"));
    }

    // The session cookie opens the socket only from the page's own origin
    // and only on the remote's path; it is not the key.
    void theCookieOpensTheSocketOnlyFromThePagesOwnOrigin() {
        const QByteArray page = rawRequest("GET /?key=" + Key.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY2(page.startsWith("HTTP/1.1 303"), page.constData());
        const int at = page.indexOf("Set-Cookie: ");
        QVERIFY(at > 0);
        const QByteArray cookie = page.mid(at + 12, page.indexOf(';', at) - at - 12);
        QVERIFY2(cookie.startsWith("orvantis_" + QByteArray::number(port) + "="), cookie.constData());
        QVERIFY(!cookie.contains(Key.toLatin1()));
        QVERIFY(!page.contains(Key.toLatin1().right(16)));
        const QByteArray own = origin().toLatin1();
        const QByteArray otherPort = "http://127.0.0.1:" + QByteArray::number(port + 1);
        struct Case {
            QByteArray path, origin;
            bool upgraded;
        };
        const Case cases[] = {
            {"/socket", own, true},
            {"/socket", otherPort, false},             // a page on another port of this host
            {"/socket", "http://evil.example", false},
            {"/socket", "null", false},
            {"/socket", {}, false},                    // no Origin at all
            {"/other", own, false},                    // the socket lives on one path only
            {"/", own, false},
        };
        for (const Case& c : cases) {
            const QByteArray answer = rawRequest(upgradeRequest(c.path, c.origin, cookie), 300);
            QVERIFY2(answer.startsWith("HTTP/1.1 101") == c.upgraded, (c.path + " " + c.origin + ": " + answer.left(40)).constData());
        }
        // The key itself is no cookie.
        QVERIFY(rawRequest(upgradeRequest("/socket", own, "orvantis_" + QByteArray::number(port) + "=" + Key.toLatin1()), 300)
                    .startsWith("HTTP/1.1 403"));
        // The phone's cookie, shown from another address with the page's own
        // origin, opens neither the socket nor the page.
        const QHostAddress elsewhere(QStringLiteral("127.0.0.2"));
        const QByteArray stolen = rawRequest(upgradeRequest("/socket", own, cookie), 300, elsewhere);
        QVERIFY2(stolen.startsWith("HTTP/1.1 403"), stolen.left(40).constData());
        const QByteArray stolenPage =
            rawRequest("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nCookie: " + cookie + "\r\n\r\n", 300, elsewhere);
        QVERIFY2(stolenPage.startsWith("HTTP/1.1 403"), stolenPage.left(40).constData());
        // From the phone's own address the same cookie still opens the page.
        QVERIFY(rawRequest("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nCookie: " + cookie + "\r\n\r\n", 300)
                    .startsWith("HTTP/1.1 200"));
    }

    // A page's monitor: channels 1..255 as they leave, sent to a page that
    // opened it when a level moved, at most ten times a second, and no more
    // once it closed it; a page that did not open it is sent none.
    void aPageThatOpensTheMonitorIsSentTheLevelsAsTheyMove() {
        QWebSocket watching(origin()), other(origin());
        QStringList heard, heardByOther;
        connect(&watching, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heard << m; });
        connect(&other, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heardByOther << m; });
        for (QWebSocket* page : {&watching, &other})
            page->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_VERIFY(!heard.isEmpty() && !heardByOther.isEmpty());  // the snapshots
        const auto monitors = [](const QStringList& messages) {
            QList<QJsonArray> all;
            for (const QString& m : messages)
                if (const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object(); o.contains(QStringLiteral("monitor")))
                    all << o.value(QStringLiteral("monitor")).toArray();
            return all;
        };
        frame.set(3, 91);
        watching.sendTextMessage(QStringLiteral("monitor on"));
        QTRY_COMPARE(monitors(heard).size(), 1);  // at once
        QCOMPARE(monitors(heard).back().size(), 255);
        QCOMPARE(monitors(heard).back().at(2).toInt(), 91);
        QElapsedTimer since;
        since.start();
        for (int v = 0; v < 50; ++v) {  // a level moving every 10 ms for half a second
            frame.set(200, static_cast<std::uint8_t>(v + 1));
            QTest::qWait(10);
        }
        QTRY_COMPARE(monitors(heard).back().at(199).toInt(), 50);
        QVERIFY2(monitors(heard).size() <= 2 + since.elapsed() / 100, qPrintable(QString::number(monitors(heard).size())));
        const auto sent = monitors(heard).size();
        QTest::qWait(300);  // nothing moved: nothing sent
        QCOMPARE(monitors(heard).size(), sent);
        watching.sendTextMessage(QStringLiteral("monitor off"));
        QTest::qWait(100);
        frame.set(3, 5);
        QTest::qWait(300);
        QCOMPARE(monitors(heard).size(), sent);
        QVERIFY(monitors(heardByOther).isEmpty());
        QVERIFY(!heard.join(QString()).contains(QStringLiteral("отклонено")));
    }

    // The scene as the desk shows it: counted from 1, "N из M".
    void theStatusCountsScenesFromOne() {
        orv::ShowImage image;
        image.set(orv::param::LastScene, 9);
        image.set(orv::param::CurrentScene, 4);
        orv::RemoteStatus s = orv::remoteStatus(image);
        QCOMPARE(s.scene, 5);
        QCOMPARE(s.scenes, 10);
        QVERIFY(!s.tempo.empty() && s.tempo.back() != ' ' && s.tempo.front() != ' ');
        image.set(orv::param::LastScene, 255);
        image.set(orv::param::CurrentScene, 255);
        s = orv::remoteStatus(image);
        QCOMPARE(s.scene, 256);
        QCOMPARE(s.scenes, 256);
        orv::showStatus(registry, s);
        QCOMPARE(orv::statusOf(registry).scene, 256);
    }

    // A client's frame must be masked; one that is not closes the socket
    // with a protocol error and changes nothing.
    void anUnmaskedFrameClosesTheSocket() {
        auto socket = silentSocket();
        QVERIFY(socket);
        QTRY_COMPARE(server->clientCount(), 1);
        socket->readAll();
        const QByteArray text = "set CheckBoxBlackOut 1";
        socket->write(QByteArray(1, char(0x81)) + char(text.size()) + text);
        socket->flush();
        QTRY_COMPARE(server->clientCount(), 0);
        QByteArray answer;
        for (int i = 0; i < 50 && !answer.contains("\x88\x02\x03\xea"); ++i) {
            socket->waitForReadyRead(20);
            answer += socket->readAll();
        }
        QVERIFY2(answer.contains(QByteArray("\x88\x0f\x03\xea", 4)) || answer.contains(QByteArray("\x88\x02\x03\xea", 4)),
                 answer.toHex().constData());  // close, 1002
        QCOMPARE(blackout, 0);
    }

    // Idle connections cost the console a fixed number of files; a keyed
    // remote still connects; a head that never ends or trickles is cut.
    void strangersCostAFixedBudget() {
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 300; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, port);
            if (i % 10 == 0) QTest::qWait(5);  // the server, in this same thread, accepts
        }
        QTest::qWait(500);
        QVERIFY2(server->openConnections() <= orv::ConnectionLimits{}.pendingPerSource,
                 qPrintable(QString::number(server->openConnections())));
        QWebSocket keyed(origin());
        keyed.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_COMPARE(server->clientCount(), 1);
        keyed.sendTextMessage(QStringLiteral("set CheckBoxBlackOut 1"));
        QTRY_COMPARE(blackout, 1);
        idle.clear();

        // A header line that never ends: refused at the limit, not kept.
        QTcpSocket endless;
        endless.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(endless.waitForConnected(2000));
        endless.write("GET / HTTP/1.1\r\nX-Long: ");
        QByteArray answer;
        for (int i = 0; i < 400 && endless.state() == QAbstractSocket::ConnectedState; ++i) {
            if (endless.bytesToWrite() < 65536) endless.write(QByteArray(16384, 'a'));
            QCoreApplication::processEvents();
            endless.waitForReadyRead(5);
            answer += endless.readAll();
        }
        answer += endless.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 431"), answer.left(40).constData());

        // A trickle of a byte now and then is cut when the head's time is up.
        QTcpSocket slow;
        QSignalSpy closed(&slow, &QTcpSocket::disconnected);
        slow.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(slow.waitForConnected(2000));
        QElapsedTimer since;
        since.start();
        const QByteArray head = "GET / HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; closed.isEmpty() && since.elapsed() < RequestHeadMs + 3000; ++i) {
            if (slow.state() == QAbstractSocket::ConnectedState) slow.write(head.mid(i % head.size(), 1));
            QTest::qWait(200);
        }
        QVERIFY2(!closed.isEmpty(), "a trickling head was never cut");
        QVERIFY(since.elapsed() >= RequestHeadMs - 200);
        QCOMPARE(keyed.state(), QAbstractSocket::ConnectedState);  // the operator's remote stays
    }

    // The console busy for 1.2 s (its window thread stalled) while a phone
    // goes on answering: the phone is not dropped and its pad stays held.
    void aStallOfTheConsoleDropsNoPhoneThatKeptAnswering() {
        std::atomic<bool> stop{false}, upgraded{false};
        // The phone on a thread of its own: it answers every ping at once.
        std::thread phone([&] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
            const QByteArray up = upgradeRequest("/socket?key=" + Key.toLatin1(), origin().toLatin1());
            ::send(fd, up.constData(), static_cast<size_t>(up.size()), 0);
            std::string in;
            char buffer[4096];
            while (in.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return;
                in.append(buffer, static_cast<std::size_t>(n));
            }
            in.erase(0, in.find("\r\n\r\n") + 4);
            const QByteArray hold = clientFrame("hold CheckBoxChs3 1");
            ::send(fd, hold.constData(), static_cast<size_t>(hold.size()), 0);
            upgraded = true;
            timeval wait{0, 20000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            while (!stop) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n == 0) break;
                if (n > 0) in.append(buffer, static_cast<std::size_t>(n));
                // Server frames are unmasked; the snapshot needs a 16-bit length.
                for (;;) {
                    if (in.size() < 2) break;
                    std::size_t head = 2, payload = static_cast<unsigned char>(in[1]) & 0x7f;
                    if (payload == 126) {
                        if (in.size() < 4) break;
                        payload = static_cast<std::size_t>(static_cast<unsigned char>(in[2]) << 8 | static_cast<unsigned char>(in[3]));
                        head = 4;
                    }
                    if (in.size() < head + payload) break;
                    if ((static_cast<unsigned char>(in[0]) & 0x0f) == 0x9) {
                        const QByteArray pong = clientFrame(QByteArray::fromStdString(in.substr(head, payload)), 0xA);
                        ::send(fd, pong.constData(), static_cast<size_t>(pong.size()), 0);
                    }
                    in.erase(0, head + payload);
                }
            }
            ::close(fd);
        });
        QTRY_VERIFY(upgraded.load());
        QTRY_COMPARE(pads[2], 1);
        QTest::qWait(300);
        QThread::msleep(1200);  // the console stalls; the phone answers into its socket
        QTest::qWait(RemotePingMs * 2);
        QCOMPARE(server->clientCount(), 1);
        QCOMPARE(pads[2], 1);
        stop = true;
        phone.join();
        QTRY_COMPARE(pads[2], 0);  // gone now, and let go
    }

    // The status is readings of the control model: they are looked at when
    // the console says the show may have moved, or a control moved, never on
    // a clock; every surface hears a reading that changed, and the pages get
    // the status once for many changes.
    void theStatusGoesOutWhenItsReadingsChangeNotOnAClock() {
        std::vector<std::string> readingsHeard;
        registry.listen([&](const orv::ControlInfo& c, int) {
            if (c.readOnly) readingsHeard.push_back(c.name);
        });
        std::vector<std::string> textsHeard;
        registry.listenTexts([&](const orv::ControlInfo& c, const std::string& text) { textsHeard.push_back(c.name + "=" + text); });
        QWebSocket page(origin());
        QStringList heard;
        connect(&page, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heard << m; });
        page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_VERIFY(!heard.isEmpty());  // the snapshot
        const auto statusOf = [&](int scene) {
            return std::count_if(heard.begin(), heard.end(), [scene](const QString& m) {
                return m.startsWith(QStringLiteral("{\"status\"")) && m.contains(QStringLiteral("\"scene\":%1,").arg(scene));
            });
        };
        status.scene = 7;
        status.tempo = "30 сцен/мин";
        QTest::qWait(300);
        QCOMPARE(statusOf(7), 0);  // nobody said so: nothing looked
        feed->mayHaveChanged();
        feed->mayHaveChanged();  // twice in one turn: one look, one message
        QTRY_COMPARE(statusOf(7), 1);
        QCOMPARE(registry.value("status/scene"), 7);
        QCOMPARE(readingsHeard, std::vector<std::string>{"status/scene"});
        QCOMPARE(textsHeard, std::vector<std::string>{"status/tempo=30 сцен/мин"});
        status.scene = 8;
        registry.set("CheckBoxChs3", 1);  // a control moved: the status is looked at too
        QTRY_COMPARE(statusOf(8), 1);
        feed->mayHaveChanged();  // nothing new: nothing sent, nobody told
        QTest::qWait(100);
        QCOMPARE(statusOf(8), 1);
        QCOMPARE(readingsHeard.size(), std::size_t{2});
        QCOMPARE(textsHeard.size(), std::size_t{1});
        // No surface sets a reading.
        QVERIFY(!registry.set("status/scene", 3, orv::ChangeOrigin::Osc));
        QVERIFY(!registry.set("status/caption/1", 1, orv::ChangeOrigin::Remote));
    }

    // Every page hears every change but its own: the page that made a change
    // shows it already. A value the console brought into range goes back.
    void everyPageHearsEveryChangeButItsOwn() {
        QWebSocket a(origin()), b(origin());
        QStringList heard, heardByA;
        connect(&b, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heard << m; });
        connect(&a, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heardByA << m; });
        a.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        b.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_COMPARE(server->clientCount(), 2);
        QTRY_VERIFY(!heard.isEmpty());  // the snapshot
        a.sendTextMessage(QStringLiteral("set CheckBoxBlackOut 1"));
        QTRY_VERIFY(heard.contains(QStringLiteral("{\"c\":\"CheckBoxBlackOut\",\"v\":1}")));
        registry.set("CheckBoxChs16", 1);  // the desk's own key
        QTRY_VERIFY(heard.contains(QStringLiteral("{\"c\":\"CheckBoxChs16\",\"v\":1}")));
        QTRY_VERIFY(heardByA.contains(QStringLiteral("{\"c\":\"CheckBoxChs16\",\"v\":1}")));
        QVERIFY2(!heardByA.contains(QStringLiteral("{\"c\":\"CheckBoxBlackOut\",\"v\":1}")), "a page heard its own change back");
        a.sendTextMessage(QStringLiteral("set Level 900"));  // past the top: 255 is what the console took
        QTRY_VERIFY(heardByA.contains(QStringLiteral("{\"c\":\"Level\",\"v\":255}")));
        QTRY_VERIFY(heard.contains(QStringLiteral("{\"c\":\"Level\",\"v\":255}")));
    }
};

QTEST_MAIN(WebRemoteTest)
#include "WebRemoteTest.moc"
