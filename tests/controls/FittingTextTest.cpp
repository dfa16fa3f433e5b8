// A caption that fits its room shows whole: the font is chosen and the text
// judged by one measure, so a text exactly as wide as its room is never cut.
#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

#include "controls/FittingText.h"

class FittingTextTest : public QObject {
    Q_OBJECT

private slots:
    void aTextThatFitsExactlyShowsWhole() {
        int cut = 0;
        for (const QString& caption : {QStringLiteral("Q=Show1"), QStringLiteral("W=Concert"), QStringLiteral("E=Концерт"),
                                       QStringLiteral("R=(пусто)"), QStringLiteral("T=Gala 20")})
            for (qreal points = 7.0; points <= 12.0; points += 0.5)
                for (const bool bold : {false, true}) {
                    QFont font = QApplication::font();
                    font.setPointSizeF(points);
                    font.setBold(bold);
                    const int room = QFontMetrics(font).horizontalAdvance(caption);
                    QCOMPARE(fittedText(fittingFont(font, caption, room), caption, room), caption);
                    // One pixel less, and the font steps down; at the smallest it is cut with "…".
                    const QFont smallest = fittingFont(font, caption, 1);
                    const QString tight = fittedText(smallest, caption, 20);
                    cut += tight.endsWith(QChar(0x2026)) ? 1 : 0;
                }
        QVERIFY(cut > 0);
    }
};

QTEST_MAIN(FittingTextTest)
#include "FittingTextTest.moc"
