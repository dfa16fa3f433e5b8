/*
 * Drives the graph page and the hand-scan window with simulated mouse, wheel and scroll bar input,
 * then checks the show image, the labels, the drawn pixels and the engine's output frame. Most
 * tests build the main form through the fixture and reach both windows from it, so page and form
 * share one show image; the repaint test gives a graph page its own image instead. Chart points
 * are worked out from the page's current view, so zoom and view must be set before a point is
 * computed. Output is polled or waited for, because frames follow the input with a delay.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"
#include "editors/GraphPage.h"
#include "editors/HandScan.h"
#include "tests/console/ConsoleFixture.h"

class GraphHandScanTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    TBaseForm& form() { return *fx_.form; }

    // Brings up the form on the graph tab. The zoom goes before the view because the range of
    // views depends on it: zoom 1 has two views, while zoom 3 reaches view 7.
    GraphPage& openGraph(int zoom, int view = 0) {
        TBaseForm& f = fx_.start();
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(1);
        GraphPage& g = f.graphPage();
        g.ScrollBarGrafikZoom->setValue(zoom);
        g.ScrollBarGrafikArea->setValue(view);
        return g;
    }
    // The chart column of scene s in the view, in its middle.
    static int column(const GraphPage& g, int s) {
        // Each scene takes 2 * factor pixels, and the last term moves to the middle of that slot.
        // At zoom 3 the factor is 8, so scene 4 in view 0 gives 4 * 16 + 8 = 72.
        const orv::GraphView v = g.view();
        return (s - v.firstScene()) * 2 * v.zoom.factor + v.zoom.factor;
    }
    static QPoint at(const GraphPage& g, int s, int level) { return {column(g, s), 255 - level}; }
    int out(int slot) { return form().engine().outputFrame().get(static_cast<std::size_t>(slot)); }
    // A move with no button held, delivered as the window system would.
    static void hover(QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    // A drag repaints only the columns it changes: what the window shows
    // afterwards is what a whole fresh drawing of the graph shows.
    void aDragShowsWhatAFreshDrawingShows() {
        orv::ShowImage image;
        image.set(orv::param::LastScene, 40);
        image.set(orv::param::CurrentScene, 7);
        orv::GraphZoom zoom = orv::graphZoomAt(3);
        for (const int z : {0, 3}) {
            GraphPage page(image, zoom, [] {});
            page.ScrollBarGrafikZoom->setValue(z);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            for (QToolButton* tool : {page.SpeedButtonGrafPen, page.SpeedButtonGrafArrow}) {
                tool->click();
                page.PaintBoxGrafikMouseDown({40, 100}, Qt::LeftButton);
                for (int m = 0; m < 60; ++m) {
                    // The points jump about instead of gliding. Move 13 is at x = 481 and move 14
                    // wraps to x = 6, so one step can span nearly the whole chart.
                    page.PaintBoxGrafikMouseMove({(m * 37) % 512, 10 + (m * 53) % 240});
                    // Handling events after each move lets its own partial repaint happen. Left to
                    // the end, the update regions would join, and a column missed by one move
                    // could be covered by another.
                    QCoreApplication::processEvents();
                }
                page.PaintBoxGrafikMouseUp();
                QCoreApplication::processEvents();
                QWidget* chart = page.PaintBoxGrafik;
                const QRect at(chart->mapTo(&page, QPoint(0, 0)), chart->size());
                // The screen still holds the sum of the partial repaints, while chart->grab()
                // below makes the widget paint itself completely. Both go to RGB32 so that pixels
                // are compared and not formats.
                const QImage shown =
                    page.screen()->grabWindow(page.winId(), at.x(), at.y(), at.width(), at.height()).toImage().convertToFormat(QImage::Format_RGB32);
                const QImage fresh = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QVERIFY2(shown == fresh, qPrintable(QStringLiteral("zoom %1, %2").arg(z).arg(tool->objectName())));
            }
        }
    }

    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void zoomAndViewSetTheBoundsAndLabels() {
        // Zoom 3 shows 32 scenes at a time, so view 7 starts at index 7 * 32 = 224. The labels
        // count from 1 and read 225 to 256.
        GraphPage& g = openGraph(3, 7);
        QCOMPARE(g.LabelScenaGrafikFrom->text(), QStringLiteral("от Сцены = 225"));
        QCOMPARE(g.LabelScenaGrafikLast->text(), QStringLiteral("до Сцены = 256"));
        QCOMPARE(g.LabelGrafZoom->text(), QStringLiteral(" Масштаб = 8/1"));
        QVERIFY(g.ScrollBarGrafikArea->isEnabled());
        g.ScrollBarGrafikZoom->setValue(1);  // two views: the view is pulled down to 1
        QCOMPARE(g.ScrollBarGrafikArea->value(), 1);
        QCOMPARE(g.LabelScenaGrafikFrom->text(), QStringLiteral("от Сцены = 129"));
        g.ScrollBarGrafikZoom->setValue(0);
        QVERIFY(!g.ScrollBarGrafikArea->isEnabled());
        QCOMPARE(g.LabelNameChanel->text(), QStringLiteral(" Канал 1  "));
        g.ScrollBarMaxScenaGrafic->setValue(40);
        QCOMPARE(int(form().image().lastScene()), 40);
        QCOMPARE(form().findChild<QLabel*>(QStringLiteral("LabelCoda"))->text(), QStringLiteral("41"));
    }

    void arrowLineAndPenEditAsTheToolsSay() {
        GraphPage& g = openGraph(3);
        auto& image = form().image();
        // A left press with the line tool selects and sets.
        g.SpeedButtonGrafLine->click();
        QTest::mousePress(g.PaintBoxGrafik, Qt::LeftButton, {}, at(g, 4, 0));
        QTest::mouseRelease(g.PaintBoxGrafik, Qt::LeftButton, {}, at(g, 4, 0));
        QCOMPARE(g.selectedScene(), 4);
        // The right press draws a line from the selected scene 4 at level 0 to scene 7 at level
        // 100. The rise per scene is the whole number 100 / 3 = 33, so the scenes get 33, 66 and
        // 99, and the end stays one below the pointer.
        QTest::mousePress(g.PaintBoxGrafik, Qt::RightButton, {}, at(g, 7, 100));
        QTest::mouseRelease(g.PaintBoxGrafik, Qt::RightButton, {}, at(g, 7, 100));
        QCOMPARE(int(image.DataRead(5, 1)), 33);
        QCOMPARE(int(image.DataRead(6, 1)), 66);
        QCOMPARE(int(image.DataRead(7, 1)), 99);
        // The line's end does not become the new start. The labels go by the pointer: index 7 is
        // shown as scene 8, and the level as 100 although 99 was stored.
        QCOMPARE(g.selectedScene(), 4);
        QCOMPARE(g.LabelScenaGrafik->text(), QStringLiteral(" Сцена = 8"));
        QCOMPARE(g.LabelLevelNewGrafik->text(), QStringLiteral(" Новый уровень канала = 100     40%"));
        // A right press with the arrow sets without selecting.
        g.SpeedButtonGrafArrow->click();
        QTest::mousePress(g.PaintBoxGrafik, Qt::RightButton, {}, at(g, 12, 255));
        QTest::mouseRelease(g.PaintBoxGrafik, Qt::RightButton, {}, at(g, 12, 255));
        QCOMPARE(int(image.DataRead(12, 1)), 255);
        QCOMPARE(g.selectedScene(), 4);
        // Moves without a button only label.
        hover(g.PaintBoxGrafik, at(g, 13, 90));
        QCOMPARE(int(image.DataRead(13, 1)), 0);
        QCOMPARE(g.LabelLevelDmxGrafik->text(), QStringLiteral(" Уровень канала сцены 14 = 0     0%"));
        // The pen fills to 254.
        g.ScrollBarGrafikZoom->setValue(0);
        g.SpeedButtonGrafPen->click();
        // The 9 in scene 255 shows that the fill stops before it, and scene 199 shows that nothing
        // left of the pressed scene changes.
        image.DataWrite(255, 1, 9);
        QTest::mousePress(g.PaintBoxGrafik, Qt::LeftButton, {}, at(g, 200, 50));
        QTest::mouseRelease(g.PaintBoxGrafik, Qt::LeftButton, {}, at(g, 200, 50));
        QCOMPARE(int(image.DataRead(200, 1)), 50);
        QCOMPARE(int(image.DataRead(254, 1)), 50);
        QCOMPARE(int(image.DataRead(255, 1)), 9);
        QCOMPARE(int(image.DataRead(199, 1)), 0);
    }

    // Dragging past the chart's sides stays on the view's first and last scene.
    void aDragBeyondTheSidesNeverLeavesTheView() {
        GraphPage& g = openGraph(3, 2);  // scenes 64..95
        auto& image = form().image();
        // Both moves end far outside the 512-pixel chart but at a valid height: x = -300 at level
        // 40 lands on scene 64, and x = 2000 at level 50 on scene 95.
        QTest::mousePress(g.PaintBoxGrafik, Qt::LeftButton, {}, at(g, 70, 30));
        QTest::mouseMove(g.PaintBoxGrafik, QPoint(-300, 255 - 40));
        QTest::mouseMove(g.PaintBoxGrafik, QPoint(2000, 255 - 50));
        QTest::mouseRelease(g.PaintBoxGrafik, Qt::LeftButton, {}, QPoint(2000, 255 - 50));
        QCOMPARE(int(image.DataRead(64, 1)), 40);
        QCOMPARE(int(image.DataRead(95, 1)), 50);
        for (int s : {0, 63, 96, 200, 255}) QCOMPARE(int(image.DataRead(static_cast<std::uint8_t>(s), 1)), 0);
    }

    void theChartIsDrawnInItsColours() {
        GraphPage& g = openGraph(3);
        auto& image = form().image();
        image.set(orv::param::LastScene, 9);
        form().ReturnPageControlAll();  // the scene control takes the new length first
        image.DataWrite(2, 1, 100);
        image.DataWrite(5, 1, 255);
        image.set(orv::param::CurrentScene, 3);
        form().ReturnPageControlAll();
        const QColor background(50, 150, 150), bar(255, 255, 10);
        // At zoom 3 the slot of scene 2 is x = 32..47. The probe at 40 + 4 stays inside it but off
        // the middle, where the scene lines are looked for. Level 100 fills from the bottom up, so
        // height 50 hits the bar and height 150 the background.
        QImage chart = g.PaintBoxGrafik->grab().toImage();
        QCOMPARE(chart.pixelColor(column(g, 2) + 4, 255 - 50), bar);
        QCOMPARE(chart.pixelColor(column(g, 2) + 4, 255 - 150), background);
        QCOMPARE(chart.pixelColor(column(g, 5) + 4, 2), bar);          // full height
        QCOMPARE(chart.pixelColor(column(g, 7) + 4, 100), background);  // level 0: empty
        QCOMPARE(chart.pixelColor(column(g, 10) - 8, 100), QColor(Qt::blue));  // scene 11: past the show's end
        QCOMPARE(chart.pixelColor(column(g, 3) - 1, 100), QColor(0, 255, 0));   // the current scene's line
        QCOMPARE(chart.pixelColor(column(g, 1), 255 - 1), QColor(Qt::red));     // the selected scene (1 at start)
        g.ScrollBarGrafikZoom->setValue(0);
        chart = g.PaintBoxGrafik->grab().toImage();
        // At zoom 0 a scene is 2 pixels wide, so its left edge is 2 * s. Scene 10 has the blue
        // mark but scene 100 is plain background: the show's end is a line and not a filled area.
        QCOMPARE(chart.pixelColor(2 * 2, 255 - 50), bar);
        QCOMPARE(chart.pixelColor(2 * 2, 255 - 150), background);
        QCOMPARE(chart.pixelColor(2 * 10, 100), QColor(Qt::blue));
        QCOMPARE(chart.pixelColor(2 * 100, 100), background);
    }

    void theWheelStepsTheGraphChannel() {
        GraphPage& g = openGraph(0);
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.PaintBoxGrafik, &up);
        QCOMPARE(g.ScrollBarChanellGrafik->value(), 1);
        QCOMPARE(g.LabelNameChanel->text(), QStringLiteral(" Канал 2  "));
    }

    void handScanWithoutSelectionOnlyMovesCaptionsAndMarker() {
        TBaseForm& f = fx_.start();
        THandScanForm& h = f.handScan();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonAREA"))->click();
        QVERIFY(h.isVisible());
        QCOMPARE(h.palette().color(QPalette::Window), QColor(200, 200, 255));
        orv::ImageBytes before{}, after{};
        f.image().copyTo(before);
        const QPoint marker = h.ShapeCentr->pos();
        QTest::mousePress(h.ShapeXY, Qt::LeftButton, {}, QPoint(30, 0));
        QTest::mouseMove(h.ShapeXY, QPoint(40, 255));
        QCOMPARE(h.CheckBoxX->text(), QStringLiteral("X=40"));
        QCOMPARE(h.CheckBoxY->text(), QStringLiteral("Y=0"));
        QVERIFY(h.ShapeCentr->pos() != marker);
        QCOMPARE(h.ShapeCentr->pos(), QPoint(40 + 10 + 16 - 19, 255 + 10 + 16 - 19));
        QTest::mouseRelease(h.ShapeXY, Qt::LeftButton, {}, QPoint(40, 255));
        f.image().copyTo(after);
        QVERIFY(after == before);
        // Swapping the axes gives X the height, 255 - 55 = 200, and Y the column 40. No button is
        // held, so the captions follow plain moves as well.
        h.CheckBoxX_Y->setChecked(true);
        hover(h.ShapeXY, QPoint(40, 55));
        QCOMPARE(h.CheckBoxX->text(), QStringLiteral("X=200"));
        QCOMPARE(h.CheckBoxY->text(), QStringLiteral("Y=40"));
    }

    void aDragWritesThePairAndTakesThePartnersMark() {
        TBaseForm& f = fx_.start();
        THandScanForm& h = f.handScan();
        f.image().set(orv::param::CurrentScene, 2);
        f.faderPage().checkBoxes[9]->setChecked(true);   // channel 10
        f.faderPage().checkBoxes[10]->setChecked(true);  // channel 11
        h.AreaItemClick();
        // The drag's last point is what stays in scene 2: x = 70 in channel 10 and 255 - 90 = 165
        // in channel 11.
        QTest::mousePress(h.ShapeXY, Qt::LeftButton, {}, QPoint(60, 100));
        QTest::mouseMove(h.ShapeXY, QPoint(70, 90));
        QTest::mouseRelease(h.ShapeXY, Qt::LeftButton, {}, QPoint(70, 90));
        QCOMPARE(int(f.image().DataRead(2, 10)), 70);
        QCOMPARE(int(f.image().DataRead(2, 11)), 165);
        // The write takes channel 11 out of the selection, on the page and in the image. Channel
        // 10 still answers to the second press below.
        QVERIFY(!f.faderPage().checkBoxes[10]->isChecked());
        QCOMPARE(int(f.image().get(orv::selectByte(11))), 0);
        // Inverted X: the mirror value goes in.
        h.CheckBoxX->setChecked(true);
        QTest::mousePress(h.ShapeXY, Qt::LeftButton, {}, QPoint(70, 90));
        QTest::mouseRelease(h.ShapeXY, Qt::LeftButton, {}, QPoint(70, 90));
        QCOMPARE(int(f.image().DataRead(2, 10)), 185);
    }

    // Priority only while the hand-scan window is active; playing, without
    // it, nothing is written and the output keeps the show.
    void priorityDrivesTheOutputWhilePlayingUntilTheMainWindowIsActive() {
        TBaseForm& f = fx_.start();
        THandScanForm& h = f.handScan();
        f.image().DataWrite(0, 20, 5);
        f.faderPage().checkBoxes[19]->setChecked(true);  // channel 20, with 21 as Y
        f.show();
        h.AreaItemClick();
        // The hand-scan window has to be active before priority is switched on, since activating
        // the main window switches it off.
        QApplication::setActiveWindow(&h);
        f.scenePlay().ModePlay();
        QTest::mousePress(h.ShapeXY, Qt::LeftButton, {}, QPoint(100, 55));
        QTest::mouseRelease(h.ShapeXY, Qt::LeftButton, {}, QPoint(100, 55));
        QCOMPARE(int(f.image().DataRead(0, 20)), 5);  // playing: nothing written
        // A value that must stay the same cannot be polled for; the wait gives the engine time to
        // send a wrong one.
        QTest::qWait(150);
        QCOMPARE(out(20), 5);
        // The point was chosen before priority was on, and it is still the one sent: 100 for
        // channel 20 and 255 - 55 = 200 for channel 21.
        h.CheckBoxManualArea->setChecked(true);
        QTRY_COMPARE(out(20), 100);
        QCOMPARE(out(21), 200);
        QApplication::setActiveWindow(&f);
        QVERIFY(!h.CheckBoxManualArea->isChecked());
        QVERIFY(!f.engine().controls().handScanPriority.load());
        QTRY_COMPARE(out(20), 5);
    }
};

QTEST_MAIN(GraphHandScanTest)
#include "GraphHandScanTest.moc"
