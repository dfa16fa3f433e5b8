/*
 * Drives the beam editor page inside the console's form with simulated clicks, drags, wheel turns
 * and spin box changes, then reads the result from the show image, the labels and the drawn field.
 * Each test starts with open(), which builds the window, sets the show's length and brings the
 * page forward; init and cleanup prepare the home folder before it and close the window
 * afterwards. Scenes count from 0 in the image and from 1 in the texts and range boxes, and a pair
 * value p stands for channels p + 1 (X) and p + 2 (Y).
 */
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <chrono>

#include "console/ScenePlayGroup.h"
#include "editors/BeamEditorPage.h"
#include "editors/BeamField.h"
#include "show/ChannelNames.h"
#include "tests/console/ConsoleFixture.h"

class BeamEditorTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

    // The window on the beam editor page with a show of `scenes` scenes.
    BeamEditorPage& open(int scenes = 32) {
        TBaseForm& f = fx_.start();
        // LastScene holds a zero-based number in one byte: 32 scenes are stored as 31, and 256 is
        // the most that fits.
        f.image().set(orv::param::LastScene, static_cast<std::uint8_t>(scenes - 1));
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(2);
        return f.beamEditor();
    }
    TBaseForm& form() { return *fx_.form; }
    // Field levels grow upwards while widget pixels grow downwards, so level 0 is the bottom row,
    // 255, and the point (200, 200) is pixel (200, 55).
    static QPoint pixel(int x, int y) { return {x, 255 - y}; }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void theRangeFollowsTheShowAndItsRules() {
        BeamEditorPage& b = open(40);
        QCOMPARE(b.SpinEditESSfrom->value(), 1);
        QCOMPARE(b.SpinEditESSto->value(), 40);
        b.CheckBoxEditXYAllScenes->setChecked(false);
        b.SpinEditESSfrom->setValue(45);  // at or past "to": takes "to"
        QCOMPARE(b.SpinEditESSfrom->value(), 40);
        b.SpinEditESSto->setValue(20);  // at or below "from": takes "from"
        QCOMPARE(b.SpinEditESSto->value(), 40);
        QCOMPARE(b.LabelmadeFigure->text(), QStringLiteral(" Размер фигуры 200       Опция 7"));
        QCOMPARE(b.LabelEditRL->text(), QStringLiteral("Вправо 45"));
        // 270 to the right is told as the shorter way round, 360 - 270 = 90 to the left.
        b.ScrollBarRotate->setValue(270);
        QCOMPARE(b.LabelEditRL->text(), QStringLiteral("Влево 90"));
        orv::saveName(form().image(), 11, "Pan");
        // Pair 10 covers channels 11 and 12, so the name saved for 11 appears on the X label and Y
        // stays without one.
        b.pairs[1]->setValue(10);
        QCOMPARE(b.xNames[1]->text(), QStringLiteral("Ch11  Pan"));
        QCOMPARE(b.yNames[1]->text(), QStringLiteral("Ch12  "));
    }

    void aClickOnNoPointLeavesTheCurrentScene() {
        BeamEditorPage& b = open();
        form().image().set(orv::param::CurrentScene, 5);
        form().image().DataWriteXY(9, 100, 100, 0);
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(200, 200));
        QCOMPARE(int(form().image().currentScene()), 5);
        // Scene numbers end at 255, so 300 can mean that no scene was hit.
        QCOMPARE(b.foundScene(), 300);
        QTest::mouseRelease(b.field, Qt::LeftButton, {}, pixel(200, 200));
        // Two to the right of and three below scene 9's point at (100, 100), still a hit; the
        // texts then call it 10.
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(102, 97));
        QCOMPARE(int(form().image().currentScene()), 9);
        QCOMPARE(b.LabelEXYscena->text(), QStringLiteral(" Сцена 10"));
        QCOMPARE(b.field->toolTip(), QStringLiteral("Переместить сцену 10"));
        QCOMPARE(form().findChild<QLabel*>(QStringLiteral("LabelStep"))->text(), QStringLiteral("10"));
    }

    // Whenever the left button is held on the field, the cursor is the drag's.
    void aDragFromAnEmptySpotShowsTheDragCursor() {
        BeamEditorPage& b = open();
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(200, 200));
        QTest::mouseMove(b.field, pixel(210, 205));
        QCOMPARE(b.field->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(b.field, Qt::LeftButton, {}, pixel(210, 205));
        QCOMPARE(b.field->cursor().shape(), Qt::ArrowCursor);
    }

    void aDragMovesTheLowerOfTwoClosePointsAndWritesIt() {
        BeamEditorPage& b = open();
        b.pairs[0]->setValue(20);
        auto& image = form().image();
        image.DataWriteXY(12, 150, 60, 20);
        image.DataWriteXY(4, 152, 62, 20);
        // The press lies one level from both points in each direction, so distance cannot decide
        // and the lower scene number, 4, wins although it was written second.
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(151, 61));
        QCOMPARE(b.foundScene(), 4);
        QTest::mouseMove(b.field, pixel(180, 90));
        QTest::mouseMove(b.field, pixel(230, 130));  // outrunning the point keeps it
        QTest::mouseRelease(b.field, Qt::LeftButton, {}, pixel(230, 130));
        QCOMPARE(int(image.DataRead(4, 21)), 230);
        QCOMPARE(int(image.DataRead(4, 22)), 130);
        QCOMPARE(int(image.DataRead(12, 21)), 150);
        QCOMPARE(b.LabelESPosX->text(), QStringLiteral("X = 230"));
        QCOMPARE(b.LabelESPosY->text(), QStringLiteral("Y = 130"));
        QCOMPARE(b.LabelEXYscena->text(), QStringLiteral(" "));
    }

    void whilePlayingAHitOnlyChangesTheLabels() {
        BeamEditorPage& b = open();
        form().image().DataWriteXY(7, 40, 40, 0);
        form().scenePlay().ModePlay();
        const int current = form().image().currentScene();
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(40, 40));
        QCOMPARE(int(form().image().currentScene()), current);
        QCOMPARE(b.LabelEXYscena->text(), QStringLiteral(" Сцена 8"));
        QTest::mouseRelease(b.field, Qt::LeftButton, {}, pixel(40, 40));
        form().scenePlay().ModeStop();
        b.CheckBoxAllScen->setChecked(false);  // "Менять Сцену" off: the same
        QTest::mousePress(b.field, Qt::LeftButton, {}, pixel(40, 40));
        QCOMPARE(int(form().image().currentScene()), current);
    }

    void aHeldSizeButtonRepeatsEvery50msAfterTheFirstWait() {
        BeamEditorPage& b = open(4);
        for (int s = 0; s < 4; ++s) form().image().DataWriteXY(static_cast<std::uint8_t>(s), 60 + s, 200, 0);
        QCOMPARE(b.TimerRepeatButton->interval(), 700);
        QToolButton* smaller = b.stepButtons[6];
        QCOMPARE(smaller->objectName(), QStringLiteral("SpeedButtonEditRazmerMene"));
        smaller->setDown(true);
        // setDown only changes the button's state without raising pressed, so the signal that
        // starts the repeat is sent by hand.
        emit smaller->pressed();
        QCOMPARE(int(form().image().DataRead(0, 1)), 61);  // one step at once
        // The longest way is y from 200 to 127, 73 steps with one already made. The other 72 at 50
        // ms take 3.6 s, and with the 700 ms set before the press they fit in these 4.5 s; steps
        // left over must not carry a point past 127.
        QTest::qWait(1000 + 70 * 50);
        QCOMPARE(b.TimerRepeatButton->interval(), 50);
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(int(form().image().DataRead(static_cast<std::uint8_t>(s), 1)), 127);
            QCOMPARE(int(form().image().DataRead(static_cast<std::uint8_t>(s), 2)), 127);
        }
        emit smaller->released();
        QCOMPARE(b.TimerRepeatButton->interval(), 1000);
    }

    void aOneSceneRangeRefusesRoundFiguresAndWritesNothing() {
        BeamEditorPage& b = open();
        b.CheckBoxEditXYAllScenes->setChecked(false);
        b.SpinEditESSto->setValue(5);
        b.SpinEditESSfrom->setValue(5);
        QCOMPARE(b.range().first, 4);
        QCOMPARE(b.range().last, 4);
        // Both copies cover the whole image, so a refusal that had already written part of the
        // circle would show.
        orv::ImageBytes before{}, after{};
        form().image().copyTo(before);
        b.figureButtons[5]->click();  // circle
        form().image().copyTo(after);
        QVERIFY(after == before);
        QCOMPARE(fx_.dialogs.errors.size(), 1);
        b.figureButtons[0]->click();  // the line writes its one scene
        QCOMPARE(int(form().image().DataRead(4, 1)), 28);
        QCOMPARE(int(form().image().DataRead(4, 2)), 42);
    }

    void copyTakesAnUndoAndFillsTheTickedPairs() {
        BeamEditorPage& b = open(3);
        auto& image = form().image();
        for (int s = 0; s < 3; ++s) image.DataWriteXY(static_cast<std::uint8_t>(s), 10 * s + 1, 10 * s + 2, 0);
        b.pairs[2]->setValue(50);
        b.pairs[3]->setValue(60);
        // Only this pair is ticked, so the one at 60 must stay at zero. The source is the first
        // pair, channels 1 and 2, with different levels in each scene, such as 21 and 22 in scene
        // 2, to catch a mixed-up scene.
        b.copyBoxes[2]->setChecked(true);
        b.SpeedButtonEditXYcopy->click();
        QVERIFY(form().findChild<QToolButton*>(QStringLiteral("SpeedButtonUndo4"))->isEnabled());
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(int(image.DataRead(static_cast<std::uint8_t>(s), 51)), 10 * s + 1);
            QCOMPARE(int(image.DataRead(static_cast<std::uint8_t>(s), 52)), 10 * s + 2);
            QCOMPARE(int(image.DataRead(static_cast<std::uint8_t>(s), 61)), 0);
        }
    }

    void theWheelStepsTheFirstPair() {
        BeamEditorPage& b = open();
        // An angle delta of 120 is one notch of a usual wheel; the sign gives the direction.
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(b.field, &up);
        QApplication::sendEvent(b.field, &up);
        QCOMPARE(b.pairs[0]->value(), 2);
        QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(b.field, &down);
        QCOMPARE(b.pairs[0]->value(), 1);
    }

    // The field as drawn: grid lines, the path's lime first and red last point.
    void theFieldDrawsItsGridAndPath() {
        BeamEditorPage& b = open(3);
        auto& image = form().image();
        image.DataWriteXY(0, 40, 200, 0);
        image.DataWriteXY(1, 200, 200, 0);
        image.DataWriteXY(2, 200, 40, 0);
        // The points went straight into the image, past the page, so the page is refreshed before
        // the field is grabbed.
        b.refresh();
        const QImage field = b.field->grab().toImage();
        // At 256 by 256 one pixel is one level, so levels can be used as positions below, with y
        // as 255 - level.
        QCOMPARE(field.size(), QSize(256, 256));
        // Black lines cross at 127; the grey ones sampled, 143 and 15, lie 16 and 112 from it,
        // both multiples of 16, and 135 falls halfway between two lines.
        QCOMPARE(field.pixelColor(127, 10), QColor(Qt::black));
        QCOMPARE(field.pixelColor(10, 127), QColor(Qt::black));
        QCOMPARE(field.pixelColor(143, 10), QColor(128, 128, 128));
        QCOMPARE(field.pixelColor(15, 250), QColor(128, 128, 128));
        QCOMPARE(field.pixelColor(135, 10), QColor(Qt::white));
        QCOMPARE(field.pixelColor(37, 255 - 200 - 3), QColor(0, 255, 0));  // first point (the line crosses its centre)
        QCOMPARE(field.pixelColor(43, 255 - 200 + 3), QColor(0, 255, 0));
        QCOMPARE(field.pixelColor(202, 255 - 200 + 2), QColor(0, 128, 0));  // a middle point
        QCOMPARE(field.pixelColor(200, 255 - 40), QColor(255, 0, 0));   // last point
        QCOMPARE(field.pixelColor(120, 255 - 200), QColor(Qt::blue));   // the line between
    }
};

QTEST_MAIN(BeamEditorTest)
#include "BeamEditorTest.moc"
