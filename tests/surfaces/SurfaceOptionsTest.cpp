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
