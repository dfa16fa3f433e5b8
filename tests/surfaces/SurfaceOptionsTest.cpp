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
#include <QTest>

#include "controls/ControlRegistry.h"
#include "surfaces/MidiOptions.h"
#include "surfaces/MidiService.h"
#include "surfaces/OscService.h"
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
        const int port = 23000 + QCoreApplication::applicationPid() % 20000;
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
