// The widgets that repaint on every beat take shortcuts; they must look
// exactly like the ordinary widgets they stand for.
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "console/CachedScrollBar.h"
#include "console/NumberLabel.h"

class RepaintWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void numberLabelLooksLikeAPlainLabel() {
        QWidget window;
        window.setPalette(QPalette(Qt::red));  // shows through where a label leaves its background unfilled
        window.setAutoFillBackground(true);
        NumberLabel number(QStringLiteral("255"), &window);
        QLabel plain(QStringLiteral("255"), &window);
        plain.move(0, 40);
        for (QLabel* l : {static_cast<QLabel*>(&number), &plain}) {
            l->setPalette(QPalette(Qt::white));
            l->setFixedSize(26, 20);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setAutoFillBackground(true);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const char* text : {"0", "7", "100", "255", "7", "x", ""}) {
            number.setText(QString::fromLatin1(text));
            plain.setText(QString::fromLatin1(text));
            QCOMPARE(number.grab().toImage(), plain.grab().toImage());
            // Drawn within the window, as on screen: the background is its own.
            QCOMPARE(window.grab(number.geometry()).toImage(), window.grab(plain.geometry()).toImage());
        }
        number.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        number.setText(QStringLiteral("42"));
        plain.setText(QStringLiteral("42"));
        QCOMPARE(number.grab().toImage(), plain.grab().toImage());
    }

    void scrollBarLooksLikeTheStylesOwnAtEveryValue_data() {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal fader") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }

    void scrollBarLooksLikeTheStylesOwnAtEveryValue() {
        QFETCH(int, orientation);
        const auto o = static_cast<Qt::Orientation>(orientation);
        QWidget window;
        window.setPalette(QPalette(Qt::red));  // shows through where a bar leaves its background unfilled
        window.setAutoFillBackground(true);
        CachedScrollBar cached(o, &window);
        QScrollBar plain(o, &window);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&cached), &plain}) {
            bar->setPalette(QApplication::palette());
            bar->setRange(0, 255);
            bar->setPageStep(10);
            bar->resize(o == Qt::Horizontal ? QSize(240, 17) : QSize(17, 240));
            bar->setAutoFillBackground(true);
            bar->setFocusPolicy(Qt::NoFocus);  // a focused bar is drawn by the style each time
        }
        // Side by side, neither covers the other, and away from the pointer.
        cached.move(o == Qt::Horizontal ? QPoint(20, 100) : QPoint(100, 20));
        plain.move(o == Qt::Horizontal ? QPoint(20, 150) : QPoint(150, 20));
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Back and forth: a picture kept for one value must never stand for another.
        for (int value : {0, 1, 128, 255, 128, 0, 37}) {
            cached.setValue(value);
            plain.setValue(value);
            const QImage a = cached.grab().toImage(), b = plain.grab().toImage();
            QCOMPARE(a, b);
            QCOMPARE(window.grab(cached.geometry()).toImage(), window.grab(plain.geometry()).toImage());
        }
        // A new colour is a new picture.
        QPalette red = window.palette();
        red.setColor(QPalette::Window, Qt::red);
        red.setColor(QPalette::Button, Qt::red);
        cached.setPalette(red);
        plain.setPalette(red);
        QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
        // A new length too.
        cached.resize(cached.size() + QSize(o == Qt::Horizontal ? 40 : 0, o == Qt::Vertical ? 40 : 0));
        plain.resize(cached.size());
        QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
    }
};

QTEST_MAIN(RepaintWidgetsTest)
#include "RepaintWidgetsTest.moc"
