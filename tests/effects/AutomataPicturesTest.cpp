/*
 * Checks the automata page, the static pictures and the picture editor inside the full program,
 * from a control or file byte through the show image to the engine's output frame. Beats are
 * mostly fired by calling the page's timer slot with the timers stopped, so the step number is
 * known at each check. The picture editor works on scene 0 of the same image the show uses; its
 * tests therefore look at the image while editing and after closing, and at what is saved to disk
 * meanwhile. Output values are waited for, as frames arrive some time after the change.
 */
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "effects/AutomataPage.h"
#include "effects/PicturesPage.h"
#include "effects/Static.h"
#include "show/ShowFile.h"
#include "tests/console/ConsoleFixture.h"

class AutomataPicturesTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

    // The page starts with running timers, and a real beat during a wait would move the step that
    // a test counts on.
    TBaseForm& start() {
        TBaseForm& f = fx_.start();
        // Beats are driven by hand here.
        for (auto& c : f.automata().automata) c.timer->stop();
        return f;
    }
    static int out(TBaseForm& f, int slot) { return f.engine().outputFrame().get(static_cast<std::size_t>(slot)); }
    // Bright and dark as stored levels (the bars stand upside down).
    static void setLevels(AutomataPage::Controls& c, int bright, int dark) {
        c.bright->setValue(255 - bright);
        c.dark->setValue(255 - dark);
    }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void tempoSetsTheBeatAndItsLabel() {
        // The plain fixture start is used here because this test needs the timers running.
        TBaseForm& f = fx_.start();
        auto& a = f.automata().automata[0];
        QCOMPARE(a.timer->interval(), 1000);
        QVERIFY(a.timer->isActive());
        QCOMPARE(a.tempoLabel->text(), QStringLiteral("Скорость переключения"));
        QCOMPARE(a.stepLabel->text(), QStringLiteral("Step = 1"));
        // The interval in milliseconds is the tempo squared, and the label is 60000 divided by it:
        // 5 gives 25 ms and 2400 a minute, 50 gives 2500 ms and 24.
        a.tempo->setValue(5);
        QCOMPARE(int(f.image().get(orv::param::Avtomat1Temp)), 5);
        QCOMPARE(a.timer->interval(), 25);
        QCOMPARE(a.tempoLabel->text(), QStringLiteral("2400 Flash/мин "));
        a.tempo->setValue(50);
        QCOMPARE(a.timer->interval(), 2500);
        QCOMPARE(a.tempoLabel->text(), QStringLiteral("24 Flash/мин "));
        // The page's refresh on a beat must not push a slow beat away.
        QTest::qWait(30);
        // About 2470 ms are left after the wait. A refresh that restarted the timer would bring it
        // back to 2500, above the value noted here.
        const int before = a.timer->remainingTime();
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(4);
        f.ReturnPageControlAll();
        QVERIFY(a.timer->remainingTime() <= before);
    }

    void firstChannel250DrivesTheLastFourChannels() {
        TBaseForm& f = start();
        auto& a = f.automata().automata[0];
        // The bar counts from 0, so 250 means first channel 251, and the four channels end at 254.
        a.channel->setValue(250);
        QCOMPARE(a.channelsLabel->text(), QStringLiteral(" Каналы 251  252  253  254"));
        setLevels(a, 200, 10);
        a.runAlone->setChecked(true);
        // The run starts at step index 0 and the beat moves it to 1 before sending, so the second
        // of the four channels is the bright one. The label counts from 1 and shows 2.
        f.automata().TimerTempAvtomatTimer(0);  // step 1: D B D D
        QCOMPARE(a.stepLabel->text(), QStringLiteral("Step = 2"));
        QTRY_COMPARE(out(f, 252), 200);
        QCOMPARE(out(f, 251), 10);
        QCOMPARE(out(f, 253), 10);
        QCOMPARE(out(f, 254), 10);
        QCOMPARE(out(f, 250), 0);
        QCOMPARE(out(f, 255), 0);
    }

    void bothOnOneChannelSendAutomatonTwo() {
        TBaseForm& f = start();
        auto& a1 = f.automata().automata[0];
        auto& a2 = f.automata().automata[1];
        // Bright equal to dark puts one level on all four channels whatever the step, so a
        // channel's value tells which automaton sent it.
        setLevels(a1, 100, 100);
        setLevels(a2, 222, 222);
        a2.channel->setValue(2);  // 3..6 against 1..4
        a1.runAlone->setChecked(true);
        a2.runAlone->setChecked(true);
        f.automata().TimerTempAvtomatTimer(0);
        f.automata().TimerTempAvtomatTimer(1);
        // Channels 3 and 4 are claimed by both. Automaton 2 wins there, while channels 1 and 2
        // keep the level of automaton 1.
        QTRY_COMPARE(out(f, 3), 222);
        QCOMPARE(out(f, 1), 100);
        QCOMPARE(out(f, 2), 100);
        QCOMPARE(out(f, 4), 222);
        QCOMPARE(out(f, 6), 222);
    }

    void withTheShowStoppedNothingStepsButTheLampBlinks() {
        TBaseForm& f = start();
        auto& a = f.automata().automata[0];
        f.image().DataWrite(0, 1, 40);
        setLevels(a, 250, 250);
        a.withShow->setChecked(true);
        const bool lamp = f.automata().indicatorLit(0);
        f.automata().TimerTempAvtomatTimer(0);
        QCOMPARE(f.automata().indicatorLit(0), !lamp);
        QCOMPARE(a.stepLabel->text(), QStringLiteral("Step = 1"));
        QCOMPARE(int(f.automata().run(0).step), 0);
        // The output is expected not to change, so it gets a fixed wait; a check at once would
        // pass before a wrong frame could appear.
        QTest::qWait(150);
        QCOMPARE(out(f, 1), 40);
        f.scenePlay().ModePlay();
        f.automata().TimerTempAvtomatTimer(0);
        QCOMPARE(a.stepLabel->text(), QStringLiteral("Step = 2"));
        QTRY_COMPARE(out(f, 1), 250);
    }

    void stoppingReturnsTheChannelsToTheSceneOnTheNextBeat() {
        TBaseForm& f = start();
        auto& a = f.automata().automata[0];
        f.image().DataWrite(0, 2, 33);
        setLevels(a, 180, 180);
        a.runAlone->setChecked(true);
        f.automata().TimerTempAvtomatTimer(0);
        QTRY_COMPARE(out(f, 2), 180);
        // Unchecking does not release the channels by itself. The beat that follows finds the
        // automaton off and lets go of them, so the scene's level 33 returns.
        a.runAlone->setChecked(false);
        QTest::qWait(120);
        QCOMPARE(out(f, 2), 180);  // held until the automaton's next beat
        f.automata().TimerTempAvtomatTimer(0);
        QTRY_COMPARE(out(f, 2), 33);
        // Blackout stops a running automaton on its next beat as well.
        a.runAlone->setChecked(true);
        f.automata().TimerTempAvtomatTimer(0);
        // The first beat made step 1, the releasing beat left it there, and this one made it 2.
        // Under blackout the next beat leaves 2 as it is.
        QCOMPARE(f.automata().run(0).step, 2);
        f.levels().CheckBoxBlackOut->setChecked(true);
        f.automata().TimerTempAvtomatTimer(0);
        QCOMPARE(f.automata().run(0).step, 2);
    }

    // A foreign show's automata bytes 145..154 restore the page, clamped.
    void restoreSetsEveryControlAndWritesClampedValuesBack() {
        QByteArray raw(81920, '\0');
        raw[132] = 1;
        // Each automaton takes five bytes in the order tempo, first channel, program, bright,
        // dark: 145..149 for the first and 150..154 for the second.
        raw[145] = 0;    // tempo 1: 0, clamped to 5
        raw[146] = char(253);  // first channel 1: clamped to 250
        raw[147] = 4;
        raw[148] = 55;   // bright 1
        raw[149] = 5;    // dark 1
        raw[150] = 12;
        raw[151] = 7;
        raw[152] = 3;
        raw[153] = 0;
        raw[154] = char(255);
        const QString path = fx_.inShowDir(QStringLiteral("auto.orv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(raw);
        file.close();
        TBaseForm& f = start();
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(4);
        f.files().openShow(path);
        auto& a1 = f.automata().automata[0];
        auto& a2 = f.automata().automata[1];
        QCOMPARE(a1.tempo->value(), 5);
        // The limits are applied to the control and to the image, so the loaded bytes 0 and 253
        // now read 5 and 250.
        QCOMPARE(int(f.image().get(145)), 5);
        QCOMPARE(a1.channel->value(), 250);
        QCOMPARE(int(f.image().get(146)), 250);
        QCOMPARE(a1.channelsLabel->text(), QStringLiteral(" Каналы 251  252  253  254"));
        QVERIFY(a1.programs[3]->isChecked());
        // Stored 55 puts the bar at 255 - 55 = 200, and the second automaton's stored 0 puts its
        // bar at the far end, 255.
        QCOMPARE(a1.bright->value(), 200);
        QCOMPARE(a1.dark->value(), 250);
        QCOMPARE(a2.tempo->value(), 12);
        QCOMPARE(a2.timer->interval(), 144);
        QCOMPARE(a2.channel->value(), 7);
        QVERIFY(a2.programs[2]->isChecked());
        QCOMPARE(a2.bright->value(), 255);
        QCOMPARE(a2.dark->value(), 0);
        QVERIFY(a2.nameLabel->text().startsWith(QStringLiteral(" Начиная от - ")));
    }

    void picturesLayTheirLevelsAndMacroOutShowsOnlyM() {
        TBaseForm& f = start();
        auto& image = f.image();
        image.DataWrite(0, 20, 90);
        // Only flag 1 makes a channel a member, so channel 11 with flag 2 must stay dark although
        // a level is stored for it. Channel 10 belongs to both checked pictures, with 50 and 200.
        image.set(orv::pictureFlagByte(0, 10), 1);
        image.set(orv::pictureLevelByte(0, 10), 50);
        image.set(orv::pictureFlagByte(1, 10), 1);
        image.set(orv::pictureLevelByte(1, 10), 200);
        image.set(orv::pictureFlagByte(1, 11), 2);  // not a member
        image.set(orv::pictureLevelByte(1, 11), 99);
        image.set(orv::pictureFlagByte(15, 30), 1);
        image.set(orv::pictureLevelByte(15, 30), 130);
        PicturesPage& p = f.pictures();
        QCOMPARE(p.pictures[0]->objectName(), QStringLiteral("CheckBoxChs1"));
        QCOMPARE(p.pictures[8]->text(), QStringLiteral("=="));
        QCOMPARE(p.pictures[8]->toolTip(), QStringLiteral("Запрограммированая статическая картинка - Горячая кнопка =прбел= "));
        QCOMPARE(p.pictures[9]->toolTip(), QStringLiteral("Запрограммированая статическая картинка - Горячая кнопка =Z= "));
        QVERIFY(p.pictures[5]->toolTip().isEmpty());
        p.pictures[0]->setChecked(true);
        p.pictures[1]->setChecked(true);
        QTRY_COMPARE(out(f, 10), 200);
        QCOMPARE(out(f, 11), 0);
        QCOMPARE(out(f, 20), 90);
        f.faderPage().SpeedButtonMacrosOut->click();
        // The button brings in picture index 15 without its box being checked, and takes away both
        // the checked pictures and the scene.
        QTRY_COMPARE(out(f, 30), 130);
        QCOMPARE(out(f, 10), 0);
        QCOMPARE(out(f, 20), 0);
    }

    void openingAndClosingTheEditorChangesNothingButTheCrossfade() {
        TBaseForm& f = start();
        auto& image = f.image();
        image.set(orv::param::LastScene, 5);
        image.DataWrite(0, 1, 11);
        image.set(orv::rateByte(1), 9);
        image.set(orv::param::CurrentScene, 3);
        image.set(orv::selectByte(2), 1);
        f.ReturnPageControlAll();
        f.faderPage().CheckBoxFromMemory();
        f.scenePlay().ModePlay();
        orv::ImageBytes before{};
        // The copy is taken after playing has begun and before the editor opens, so equality at
        // the end covers the current scene 3, scene 0, the selection and the rates together.
        image.copyTo(before);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonRECORD"))->click();
        TStaticForm& e = f.staticForm();
        QVERIFY(e.isVisible());
        QVERIFY(!f.scenePlay().playing());
        QVERIFY(!f.scenePlay().SpeedButtonPlay->isVisible());
        QCOMPARE(int(image.currentScene()), 0);
        QCOMPARE(int(image.DataRead(0, 1)), 0);
        QVERIFY(!f.faderPage().checkBoxes[1]->isChecked());
        QVERIFY(f.rates().rateModes[2]->isChecked());
        e.close();
        orv::ImageBytes after{};
        image.copyTo(after);
        QVERIFY(after == before);
        QVERIFY(f.faderPage().checkBoxes[1]->isChecked());
        QVERIFY(f.rates().rateModes[2]->isChecked());
        QVERIFY(!f.scenePlay().playing());
    }

    void aPictureIsRecordedFromTheFadersAndSelection() {
        TBaseForm& f = start();
        auto& image = f.image();
        image.set(orv::param::LastScene, 3);
        image.DataWrite(2, 5, 123);
        f.findChild<QAction*>(QStringLiteral("ChaserItem"))->trigger();
        TStaticForm& e = f.staticForm();
        e.ScrollBar1->setValue(1);  // already 1: no change, nothing copied
        // Bar value n copies image scene n + 1 into scene 0, so value 1 fetches scene 2, where 123
        // was put. The bar already stands at 1 and sends no change signal for it, hence the detour
        // over 2.
        e.ScrollBar1->setValue(2);  // scene 3
        QCOMPARE(e.Label1->text(), QStringLiteral("3"));
        e.ScrollBar1->setValue(1);  // scene 2
        QCOMPARE(int(image.DataRead(0, 5)), 123);
        f.faderPage().checkBoxes[4]->setChecked(true);  // channel 5
        e.writeButtons[2]->click();  // picture 3
        QVERIFY(!e.writeButtons[2]->isChecked());
        QCOMPARE(int(image.get(orv::pictureFlagByte(2, 5))), 1);
        QCOMPARE(int(image.get(orv::pictureLevelByte(2, 5))), 123);
        // This choice also empties the selection, so the box found checked after the read button
        // can only have come from the picture.
        e.ScrollBar1->setValue(255);
        QCOMPARE(e.Label1->text(), QStringLiteral("256"));
        QCOMPARE(int(image.DataRead(0, 5)), 123);  // scene 0 onto itself
        QVERIFY(!f.faderPage().checkBoxes[4]->isChecked());
        e.readButtons[2]->click();
        QVERIFY(f.faderPage().checkBoxes[4]->isChecked());
        e.close();
        f.pictures().pictures[2]->setChecked(true);
        QTRY_COMPARE(out(f, 5), 123);
    }

    void eraseAllAndUndoRestoreEverySixteenPictures() {
        TBaseForm& f = start();
        auto& image = f.image();
        // Every picture gets its own channel and level, for example picture index 3 has channel 4
        // at 13, so a picture restored in the wrong place would show.
        for (std::size_t k = 0; k < 16; ++k) {
            image.set(orv::pictureFlagByte(k, static_cast<std::uint8_t>(k + 1)), 1);
            image.set(orv::pictureLevelByte(k, static_cast<std::uint8_t>(k + 1)), static_cast<std::uint8_t>(10 + k));
        }
        f.staticForm().ChaserItemClick();
        TStaticForm& e = f.staticForm();
        QVERIFY(!e.SpeedButtonUndoSt->isEnabled());
        // The answer has to be in place before the click that asks the question. A refusal changes
        // nothing and leaves nothing to undo.
        fx_.dialogs.confirmAnswers = {false};
        e.SpeedButtonDelAll->click();
        QCOMPARE(int(image.get(orv::pictureFlagByte(3, 4))), 1);
        QVERIFY(!e.SpeedButtonUndoSt->isEnabled());
        fx_.dialogs.confirmAnswers = {true};
        e.SpeedButtonDelAll->click();
        QCOMPARE(fx_.dialogs.questions.last(), QStringLiteral("Удалить все Статические картинки?"));
        for (std::size_t k = 0; k < 16; ++k) QCOMPARE(int(image.get(orv::pictureFlagByte(k, static_cast<std::uint8_t>(k + 1)))), 0);
        QVERIFY(e.SpeedButtonUndoSt->isEnabled());
        // Undo works once: using it puts the pictures back and disables the button.
        e.SpeedButtonUndoSt->click();
        QVERIFY(!e.SpeedButtonUndoSt->isEnabled());
        for (std::size_t k = 0; k < 16; ++k) {
            QCOMPARE(int(image.get(orv::pictureFlagByte(k, static_cast<std::uint8_t>(k + 1)))), 1);
            QCOMPARE(int(image.get(orv::pictureLevelByte(k, static_cast<std::uint8_t>(k + 1)))), int(10 + k));
        }
    }

    // While the editor borrows scene 0, every write of the show keeps the
    // show's own scene 0, and a second opening keeps the saved context.
    void savesWithTheEditorOpenKeepTheRealSceneZero() {
        TBaseForm& f = start();
        auto& image = f.image();
        image.DataWrite(0, 1, 77);
        image.set(orv::param::CurrentScene, 0);
        image.set(orv::param::LastScene, 2);
        image.set(orv::param::CurrentScene, 2);
        f.staticForm().ChaserItemClick();
        image.DataWrite(0, 1, 5);  // the buffer
        // Borrowing scene 0 again here would store the buffer's 5 as the show's own level and lose
        // the 77.
        f.staticForm().ChaserItemClick();  // again: only to the front
        const QString show = fx_.inShowDir(QStringLiteral("edit.orv"));
        fx_.dialogs.saveAnswers = {show};
        // Both ways of writing, the named save and the timed one, run while the image itself holds
        // 5.
        f.files().SaveAsItemClick();
        f.files().TimerAvtoSaveTimer();
        for (const QString& file : {show, fx_.inShowDir(QStringLiteral("ShouTemp.orv"))}) {
            orv::ImageBytes bytes{};
            QVERIFY(orv::readShowFile(file.toStdString(), bytes).ok());
            QCOMPARE(int(bytes[orv::sceneByte(0, 1)]), 77);
            QCOMPARE(int(bytes[orv::param::CurrentScene]), 2);
        }
        QCOMPARE(int(image.DataRead(0, 1)), 5);  // still editing
        // Closing the program with the editor open gives the show back first.
        fx_.dialogs.saveAnswers = {show};
        f.close();
        orv::ImageBytes closed{};
        QVERIFY(orv::readShowFile(show.toStdString(), closed).ok());
        QCOMPARE(int(closed[orv::sceneByte(0, 1)]), 77);
        QCOMPARE(int(image.DataRead(0, 1)), 77);
    }

    // The picture editor opens where it covers none of the faders, levels or
    // selection boxes it edits through.
    void thePictureEditorCoversNothingItEdits() {
        TBaseForm& f = fx_.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.staticForm().ChaserItemClick();
        QVERIFY(QTest::qWaitForWindowExposed(&f.staticForm()));
        // The frame geometry includes the title bar and borders, which are known only once the
        // window is on the screen.
        const QRect editor = f.staticForm().frameGeometry();
        FaderPage& page = f.faderPage();
        for (int k = 0; k < 27; ++k) {
            const auto i = static_cast<std::size_t>(k);
            for (QWidget* w : {static_cast<QWidget*>(page.faders[i]), static_cast<QWidget*>(page.checkBoxes[i]),
                               static_cast<QWidget*>(page.outputLabels[i])}) {
                // A widget's position is relative to its parent, so each one is mapped to screen
                // coordinates before it is compared with the editor.
                const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
                QVERIFY2(!editor.intersects(at), qPrintable(w->objectName()));
            }
        }
        f.staticForm().close();
    }
};

QTEST_MAIN(AutomataPicturesTest)
#include "AutomataPicturesTest.moc"
