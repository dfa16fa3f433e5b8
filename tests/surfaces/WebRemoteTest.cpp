// The remote's server on loopback, with raw sockets where a browser would
// hide what matters: a phone that vanishes without closing, the seventeenth
// remote, oversized and malformed messages, and a wrong key on a socket.
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include "controls/ControlRegistry.h"
#include "surfaces/WebRemote.h"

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
    std::unique_ptr<WebRemote> server;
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
        server = std::make_unique<WebRemote>(registry, [] { return orv::RemoteStatus{}; }, Key);
        for (port = 20000 + static_cast<quint16>(QCoreApplication::applicationPid() % 20000); !server->start(port); ++port) {
        }
    }
    void cleanup() {
        server.reset();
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

    // A change made anywhere reaches every open page.
    void everyPageHearsEveryChange() {
        QWebSocket a(origin()), b(origin());
        QStringList heard;
        connect(&b, &QWebSocket::textMessageReceived, this, [&](const QString& m) { heard << m; });
        a.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        b.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(Key)));
        QTRY_COMPARE(server->clientCount(), 2);
        QTRY_VERIFY(!heard.isEmpty());  // the snapshot
        a.sendTextMessage(QStringLiteral("set CheckBoxBlackOut 1"));
        QTRY_VERIFY(heard.contains(QStringLiteral("{\"c\":\"CheckBoxBlackOut\",\"v\":1}")));
        registry.set("CheckBoxChs16", 1);  // the desk's own key
        QTRY_VERIFY(heard.contains(QStringLiteral("{\"c\":\"CheckBoxChs16\",\"v\":1}")));
    }
};

QTEST_MAIN(WebRemoteTest)
#include "WebRemoteTest.moc"
