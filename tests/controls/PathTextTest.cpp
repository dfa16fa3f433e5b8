// File names travel to the window and back byte for byte, valid UTF-8 or not.
#include <QtTest>
#include <random>

#include "controls/PathText.h"

class PathTextTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs namesComeBackByteForByte once per row of this table, and the row's name shows
    // which bytes failed.
    void namesComeBackByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1 e acute") << QByteArray("/shows/caf\xe9.orv");
        QTest::newRow("utf-8 cyrillic") << QByteArray("/shows/Шоу.orv");
        QTest::newRow("windows-1251 cyrillic") << QByteArray("/shows/\xd8\xee\xf3.orv");
        QTest::newRow("four-byte character") << QByteArray("/shows/\xf0\x9f\x8e\xb5.orv");
        QTest::newRow("encoded surrogate") << QByteArray("/shows/\xed\xa0\x80.orv");
        // A lenient decoder would take C0 AF for a plain slash, 2F, and give back one byte where
        // two went in.
        QTest::newRow("overlong slash") << QByteArray("/shows/\xc0\xaf.orv");
        QTest::newRow("cut character at the end") << QByteArray("/shows/\xd0");
        QTest::newRow("0xff") << QByteArray("\xff\xfe");
    }
    void namesComeBackByteForByte() {
        QFETCH(QByteArray, bytes);
        const std::string path(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        QCOMPARE(qStringToPath(pathToQString(path)), path);
    }

    // Valid UTF-8 reads as the text it is.
    void validTextIsItsOwnText() {
        QCOMPARE(pathToQString("/shows/Шоу.orv"), QStringLiteral("/shows/Шоу.orv"));
        QCOMPARE(qStringToPath(QStringLiteral("/shows/Шоу.orv")), std::string("/shows/Шоу.orv"));
    }

    void anyBytesComeBack() {
        // The fixed seed makes a failing string come up again on the next run.
        std::mt19937 random(1234);
        for (int run = 0; run < 2000; ++run) {
            // The length runs from 0 to 23, so the empty name can come up too, and the bytes may
            // include zeros, which is why nothing here goes through a null-terminated string.
            std::string bytes(random() % 24, '\0');
            for (char& c : bytes) c = static_cast<char>(random() % 256);
            QCOMPARE(qStringToPath(pathToQString(bytes)), bytes);
        }
    }
};

QTEST_MAIN(PathTextTest)
#include "PathTextTest.moc"
