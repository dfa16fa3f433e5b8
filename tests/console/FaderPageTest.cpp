/*
 * Drives the console's main window through its widgets and checks what lands in the show image,
 * the colour-edit arrays, the engine's control flags and the captured output. A test starts a
 * window on a fresh folder, changes a widget or the image, and reads the other side. After a
 * direct write to the image, ReturnPageControlAll is the call that brings the widgets into line
 * with it. What timers or the engine finish later is polled with the QTRY macros or given a fixed
 * wait. Strips count from 1 and show the channel at page offset plus strip, while the widget
 * arrays count from 0.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "console/Base.h"
#include "console/ChannelColourPage.h"
#include "console/ColorGroup.h"
#include "console/ColorShape.h"
#include "console/FaderPage.h"
#include "console/GoboImages.h"
#include "console/NameCopyGroup.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/SceneCommands.h"
#include "console/UtilityPages.h"
#include "output/VirtualDriver.h"
#include "show/ChannelNames.h"
#include "tests/app/PacketParser.h"
#include "tests/console/ConsoleFixture.h"

// A failing QVERIFY or QCOMPARE returns from its test at once, so no test may leave shared state
// for its own last lines to restore; the window and the folder are handled in init and cleanup.
class FaderPageTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    // Stays valid from test to test, because setUpHome assigns fresh answers into the same member
    // instead of replacing the object. It has to be declared after fx_, which it refers into.
    ScriptedDialogs& dialogs_ = fx_.dialogs;

    // With no driver given, the fixture puts in a FakeDriver; tests that read a capture pass a
    // VirtualDriver. Output is already started when this returns.
    TBaseForm& start(std::unique_ptr<orv::DmxDriver> driver = nullptr) { return fx_.start(std::move(driver)); }
    // Usable only between start() and closeWindow(): it goes through fx_.form, which is null
    // outside that span.
    FaderPage& page() { return fx_.form->faderPage(); }
    // Turns a strip number from 1 to StripCount into an array index, so strip 5 is a[4]. Strip 0
    // would wrap round to a huge unsigned index, and nothing checks for it.
    static QScrollBar* at(const std::array<QScrollBar*, orv::StripCount>& a, int strip) {
        return a[static_cast<std::size_t>(strip - 1)];
    }

private slots:
    void init() { fx_.setUpHome(); }
    // Runs after a failed test too, so the next one never meets a window left open.
    void cleanup() { fx_.closeWindow(); }

    void afterTheResetEveryRateBarShows7AndTheLabelNo() {
        TBaseForm& f = start();
        // 7 is the bar position of an untouched channel, whose rate byte is 255 in the tests
        // below.
        for (QScrollBar* bar : page().rateBars) QCOMPARE(bar->value(), 7);
        QCOMPARE(f.rates().LabelRate->text(), QStringLiteral("no"));
    }

    void aStoredRate30IsRewrittenAs50ByTheRefresh() {
        TBaseForm& f = start();
        // Written past the widgets on purpose. 30 does not survive as a rate: the refresh puts bar
        // 4 at position 5, and the image then holds that position's own rate, 50.
        f.image().set(orv::rateByte(4), 30);
        f.ReturnPageControlAll();
        QCOMPARE(at(page().rateBars, 4)->value(), 5);
        QCOMPARE(f.image().get(orv::rateByte(4)), 50);
        QCOMPARE(f.rates().LabelRate->text(), QStringLiteral("0,5"));
    }

    void rateBarSetsItsChannelOnly() {
        TBaseForm& f = start();
        page().ScrolbarVertPos->setValue(10);
        // With the page offset at 10, strip 2 is channel 12. Position 3 stores 8 there, and
        // channel 13 next to it keeps its 255.
        at(page().rateBars, 2)->setValue(3);
        QCOMPARE(f.image().get(orv::rateByte(12)), 8);
        QCOMPARE(f.image().get(orv::rateByte(13)), 255);
    }

    void rateAllSetsTheSelectedChannels() {
        TBaseForm& f = start();
        // Channel 200 is off the visible page, so this also shows that the group bar goes by the
        // selection flags and not by what the strips show.
        for (int c : {3, 7, 200}) f.image().set(orv::selectByte(static_cast<std::uint8_t>(c)), 1);
        f.ReturnPageControlAll();
        f.rates().ScrollBarRateLeuel->setValue(2);
        QCOMPARE(f.image().get(orv::rateByte(3)), 4);
        QCOMPARE(f.image().get(orv::rateByte(7)), 4);
        QCOMPARE(f.image().get(orv::rateByte(200)), 4);
        // Channel 4 lies between selected channels but is not selected itself, so its rate must
        // stay as it was.
        QCOMPARE(f.image().get(orv::rateByte(4)), 255);
        QCOMPARE(f.image().get(orv::param::GroupRate), 4);
        QCOMPARE(at(page().rateBars, 3)->value(), 2);
    }

    void pageOffset228CoversTheLastChannels() {
        TBaseForm& f = start();
        // The largest offset is 228, as 228 + 27 strips = 255, the last channel.
        page().ScrolbarVertPos->setValue(500);  // the bar clamps
        QCOMPARE(page().pageOffset(), 228);
        QCOMPARE(page().numberLabels[0]->text(), QStringLiteral("229"));
        QCOMPARE(page().numberLabels[26]->text(), QStringLiteral("255"));
        page().SpeedButtonOnVisCheck->click();
        QCOMPARE(f.image().get(orv::selectByte(229)), 1);
        QCOMPARE(f.image().get(orv::selectByte(255)), 1);
        // Channel 228 is the one just before the page; together with 229 and 255 it pins both ends
        // of what the page buttons touch.
        QCOMPARE(f.image().get(orv::selectByte(228)), 0);
        page().SpeedButtonVis255->click();
        QCOMPARE(f.image().DataRead(0, 229), 255);
        QCOMPARE(f.image().DataRead(0, 255), 255);
        QCOMPARE(f.image().DataRead(0, 228), 0);
        page().ScrolbarVertPos->setValue(9);
        QCOMPARE(page().numberLabels[0]->text(), QStringLiteral("10"));
    }

    void faderWritesTheSceneOnlyWhileStopped() {
        TBaseForm& f = start();
        at(page().faders, 5)->setValue(77);
        QCOMPARE(f.image().DataRead(0, 5), 77);
        f.scenePlay().ModePlay();
        // During play the strip may move, but scene 0 must keep the 77 stored while the show was
        // stopped.
        at(page().faders, 5)->setValue(12);
        QCOMPARE(f.image().DataRead(0, 5), 77);
    }

    void invert21LeavesStrips26And27Alone() {
        TBaseForm& f = start();
        // Strip 26 starts checked and strip 27 unchecked, so an inversion that ran past strip 25
        // would show on either of them.
        page().checkBoxes[25]->setChecked(true);
        // invertButtons[4] covers the five strips 21 to 25, array indexes 20 to 24.
        page().invertButtons[4]->click();
        QCOMPARE(page().invertButtons[4]->objectName(), QStringLiteral("SpeedButtonInv21"));
        for (int k = 20; k < 25; ++k) QVERIFY(page().checkBoxes[static_cast<std::size_t>(k)]->isChecked());
        QVERIFY(page().checkBoxes[25]->isChecked());
        QVERIFY(!page().checkBoxes[26]->isChecked());
        QCOMPARE(f.image().get(orv::selectByte(21)), 1);
        QCOMPARE(f.image().get(orv::selectByte(27)), 0);
    }

    void allFlagsOffClearsFlagZeroWithItsMessage() {
        TBaseForm& f = start();
        // Flag 0 belongs to no strip, as strips start at channel 1, so only the image can show
        // that it was cleared.
        f.image().set(orv::selectByte(0), 1);
        f.image().set(orv::selectByte(100), 1);
        page().SpeedButtonOffAllCheck->click();
        QCOMPARE(f.image().get(orv::selectByte(0)), 0);
        QCOMPARE(f.image().get(orv::selectByte(100)), 0);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral(" Все флажки Установлены "));
    }

    void aFlagOtherThanOneShowsUnchecked() {
        TBaseForm& f = start();
        // Only a flag of exactly 1 is shown as checked; 2 is non-zero and still leaves the box
        // empty.
        f.image().set(orv::selectByte(2), 2);
        f.ReturnPageControlAll();
        QVERIFY(!page().checkBoxes[1]->isChecked());
    }

    void levelButtonsWaitWhilePlayingButLevelAllWrites() {
        TBaseForm& f = start();
        f.image().set(orv::selectByte(9), 1);
        f.ReturnPageControlAll();
        f.scenePlay().ModePlay();
        page().SpeedButtonVis127->click();
        page().SpeedButtonAllScrl0->click();
        QCOMPARE(f.image().DataRead(0, 1), 0);
        // Unlike the two page buttons above, this bar writes to the scene during play, and only to
        // selected channels: 9 takes 200, its neighbour 8 stays at 0.
        f.levels().ScrollBarLevelAll->setValue(200);
        QCOMPARE(f.image().DataRead(0, 9), 200);
        QCOMPARE(f.image().DataRead(0, 8), 0);
        f.scenePlay().ModeStop();
        page().SpeedButtonVis127->click();
        // Channel 27 was not selected, so the button acts on the visible strips whatever their
        // flags.
        QCOMPARE(f.image().DataRead(0, 27), 127);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral(" Установлено в 127"));
        page().SpeedButtonAllScrl0->click();
        QCOMPARE(f.image().DataRead(0, 9), 0);
        QCOMPARE(at(page().faders, 9)->value(), 0);
    }

    void blackoutStopsTheShowAndTheModesAreReachable() {
        TBaseForm& f = start();
        auto& controls = f.engine().controls();
        f.scenePlay().ModePlay();
        // The check box does three things at once: it ends play, sets the engine's flag and
        // presses the page's blackout button. The Stop button follows a little later, hence the
        // timed check.
        f.levels().CheckBoxBlackOut->setChecked(true);
        QVERIFY(!f.scenePlay().playing());
        QVERIFY(controls.blackout.load());
        QVERIFY(page().SpeedButtonBlackOut->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(f.scenePlay().SpeedButtonStop->isChecked(), 1000);

        page().SpeedButtonOnScena->click();
        QVERIFY(!f.levels().CheckBoxBlackOut->isChecked());
        QVERIFY(!controls.blackout.load());

        // Macro output brings blackout with it, so both flags are up here. They are separate all
        // the same, as the next steps show by taking blackout off alone.
        page().SpeedButtonMacrosOut->click();
        QVERIFY(f.levels().CheckBoxBlackOut->isChecked());
        QVERIFY(controls.macroOut.load());
        QVERIFY(page().SpeedButtonMacrosOut->isChecked());
        f.levels().CheckBoxBlackOut->setChecked(false);  // by hand: macro stays, blackout goes
        QVERIFY(page().SpeedButtonMacrosOut->isChecked());
        QVERIFY(!controls.blackout.load());
        QVERIFY(controls.macroOut.load());

        // The blackout button is the other choice of output mode, so pressing it drops macro
        // output.
        page().SpeedButtonBlackOut->click();
        QVERIFY(controls.blackout.load());
        QVERIFY(!controls.macroOut.load());
    }

    void blackoutButtonBlinksWhileBlackoutIsOn() {
        TBaseForm& f = start();
        // isVisible() is false for any widget in a window that is not shown, so the blinking could
        // not be seen without this.
        f.show();
        QVERIFY(page().SpeedButtonBlackOut->isVisible());
        f.levels().CheckBoxBlackOut->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!page().SpeedButtonBlackOut->isVisible(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(page().SpeedButtonBlackOut->isVisible(), 1000);
        f.levels().CheckBoxBlackOut->setChecked(false);
        // Long enough for a blink caught in its hidden phase to end; the button must finish
        // visible.
        QTest::qWait(150);
        QVERIFY(page().SpeedButtonBlackOut->isVisible());
    }

    void manualModeHoldsStripsOnTheOutputAndBlackoutDarkensThem() {
        const QString capture = fx_.inHome(QStringLiteral("manual.dmx"));
        TBaseForm& f = start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        // The poll is called by hand, and the device opens some time after it, so the test waits
        // before it relies on any output.
        f.TimerPollingTimer();
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        f.image().DataWrite(0, 3, 10);
        // Channel 4 is not checked and so not held. Its 44 exists in scene 0 only, which makes it
        // the sign of which scene is on the output.
        f.image().DataWrite(0, 4, 44);
        f.ReturnPageControlAll();
        page().checkBoxes[2]->setChecked(true);
        page().checkBoxes[4]->setChecked(true);
        f.levels().CheckBoxManual->setChecked(true);
        at(page().faders, 3)->setValue(200);
        at(page().faders, 5)->setValue(150);
        f.image().set(orv::param::CurrentScene, 1);  // another scene: the held strips stay
        f.ReturnPageControlAll();
        QCOMPARE(at(page().faders, 3)->value(), 200);  // checked strips keep their faders
        // Time for frames with the held levels to reach the capture; the second wait does the same
        // for the dark ones.
        QTest::qWait(300);
        f.levels().CheckBoxBlackOut->setChecked(true);
        QTest::qWait(300);
        f.close();

        QFile file(capture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const auto frames = orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end())).frames;
        QVERIFY(frames.size() > 8);
        bool sawHeld = false;
        // One frame must have all three: 200 and 150 held on channels 3 and 5, and channel 4 at 0,
        // so scene 1 is already on the output and the hold outlasted the change.
        for (const auto& fr : frames)
            if (fr[3] == 200 && fr[5] == 150 && fr[4] == 0) sawHeld = true;
        QVERIFY(sawHeld);
        // Blackout wins over the hold: the last frame has the held channels at 0.
        QCOMPARE(frames.back()[3], 0);
        QCOMPARE(frames.back()[5], 0);
    }

    void percentUnitsRoundUp() {
        TBaseForm& f = start();
        f.image().DataWrite(0, 1, 128);
        f.image().DataWrite(0, 2, 255);
        page().SpeedButtonOutLevel100->click();
        // 128 of 255 is 50.2 percent and shows as 51, where rounding to nearest would give 50. 255
        // still gives exactly 100.
        QTRY_COMPARE_WITH_TIMEOUT(page().outputLabels[0]->text(), QStringLiteral("51"), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(page().outputLabels[1]->text(), QStringLiteral("100"), 2000);
        page().SpeedButtonOutLevel255->click();
        QTRY_COMPARE_WITH_TIMEOUT(page().outputLabels[0]->text(), QStringLiteral("128"), 2000);
    }

    void slowRefreshUpdatesThreeLabelsAPhase() {
        TBaseForm& f = start();
        page().followDisplayClock(false);
        page().SpeedButtonLevel255->setChecked(false);
        for (int c = 1; c <= 27; ++c) f.image().DataWrite(0, static_cast<std::uint8_t>(c), 9);
        // The labels are filled from the output, so the new level has to get there before the
        // refresh is called.
        QTRY_COMPARE_WITH_TIMEOUT(f.engine().outputFrame().get(27), 9, 2000);
        // No event loop runs from here to the checks, so only the one direct call below can
        // replace an "x".
        for (QLabel* l : page().outputLabels) l->setText(QStringLiteral("x"));
        page().TimerDataDmxToDspTimer();  // from phase 1 the first refresh is phase 2: labels 4..6
        QCOMPARE(page().outputLabels[2]->text(), QStringLiteral("x"));
        QCOMPARE(page().outputLabels[3]->text(), QStringLiteral("9"));
        QCOMPARE(page().outputLabels[5]->text(), QStringLiteral("9"));
        QCOMPARE(page().outputLabels[6]->text(), QStringLiteral("x"));
    }

    void nameRoundTripThroughTheBox() {
        TBaseForm& f = start();
        f.show();
        f.activateWindow();
        // Focus moves only in an active window; without it the box would never be left and its
        // name never stored.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QLineEdit* box = page().nameBoxes[0];
        box->setFocus();
        box->setText(QStringLiteral("Fal 01 Pan"));
        page().nameBoxes[1]->setFocus();  // leaving the box stores the names
        // Index 3 is the first space of "Fal 01 Pan" and is stored as 0, the same as index 10 just
        // past the ten characters. The name must still come back with its spaces.
        QCOMPARE(f.image().get(orv::nameByte(1, 3)), 0);
        QCOMPARE(f.image().get(orv::nameByte(1, 10)), 0);
        // Leaving the page and returning reloads the box from the image; otherwise the check would
        // only see the typed text.
        page().ScrolbarVertPos->setValue(1);
        page().ScrolbarVertPos->setValue(0);
        QCOMPARE(box->text(), QStringLiteral("Fal 01 Pan"));
        QCOMPARE(box->maxLength(), 16);
    }

    void clearNamesAsksFirst() {
        TBaseForm& f = start();
        orv::saveName(f.image(), 2, "Dimmer");
        // No answer is scripted yet, which counts as a No, so the name must survive.
        f.clearing().ClearNameChannelItemClick();  // No
        QCOMPARE(QString::fromStdString(orv::loadName(f.image(), 2)), QStringLiteral("Dimmer"));
        dialogs_.confirmAnswers = {true};
        f.clearing().ClearNameChannelItemClick();
        QCOMPARE(QString::fromStdString(orv::loadName(f.image(), 2)), QString());
        QCOMPARE(dialogs_.questions.last(), QStringLiteral("Очистить имена каналов?"));
    }

    void doubleClickPicksTheNameColourAndOffStopsEditing() {
        TBaseForm& f = start();
        f.colorEdit().nameRed[1] = 230;
        f.colorEdit().nameGreen[1] = 238;
        f.colorEdit().nameBlue[1] = 245;
        QTest::mouseDClick(page().nameBoxes[0], Qt::LeftButton);
        ChannelColourPage& colours = f.colourPage();
        QCOMPARE(colours.ScrollBar31->value(), 230);
        QCOMPARE(colours.ScrollBar32->value(), 238);
        QCOMPARE(colours.ScrollBar33->value(), 245);
        QCOMPARE(colours.LabelEditColor->text(), QStringLiteral("1"));
        colours.ScrollBar31->setValue(140);
        QCOMPARE(f.colorEdit().nameRed[1], 140);
        // Arrays of the colour edit go by channel, nameColour by strip from 0: channel 1 and strip
        // index 0 are the same box here.
        QCOMPARE(page().nameColour(0), QColor(140, 238, 245));
        colours.SpeedButton21->click();
        QCOMPARE(colours.LabelEditColor->text(), QStringLiteral("Нет выбора"));
        // With editing off, the bar still moves the sample shape, which shows green 150, while the
        // stored green keeps its 238.
        colours.ScrollBar32->setValue(150);
        QCOMPARE(f.colorEdit().nameGreen[1], 238);
        QCOMPARE(colours.ShapeCltrey->color(), QColor(140, 150, 245));
    }

    void goboAndSeparatorSettings() {
        TBaseForm& f = start();
        ChannelColourPage& colours = f.colourPage();
        // The first bar picks the channel, the second its picture number, so their order matters:
        // the number is written to the channel picked at that moment.
        colours.ScrollBar35->setValue(3);
        colours.ScrollBar36->setValue(200);
        QCOMPARE(colours.LabelEditColor->text(), QStringLiteral("Канал: 3 - N: 200"));
        QCOMPARE(f.colorEdit().goboHint[3], 200);
        colours.SpeedButton22->click();
        QCOMPARE(f.colorEdit().separatorRed[3], colours.ScrollBar31->value());
        QTRY_VERIFY_WITH_TIMEOUT(page().pictures[2]->pixmap().isNull(), 1000);  // 200: no picture
        QTRY_COMPARE_WITH_TIMEOUT(page().swatches[2]->color(), QColor(196, 196, 196), 1000);
    }

    void clearCommandsFillTheirArrays() {
        TBaseForm& f = start();
        // One answer for each of the three clear commands below.
        dialogs_.confirmAnswers = {true, true, true};
        f.clearing().itemColorClick();
        QCOMPARE(f.colorEdit().nameBlue[510], 255);
        // The fill ends at index 510; the last element keeps the 0 from the fixture's zero-filled
        // file.
        QCOMPARE(f.colorEdit().nameBlue[511], 0);
        f.clearing().itemGrafHintClick();
        QCOMPARE(f.colorEdit().goboHint[0], 255);
        f.options().colour->ScrollBarRed->setValue(10);
        f.clearing().itemColSplitClick();
        // Compared with the bar's own value and not with 10, so the check holds whatever range the
        // bar has.
        QCOMPARE(f.colorEdit().separatorRed[100], f.options().colour->ScrollBarRed->value());
    }

    void nameBlockCopyNumbersTheFixtures() {
        TBaseForm& f = start();
        for (int c = 1; c <= 10; ++c) orv::saveName(f.image(), static_cast<std::uint8_t>(c), "1 Ch");
        NameCopyGroup& g = f.nameCopy();
        // Three copies of the ten names on channels 1 to 10 fill channels 11 to 40, and the
        // leading number goes up by one per copy: 2, 3, 4.
        g.SpinEditRepeatName->setValue(3);
        g.SpeedButtonNameBlocCopy->click();
        QCOMPARE(QString::fromStdString(orv::loadName(f.image(), 11)), QStringLiteral("2 Ch"));
        QCOMPARE(QString::fromStdString(orv::loadName(f.image(), 21)), QStringLiteral("3 Ch"));
        QCOMPARE(QString::fromStdString(orv::loadName(f.image(), 40)), QStringLiteral("4 Ch"));
        // Separators mark the blocks: channel 11 opens the first copy and gets 250. Channels 12
        // and 22 are the second channels of neighbouring copies and differ, 170 against 200.
        QCOMPARE(f.colorEdit().separatorGreen[11], 250);
        QCOMPARE(f.colorEdit().separatorGreen[12], 170);
        QCOMPARE(f.colorEdit().separatorGreen[22], 200);
        // The fields move on to where the next copy would go: channel 41, number 5.
        QCOMPARE(g.SpinEditNameFrom->value(), 41);
        QCOMPARE(g.SpinEditFifsrtDigit->value(), 5);
    }

    void nameBlockCopyPastTheEndWarnsAndChangesNothing() {
        TBaseForm& f = start();
        NameCopyGroup& g = f.nameCopy();
        g.SpinEditNameFrom->setValue(250);
        orv::ImageBytes before{};
        // The whole image is kept and compared, so a copy that wrote a few names before giving up
        // would be caught.
        f.image().copyTo(before);
        g.SpeedButtonNameBlocCopy->click();
        QCOMPARE(dialogs_.errors, QStringList{QStringLiteral(" Копирование не выполнено: Максимальное число имен > 256 ! ")});
        orv::ImageBytes after{};
        f.image().copyTo(after);
        QVERIFY(before == after);
        QVERIFY(f.core().undoImage());
        QVERIFY(*f.core().undoImage() == before);  // the undo snapshot was taken all the same
    }

    void windowColourFollowsTheShowAndTheSwitch() {
        TBaseForm& f = start();
        ColorGroup& g = *f.options().colour;
        QCOMPARE(g.ScrollBarRed->value(), 190);
        QCOMPARE(g.ScrollBarGreen->value(), 197);
        QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(190, 197, 190));
        g.CheckBoxColorZamok->setChecked(false);
        QCOMPARE(f.image().get(orv::param::ColorOn), 0);
        QVERIFY(f.centralWidget()->palette().color(QPalette::Window) != QColor(190, 197, 190));
        // Switched off, the window drops the show's colour but the group keeps it as a sample, so
        // it can still be judged and changed.
        QCOMPARE(g.palette().color(QPalette::Window), QColor(190, 197, 190));
        g.ScrollBarBlue->setValue(20);
        QCOMPARE(f.image().get(orv::param::ColorBlue), 20);
        f.image().set(orv::param::ColorOn, 2);  // any non-zero value is on; the box stays
        f.ReturnPageControlAll();
        QVERIFY(!g.CheckBoxColorZamok->isChecked());
        // Blue is 20 from the bar moved while the colour was off; it reaches the window only now.
        QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(190, 197, 20));
    }

    void typePicturesAre142DistinctAndNoneBeyond() {
        QList<QImage> seen;
        for (int i = 0; i < GoboImageCount; ++i) {
            const QPixmap& pm = goboImage(i);
            QCOMPARE(pm.size(), QSize(16, 16));
            const QImage img = pm.toImage();
            // Compares against all pictures before it, so a repeat anywhere in the set fails and
            // names its index.
            for (const QImage& other : seen) QVERIFY2(img != other, qPrintable(QString::number(i)));
            seen << img;
            QVERIFY(!goboImageName(i).isEmpty());
        }
        QVERIFY(goboImage(142).isNull());
        // 255 is what the clear command writes as a picture number, so it has to mean no picture.
        QVERIFY(goboImage(255).isNull());
    }

    void crossfadeModeReachesTheTick() {
        TBaseForm& f = start();
        f.rates().rateModes[1]->setChecked(true);
        // The button's choice is read from the engine's shared controls, where the tick picks it
        // up; the button state alone would not prove that.
        QCOMPARE(f.engine().controls().crossfadeMode.load(), orv::CrossfadeMode::Automatic);
        f.rates().rateModes[2]->setChecked(true);
        QCOMPARE(f.engine().controls().crossfadeMode.load(), orv::CrossfadeMode::Off);
    }

    // Units and output mode are two groups: "DMX" is down at start, and "%"
    // never releases "M".
    void unitsAndOutputModeAreGroupsOfTheirOwn() {
        TBaseForm& f = fx_.start();
        FaderPage& p = f.faderPage();
        QVERIFY(p.SpeedButtonOutLevel255->isChecked());
        QVERIFY(p.SpeedButtonOnScena->isChecked());
        p.SpeedButtonMacrosOut->click();
        QVERIFY(p.SpeedButtonMacrosOut->isChecked());
        p.SpeedButtonOutLevel100->click();
        QVERIFY(p.SpeedButtonOutLevel100->isChecked());
        QVERIFY(!p.SpeedButtonOutLevel255->isChecked());
        QVERIFY(p.SpeedButtonMacrosOut->isChecked());
        QVERIFY(f.engine().controls().macroOut.load());
        // Back to the scene releases "M" but must leave the units at "%", the reverse of the check
        // above.
        p.SpeedButtonOnScena->click();
        QVERIFY(!p.SpeedButtonMacrosOut->isChecked());
        QVERIFY(p.SpeedButtonOutLevel100->isChecked());
    }
};

// Supplies main() with an application object and runs the private slots as tests, with init and
// cleanup around each. The moc include below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(FaderPageTest)
#include "FaderPageTest.moc"
