// The surfaces' groups on "Опции" drive their services: the remote's switch
// opens the port and shows the address and its QR code, a new key shuts the
// old one out; the MIDI map lists its bindings and removes one.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include "controls/ControlRegistry.h"
#include "surfaces/MidiOptions.h"
#include "surfaces/MidiService.h"
#include "surfaces/OscService.h"
#include "surfaces/QrImage.h"
#include "surfaces/RemoteOptions.h"
#include "surfaces/RemoteService.h"

class SurfaceOptionsTest : public QObject {
    Q_OBJECT

    // The HTTP status of a GET, 0 when nothing answered.
    static int status(const QString& url) {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(url)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(3000);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return code;
    }

private slots:
    void theRemoteSwitchOpensThePortAndANewKeyShutsTheOldOneOut() {
        QTemporaryDir dir;
        orv::ControlRegistry registry;
        const auto ini = dir.filePath(QStringLiteral("Orvy.ini")).toStdString();
        RemoteService service(registry, ini);
        RemoteOptions group(service);
        const int port = 21000 + QCoreApplication::applicationPid() % 20000;
        group.SpinEditRemotePort->setValue(port);
        QVERIFY(!service.listening());
        QVERIFY(!group.ImageRemoteQr->isVisibleTo(&group));
        group.CheckBoxRemote->click();
        QVERIFY(service.listening());
        QVERIFY2(group.LabelRemoteState->text().startsWith(QStringLiteral("ждёт на порту %1").arg(port)),
                 qPrintable(group.LabelRemoteState->text()));
        QVERIFY(!group.ImageRemoteQr->pixmap().isNull());
        const QString oldKey = service.key();
        QVERIFY(group.LabelRemoteAddress->text().endsWith(QStringLiteral(":%1/?key=%2").arg(port).arg(oldKey)));
        // The page answers with the key in the address (through the redirect that sets the cookie).
        QCOMPARE(status(QStringLiteral("http://127.0.0.1:%1/?key=%2").arg(port).arg(oldKey)), 200);
        group.ButtonRemoteKey->click();
        QVERIFY(service.key() != oldKey);
        QVERIFY(group.LabelRemoteAddress->text().endsWith(service.key()));
        QCOMPARE(status(QStringLiteral("http://127.0.0.1:%1/?key=%2").arg(port).arg(oldKey)), 403);
        // What the group set is what the next start reads.
        const orv::SurfaceSettings stored = orv::ReadSurfaceSettings(ini);
        QVERIFY(stored.remoteEnabled);
        QCOMPARE(stored.remotePort, port);
        QCOMPARE(QString::fromStdString(stored.remoteKey), service.key());
        group.CheckBoxRemote->click();
        QVERIFY(!service.listening());
        QCOMPARE(status(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 0);
    }

    // Settings a hand, a script or a stranger with the file may have left:
    // each keeps its surface closed and says which key and why; none opens
    // anything, and the key is left in the file as it was written.
    void hostileSettingsOpenNothingAndSaySo_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("said");
        const QByteArray longAllow = "Allow=" + QByteArray("10.0.0.1 ").repeated(935);  // 8,415 bytes, no 127.0.0.1
        const QByteArray padded = "Address=127.0.0.1" + QByteArray(8200, ' ') + "x";
        QTest::newRow("OSC: an over-long allow list") << QByteArray("OSC") << longAllow << QStringLiteral("Allow: строка длиннее");
        QTest::newRow("OSC: an address padded past 8 KB") << QByteArray("OSC") << padded << QStringLiteral("Address: строка длиннее");
        QTest::newRow("OSC: port 0") << QByteArray("OSC") << QByteArray("Port=0") << QStringLiteral("Port: порт «0»");
        QTest::newRow("OSC: port 70000") << QByteArray("OSC") << QByteArray("Port=70000") << QStringLiteral("«70000»");
        QTest::newRow("OSC: port -1") << QByteArray("OSC") << QByteArray("Port=-1") << QStringLiteral("«-1»");
        QTest::newRow("OSC: a port that wraps") << QByteArray("OSC") << QByteArray("Port=4294967296") << QStringLiteral("«4294967296»");
        QTest::newRow("OSC: a port in words") << QByteArray("OSC") << QByteArray("Port=osc") << QStringLiteral("«osc»");
        QTest::newRow("OSC: an over-long switch") << QByteArray("OSC") << "Enabled=1" + QByteArray(9000, ' ') + "1" << QStringLiteral("Enabled: строка длиннее");
        QTest::newRow("remote: an over-long key") << QByteArray("Remote") << "Key=" + QByteArray(9000, 'a') << QStringLiteral("Key: строка длиннее");
        QTest::newRow("remote: port 65536") << QByteArray("Remote") << QByteArray("Port=65536") << QStringLiteral("«65536»");
        QTest::newRow("remote: a switch that is no switch") << QByteArray("Remote") << QByteArray("Enabled=yes") << QStringLiteral("Enabled: «yes»");
    }
    void hostileSettingsOpenNothingAndSaySo() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, lines);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orvy.ini"));
        // A TCP port and the UDP port after it that nothing else holds now
        // (tests run side by side).
        int port = 23000 + QCoreApplication::applicationPid() % 20000;
        for (;; port += 2) {
            QTcpServer tcp;
            QUdpSocket udp;
            if (tcp.listen(QHostAddress::Any, static_cast<quint16>(port)) && udp.bind(QHostAddress::Any, static_cast<quint16>(port + 1))) break;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both surfaces on, each at a port of its own, and the hostile line in
        // one in place of that key.
        const auto sectionText = [&](const QByteArray& name, QList<QByteArray> keys) {
            QByteArray text = "[" + name + "]\n";
            for (const QByteArray& key : keys)
                if (name != section || !lines.startsWith(key.left(key.indexOf('=') + 1))) text += key + "\n";
            return name == section ? text + lines + "\n" : text;
        };
        file.write(sectionText("Remote", {"Enabled=1", "Port=" + QByteArray::number(port), "Key=00112233445566778899aabbccddeeff"}) +
                   sectionText("OSC", {"Enabled=1", "Port=" + QByteArray::number(port + 1)}));
        file.close();
        orv::ControlRegistry registry;
        RemoteService remote(registry, path.toStdString());
        OscService osc(registry, path.toStdString());
        Surface& hostile = section == "OSC" ? static_cast<Surface&>(osc) : remote;
        Surface& other = section == "OSC" ? static_cast<Surface&>(remote) : osc;
        QVERIFY(section == "OSC" ? !osc.listening() : !remote.listening());
        QVERIFY2(hostile.stateText().startsWith(QStringLiteral("не включён: Orvy.ini [%1] ").arg(QString::fromLatin1(section))) &&
                     hostile.stateText().contains(said),
                 qPrintable(hostile.stateText()));
        QVERIFY(hostile.stateText().size() < 120);  // a short line, however long the value was
        QVERIFY2(!other.stateText().startsWith(QStringLiteral("не включён")), qPrintable(other.stateText()));
        QVERIFY(section == "OSC" ? remote.listening() : osc.listening());
        // The operator moves another setting of the same surface: the line
        // that could not be read stays as it was, and the surface stays
        // closed. Their own choice of that very setting is what then stands.
        hostile.setEnabled(false);
        hostile.setEnabled(true);
        const bool theSwitch = lines.startsWith("Enabled");
        QCOMPARE(section == "OSC" ? osc.listening() : remote.listening(), theSwitch);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll().contains(lines), !theSwitch);
    }

    // The terminal's code is the image's code, module for module, quiet zone
    // included, in colours given outright: whatever the terminal's own.
    void theTerminalQrCodeIsTheImagesInBlackAndWhite() {
        const QString address = QStringLiteral("http://192.0.2.7:9811/?key=00112233445566778899aabbccddeeff");
        const QImage image = qrImage(address, 1);
        const QString text = qrText(address);
        QVERIFY(!image.isNull() && !text.isEmpty());
        const int modules = image.width();
        // Reads the text back as a terminal draws it: an upper half block in
        // the foreground colour over the background colour.
        std::vector<std::vector<int>> seen;
        bool fgDark = false, bgDark = false, coloured = false;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            std::vector<int> top, bottom;
            for (int i = 0; i < line.size(); ++i) {
                if (line[i] == QChar(0x1b)) {
                    const int end = line.indexOf(QLatin1Char('m'), i);
                    const QString code = line.mid(i + 2, end - i - 2);
                    if (code == QLatin1String("0")) coloured = false;
                    else {
                        const QStringList p = code.split(QLatin1Char(';'));
                        QCOMPARE(p.size(), 6);
                        QVERIFY(p[2] == QLatin1String("16") || p[2] == QLatin1String("231"));
                        fgDark = p[2] == QLatin1String("16");
                        bgDark = p[5] == QLatin1String("16");
                        coloured = true;
                    }
                    i = end;
                    continue;
                }
                QCOMPARE(line[i], QChar(0x2580));
                QVERIFY2(coloured, "a cell in the terminal's own colours");
                top.push_back(fgDark);
                bottom.push_back(bgDark);
            }
            QVERIFY(line.endsWith(QStringLiteral("\x1b[0m")));
            seen.push_back(top);
            seen.push_back(bottom);
        }
        QVERIFY(static_cast<int>(seen.size()) >= modules);
        for (int y = 0; y < modules; ++y) {
            QCOMPARE(static_cast<int>(seen[static_cast<std::size_t>(y)].size()), modules);
            for (int x = 0; x < modules; ++x)
                QCOMPARE(seen[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], qGray(image.pixel(x, y)) < 128 ? 1 : 0);
        }
        for (int x = 0; x < 4; ++x) QCOMPARE(seen[0][static_cast<std::size_t>(x)], 0);  // the quiet zone is light
    }

    void theMidiMapListsItsBindingsAndRemovesOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orvy-midi.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Map]\nnote:1:60=CheckBoxChs1,follow\ncc:2:7=ScrollBar1\n");
        file.close();
        qputenv("ORVANTIS_MIDI_API", "none");  // no ports: the map works without them
        orv::ControlRegistry registry;
        MidiService service(registry, path.toStdString());
        MidiOptions group(service);
        QCOMPARE(group.ListMidiMap->count(), 2);
        QVERIFY(!group.ButtonMidiLearn->isEnabled());  // nothing to learn from without ports
        QVERIFY(group.LabelMidiState->text().startsWith(QStringLiteral("MIDI недоступен")));
        group.ListMidiMap->setCurrentRow(1);
        const QString removed = group.ListMidiMap->currentItem()->text();
        group.ButtonMidiRemove->click();
        QCOMPARE(group.ListMidiMap->count(), 1);
        QVERIFY(group.ListMidiMap->item(0)->text() != removed);
        QCOMPARE(orv::ReadMidiFile(path.toStdString()).map.bindings().size(), std::size_t(1));
    }
};

QTEST_MAIN(SurfaceOptionsTest)
#include "SurfaceOptionsTest.moc"
