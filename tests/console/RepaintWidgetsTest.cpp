// The widgets that repaint on every beat take shortcuts; they must look
// exactly like the ordinary widgets they stand for.
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "console/CachedScrollBar.h"
#include "console/ChangedArea.h"
#include "console/LevelColumn.h"
#include "console/NumberLabel.h"

namespace {

// What the window shows now, as the display server gets it: not drawn afresh.
QImage onScreen(QWidget& window, const QRect& where) {
    return window.screen()->grabWindow(window.winId(), where.x(), where.y(), where.width(), where.height()).toImage();
}

// The area of every repaint a widget gets.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) last += r.width() * r.height();
        }
        return false;
    }
    int last = -1;
};

// A bar-like picture: grey, with a dark block between from and to along it.
QImage barPicture(Qt::Orientation along, int from, int to, QImage::Format format = QImage::Format_RGB32) {
    const QSize size = along == Qt::Horizontal ? QSize(200, 15) : QSize(15, 200);
    QImage image(size, format);
    image.fill(Qt::lightGray);
    QPainter p(&image);
    p.fillRect(along == Qt::Horizontal ? QRect(from, 2, to - from + 1, 11) : QRect(2, from, 11, to - from + 1), Qt::darkGray);
    return image;
}

}  // namespace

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
        // A picture kept for one look never stands for another.
        const auto both = [&](const std::function<void(QLabel&)>& change) {
            change(number);
            change(plain);
            QCOMPARE(number.grab().toImage(), plain.grab().toImage());
        };
        both([](QLabel& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignTop); });
        both([](QLabel& l) { l.setText(QStringLiteral("42")); });
        both([](QLabel& l) { l.setPalette(QPalette(Qt::yellow)); });
        both([](QLabel& l) { l.setStyleSheet(QStringLiteral("color: blue")); });
        both([](QLabel& l) {
            QFont bold = l.font();
            bold.setBold(true);
            l.setFont(bold);
        });
        both([](QLabel& l) { l.setEnabled(false); });
        both([](QLabel& l) { l.setMargin(3); });
        both([](QLabel& l) { l.setText(QStringLiteral("042")); });
    }

    // Levels in rows of their own, painted by one column over them: on
    // screen each looks as a plain label with its text would, through
    // changes repainted piece by piece and rows that move.
    void levelColumnShowsWhatEachLabelShows() {
        QWidget window;
        window.setPalette(QPalette(Qt::red));  // shows through wherever the column leaves a pixel unpainted
        window.setAutoFillBackground(true);
        auto* rows = new QVBoxLayout(&window);
        rows->setSpacing(2);  // gaps between the levels, which the column must leave as they are
        std::array<QLabel*, 4> before{};
        std::array<NumberLabel*, 4> labels{};
        const auto dress = [](QLabel* l) {
            l->setPalette(QPalette(Qt::white));
            l->setFixedSize(26, 18);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setAutoFillBackground(true);
        };
        for (std::size_t k = 0; k < labels.size(); ++k) {
            auto* row = new QWidget(&window);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            before[k] = new QLabel(QStringLiteral("row"), row);
            before[k]->setFixedWidth(40);
            labels[k] = new NumberLabel(QStringLiteral("0"), row);
            labels[k]->setObjectName(QStringLiteral("Label%1").arg(k + 1));
            dress(labels[k]);
            line->addWidget(before[k]);
            line->addWidget(labels[k]);
            line->addStretch();
            rows->addWidget(row);
        }
        QLabel plain;  // what a level should look like, drawn afresh
        dress(&plain);
        LevelColumn column(labels, &window);
        window.resize(200, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto levelsLookRight = [&] {
            for (NumberLabel* l : labels) {
                plain.setText(l->text());
                plain.setPalette(l->palette());
                const QRect place(l->mapTo(&window, QPoint(0, 0)), l->size());
                if (onScreen(window, place) != plain.grab().toImage()) return false;
            }
            return true;
        };
        QTRY_VERIFY(levelsLookRight());
        // Texts change, some twice before a repaint, to every kind of neighbour.
        const std::array<std::array<const char*, 4>, 6> steps{{{"190", "7", "100", "255"},
                                                               {"191", "17", "99", "0"},
                                                               {"191", "117", "100", ""},
                                                               {"8", "117", "1", "42"},
                                                               {"88", "11", "1", "42"},
                                                               {"255", "0", "199", "200"}}};
        for (std::size_t s = 0; s < steps.size(); ++s) {
            for (int k = 0; k < 4; ++k) column.setText(k, QString::fromLatin1(steps[s][static_cast<std::size_t>(k)]));
            if (s == 2) continue;
            QApplication::processEvents();
            QVERIFY2(levelsLookRight(), qPrintable(QStringLiteral("step %1").arg(s)));
            QCOMPARE(labels[1]->text(), QString::fromLatin1(steps[s][1]));
        }
        // A change of the last digit repaints that digit, not the whole level.
        PaintedArea painted(column);
        column.setText(0, QStringLiteral("254"));
        QApplication::processEvents();
        QVERIFY(painted.last > 0);
        QVERIFY2(painted.last * 2 < 26 * 18, qPrintable(QString::number(painted.last)));
        QVERIFY(levelsLookRight());
        // A new look is drawn afresh; rows that move take their levels along.
        labels[3]->setPalette(QPalette(Qt::yellow));
        column.setText(0, QStringLiteral("12"));  // in the same repaint, drawn from its kept picture
        QApplication::processEvents();
        QVERIFY(levelsLookRight());
        before[2]->setFixedWidth(70);
        QTRY_VERIFY(labels[2]->mapTo(&window, QPoint(0, 0)).x() > 60);
        QApplication::processEvents();
        QVERIFY(levelsLookRight());
        // The mouse and the hints still reach the labels.
        QCOMPARE(window.childAt(labels[2]->mapTo(&window, QPoint(5, 5))), labels[2]);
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
        // On screen too, with repaints of only the parts that changed in
        // between, some of them made before the last was painted.
        for (int value : {10, 11, 200, 0, 255, 254, 128, 130, 128}) {
            cached.setValue(value);
            plain.setValue(value);
            if (value == 200 || value == 255) continue;
            QApplication::processEvents();
            QCOMPARE(onScreen(window, cached.geometry()), plain.grab().toImage());
            QCOMPARE(onScreen(window, plain.geometry()), plain.grab().toImage());
        }
        // A small move repaints the handle's old and new places, not the whole bar.
        PaintedArea painted(cached);
        cached.setValue(130);
        QApplication::processEvents();
        QVERIFY(painted.last > 0);
        QVERIFY2(painted.last < cached.width() * cached.height() / 3, qPrintable(QString::number(painted.last)));
        plain.setValue(130);
        QCOMPARE(onScreen(window, cached.geometry()), plain.grab().toImage());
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

    void changedAreaCoversExactlyWhatDiffers_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("fromBefore");
        QTest::addColumn<int>("fromAfter");
        QTest::addColumn<QRegion>("expected");  // along a horizontal bar; turned for a vertical one
        QTest::newRow("same place") << int(Qt::Horizontal) << 40 << 40 << QRegion();
        QTest::newRow("far move: old and new place")
            << int(Qt::Horizontal) << 10 << 100 << (QRegion(10, 2, 21, 11) + QRegion(100, 2, 21, 11));
        QTest::newRow("overlapping move: what is left and what is newly covered")
            << int(Qt::Horizontal) << 10 << 20 << (QRegion(10, 2, 10, 11) + QRegion(31, 2, 10, 11));
        QTest::newRow("a few pixels apart: joined") << int(Qt::Horizontal) << 10 << 34 << QRegion(10, 2, 45, 11);
        QTest::newRow("vertical far move") << int(Qt::Vertical) << 10 << 100 << (QRegion(10, 2, 21, 11) + QRegion(100, 2, 21, 11));
    }

    void changedAreaCoversExactlyWhatDiffers() {
        QFETCH(int, orientation);
        QFETCH(int, fromBefore);
        QFETCH(int, fromAfter);
        QFETCH(QRegion, expected);
        const auto o = static_cast<Qt::Orientation>(orientation);
        if (o == Qt::Vertical) {
            QRegion turned;
            for (const QRect& r : expected) turned += QRect(r.y(), r.x(), r.height(), r.width());
            expected = turned;
        }
        const QImage before = barPicture(o, fromBefore, fromBefore + 20), after = barPicture(o, fromAfter, fromAfter + 20);
        QCOMPARE(changedArea(before, after, o), expected);
        // Applying the change to the old picture gives the new one.
        QImage patched = before;
        QPainter p(&patched);
        p.setClipRegion(changedArea(before, after, o));
        p.drawImage(0, 0, after);
        p.end();
        QCOMPARE(patched, after);
    }

    void changedAreaIsEverywhereForPicturesThatDoNotMatch() {
        const QImage a = barPicture(Qt::Horizontal, 10, 30);
        const QImage longer = a.copy(0, 0, 220, 15);
        QCOMPARE(changedArea(a, longer, Qt::Horizontal), QRegion(0, 0, 220, 15));
        const QImage otherDepth = a.convertToFormat(QImage::Format_RGB16);
        QCOMPARE(changedArea(a, otherDepth, Qt::Horizontal), QRegion(0, 0, 200, 15));
        QImage sharp = a;
        sharp.setDevicePixelRatio(2);
        QCOMPARE(changedArea(a, sharp, Qt::Horizontal), QRegion(0, 0, 100, 8));
    }
};

QTEST_MAIN(RepaintWidgetsTest)
#include "RepaintWidgetsTest.moc"
