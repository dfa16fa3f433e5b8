// The working folder as the operator left it: a used folder keeps its own
// files, whatever is missing, unreadable or not a file at all.
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "controls/PathText.h"
#include "show/SettingsFile.h"
#include "tests/console/ConsoleFixture.h"

namespace fs = std::filesystem;

class WorkingFolderTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    fs::path show(const char* name) const { return fx_.inShowDir(QString::fromLatin1(name)).toStdString(); }
    QByteArray bytes(const char* name) const {
        QFile f(fx_.inShowDir(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool told(const QStringList& errors, const QString& text) {
        for (const QString& e : errors)
            if (e.contains(text)) return true;
        return false;
    }

private slots:
    void init() {
        fx_.setUpHome();
        fs::remove(show("orvaEdit.col"));
    }
    void cleanup() { fx_.closeWindow(); }

    // A folder that has held settings and lost its colour file: the defaults,
    // a word to the operator, and no demo rig or demo show written.
    void aUsedFolderWithoutItsColourFileIsToldNotGivenTheDemo() {
        orv::Settings s;
        s.conveyor[0] = "/shows/one.orv";
        QVERIFY(orv::WriteIniFile(show("Orvy.ini"), s).empty());
        TBaseForm& f = fx_.start();
        f.show();
        QTRY_VERIFY(told(fx_.dialogs.errors, QStringLiteral("Файл -Color- не существует !")));
        QVERIFY(!fs::exists(show("Demo.orv")));
        QVERIFY(!fs::exists(show("orvaEdit.col")));
    }

    // A true first start writes the demo rig, and puts the demo show beside
    // it only where there is none: an operator's Demo.orv stays byte for byte.
    void aFirstStartLeavesAnOperatorsDemoShowAlone() {
        QByteArray mine(81920, '\0');
        for (int i = 0; i < mine.size(); ++i) mine[i] = static_cast<char>(i * 5 + 1);
        QFile demo(fx_.inShowDir(QStringLiteral("Demo.orv")));
        QVERIFY(demo.open(QIODevice::WriteOnly));
        demo.write(mine);
        demo.close();
        TBaseForm& f = fx_.start();
        f.show();
        QTest::qWait(50);
        QVERIFY(fx_.dialogs.errors.isEmpty());
        QVERIFY(fs::exists(show("orvaEdit.col")));
        QCOMPARE(bytes("Demo.orv"), mine);
    }

    // Settings that cannot be read are reported and never written over.
    void anUnreadableSettingsFileIsReportedAndKept() {
        fs::create_directories(show("Orvy.ini"));
        QFile(fx_.inShowDir(QStringLiteral("orvaEdit.col"))).open(QIODevice::WriteOnly);
        TBaseForm& f = fx_.start();
        f.show();
        QTRY_VERIFY(told(fx_.dialogs.errors, QStringLiteral("Orvy.ini")));
        fx_.closeWindow();
        QVERIFY(fs::is_directory(show("Orvy.ini")));
    }

    // A show whose name is not UTF-8 (unpacked from a Windows archive) opens,
    // and the settings keep its name byte for byte.
    void aShowNamedInAnotherEncodingOpensAndIsRemembered() {
        QFile(fx_.inShowDir(QStringLiteral("orvaEdit.col"))).open(QIODevice::WriteOnly);
        const std::string name = (show("") / "caf\xe9.orv").string();
        {
            std::string image(81920, '\0');
            image[132] = 6;  // last scene
            std::FILE* f = std::fopen(name.c_str(), "wb");
            QVERIFY(f);
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        }
        TBaseForm& f = fx_.start();
        f.files().openShow(pathToQString(name));
        QVERIFY(fx_.dialogs.errors.isEmpty());
        QVERIFY(f.files().fileNameKnown());
        QCOMPARE(f.image().lastScene(), 6);
        fx_.closeWindow();
        QCOMPARE(orv::ReadIniFile(show("Orvy.ini")).lastFile, name);
        fs::remove(name);  // Qt's own clean-up cannot name it
    }

    // A show whose name holds a line break, a four-byte character or bytes
    // that are not UTF-8 is reopened at the next start, from the settings and
    // the conveyor, byte for byte; a show of a name like it never is.
    void aShowOfAnyNameIsTheOneReopened_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("decoy");
        QTest::newRow("line break") << QByteArray("new\nline.orv") << QByteArray("newline.orv");
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x92\x80.orv") << QByteArray("?.orv");
        QTest::newRow("both, not UTF-8") << QByteArray("caf\xe9\r\n\xf0\x9f\x92\x80.orv") << QByteArray("caf\xe9.orv");
    }
    void aShowOfAnyNameIsTheOneReopened() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, decoy);
        const auto write = [](const std::string& file, int lastScene) {
            std::string image(81920, '\0');
            image[132] = static_cast<char>(lastScene);
            std::FILE* f = std::fopen(file.c_str(), "wb");
            QVERIFY(f);
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        };
        const std::string path = (show("") / name.toStdString()).string();
        const std::string decoyPath = (show("") / decoy.toStdString()).string();
        write(path, 6);
        write(decoyPath, 9);
        orv::Settings s;
        s.conveyor[0] = path;
        QVERIFY(orv::WriteIniFile(show("Orvy.ini"), s).empty());
        TBaseForm& f = fx_.start();
        f.files().openShow(pathToQString(path));
        QVERIFY(fx_.dialogs.errors.isEmpty());
        QCOMPARE(f.image().lastScene(), 6);
        fx_.closeWindow();
        TBaseForm& again = fx_.start();
        QCOMPARE(again.image().lastScene(), 6);  // the right show, not the decoy's 9
        QVERIFY(again.files().fileNameKnown());
        fx_.closeWindow();
        const orv::Settings back = orv::ReadIniFile(show("Orvy.ini"));
        QCOMPARE(back.lastFile, path);
        QCOMPARE(back.conveyor[0], path);
        fs::remove(path);
        fs::remove(decoyPath);
    }

    // A folder or a pipe under a show's name exists: it is told as no show
    // file, not as a missing one.
    void aFolderOrAPipeIsToldAsNoShowFile() {
        fs::create_directories(show("Folder.orv"));
        QCOMPARE(::mkfifo(show("Pipe.orv").c_str(), 0600), 0);
        TBaseForm& f = fx_.start();
        for (const char* name : {"Folder.orv", "Pipe.orv"}) {
            fx_.dialogs.errors.clear();
            f.files().openShow(fx_.inShowDir(QString::fromLatin1(name)));
            QCOMPARE(fx_.dialogs.errors.size(), 1);
            QVERIFY2(fx_.dialogs.errors.first().startsWith(QStringLiteral("Файл не является файлом Шоу: ")),
                     qPrintable(fx_.dialogs.errors.first()));
        }
    }

    // The settings file a link to a pipe: told with the file's name, and
    // the pipe is still a pipe after the close.
    void aSettingsLinkToAPipeIsRefusedAtClose() {
        const fs::path pipe = fs::path(fx_.inHome(QStringLiteral("pipe")).toStdString());
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        fs::create_symlink(pipe, show("Orvy.ini"));
        TBaseForm& f = fx_.start();
        f.show();
        QTest::qWait(20);
        fx_.closeWindow();
        QVERIFY(fs::is_fifo(pipe));
        QVERIFY(told(fx_.dialogs.errors, QStringLiteral("Orvy.ini")));
    }
};

QTEST_MAIN(WorkingFolderTest)
#include "WorkingFolderTest.moc"
