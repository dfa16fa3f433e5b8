/*
 * Drives the console's main window through its buttons, menu actions, scroll bars and direct
 * command calls, then checks what they leave in the show image, the patch table, the labels and
 * the output frames. A test calls start() to get the form, often writes levels straight into its
 * image, fires a control and reads the result back. The fixture is shared by the tests: its home
 * is set up before each one and its window closed after. Answers for the file dialogs have to be
 * queued before the command that opens the dialog. Scenes count from 0 in the image, but from 1 in
 * the texts shown to the user.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <functional>

#include "console/Base.h"
#include "console/CoderPage.h"
#include "console/CopyPage.h"
#include "console/ScenePlayGroup.h"
#include "console/SceneCommands.h"
#include "output/VirtualDriver.h"
#include "show/ShowFile.h"
#include "tests/app/PacketParser.h"
#include "tests/console/ConsoleFixture.h"

class SceneAndCoderTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    // Refers into fx_, so fx_ must stay declared above it: members are initialised in the order of
    // their declaration.
    ScriptedDialogs& dialogs_ = fx_.dialogs;

    // The driver is handed over to the fixture. Only the test that reads a capture passes one.
    TBaseForm& start(std::unique_ptr<orv::DmxDriver> driver = nullptr) { return fx_.start(std::move(driver)); }
    QString path(const QString& name) const { return fx_.inHome(name); }
    // Gives the frames of a capture file in the order the parser returns them. A file that cannot
    // be opened gives an empty list, not an error, so a caller must check the size before it takes
    // back().
    std::vector<orv::Frame> captured(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray raw = f.readAll();
        return orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end())).frames;
    }

private slots:
    // Runs before each test, ahead of start(), so a test can already write files under path()
    // before there is a window.
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    // With auto-add on, stepping one beyond the last scene makes a new last scene holding the
    // levels of the old one: scene 4 has 66 in channel 9, a step to 5 makes scene 5 the last, and
    // it has 66 there too.
    void autoAddCopiesTheLastScene() {
        TBaseForm& f = start();
        f.image().set(orv::param::LastScene, 4);
        f.image().set(orv::param::CurrentScene, 4);
        f.image().DataWrite(4, 9, 66);
        // The image was changed behind the controls' back, so they are refreshed before use. A
        // scroll bar clamps to its maximum, and one still set for a shorter show would not reach
        // 5.
        f.ReturnPageControlAll();
        f.menu().AvtoDobScenaItem->trigger();
        QVERIFY(f.findChild<QToolButton*>(QStringLiteral("SpeedButtonAVTOPLUS"))->isChecked());
        f.scenePlay().ScrollBarStep->setValue(5);
        QCOMPARE(f.image().lastScene(), 5);
        QCOMPARE(f.image().currentScene(), 5);
        QCOMPARE(f.image().DataRead(5, 9), 66);
        // Scene 5 is shown as 6. The bar's maximum is also 6, but for another reason: it again
        // allows one step beyond the last scene, now 5.
        QCOMPARE(f.scenePlay().LabelCoda->text(), QStringLiteral("6"));
        QCOMPARE(f.scenePlay().ScrollBarStep->maximum(), 6);
    }

    // Without auto-add the current scene may be 2 while the last stays 1, so code that reads the
    // current scene cannot assume it lies within the show.
    void withoutAutoAddTheControlStandsOneBeyondTheShow() {
        TBaseForm& f = start();
        f.scenePlay().ScrollBarStep->setValue(2);
        QCOMPARE(f.image().currentScene(), 2);
        QCOMPARE(f.image().lastScene(), 1);
    }

    void scenePresetSetsTheSceneControl() {
        TBaseForm& f = start();
        f.scenePlay().ScrollBarScenHand->setValue(1);
        f.scenePlay().SpeedButtonScenHand->click();
        QCOMPARE(f.image().currentScene(), 1);
        // Moving the preset bar is enough to change its label, without the button. The bar holds 7
        // and the label says 8.
        f.scenePlay().ScrollBarScenHand->setValue(7);
        QCOMPARE(f.scenePlay().LabelScenHand->text(), QStringLiteral("Уст 8"));
    }

    // Runs with the page's default block. Channel c starts at 2c, so each level tells which
    // channel it came from: channel 11 ends with 2, channel 20 with 20.
    void currentSceneBlockCopy() {
        TBaseForm& f = start();
        for (int c = 1; c <= 30; ++c) f.image().DataWrite(0, static_cast<std::uint8_t>(c), c * 2);
        CopyPage* copy = f.findChild<CopyPage*>(QStringLiteral("TabSheetCopy"));
        QVERIFY(copy);
        copy->SpeedButtonLevelBlocCopy->click();
        for (int c = 11; c <= 20; ++c) QCOMPARE(int(f.image().DataRead(0, static_cast<std::uint8_t>(c))), (c - 10) * 2);
        // The copy takes one channel more than the block and goes upwards in place. Channel 11
        // already holds channel 1's 2 when its turn comes, so 21 gets 2. Copied from the old
        // levels it would get 22, and left alone it would keep 42.
        QCOMPARE(int(f.image().DataRead(0, 21)), 2);  // channel 1's level
        QVERIFY(f.scenes().undoEnabled());
    }

    void sceneBlockCopyWithItsDefaultsWorksInScenes12To21() {
        TBaseForm& f = start();
        // A different level in each scene shows up a copy taken from the wrong scene. The highest
        // is 129, which fits a byte.
        for (int s = 0; s < 30; ++s) f.image().DataWrite(static_cast<std::uint8_t>(s), 1, 100 + s);
        CopyPage* copy = f.findChild<CopyPage*>(QStringLiteral("TabSheetCopy"));
        copy->SpeedButtonScenaBlocCopy->click();
        for (int s = 12; s <= 21; ++s) QCOMPARE(int(f.image().DataRead(static_cast<std::uint8_t>(s), 11)), 100 + s);
        // Scenes 11 and 22 lie just outside the range and must stay empty in the target channel.
        QCOMPARE(int(f.image().DataRead(11, 11)), 0);
        QCOMPARE(int(f.image().DataRead(22, 11)), 0);
    }

    // The undo snapshot is taken before the range is checked, so undo is enabled although both
    // copies were refused. The two refusals have different texts, one about channels and one about
    // scenes.
    void blockCopyRefusalsWarnAfterTheSnapshot() {
        TBaseForm& f = start();
        CopyPage* copy = f.findChild<CopyPage*>(QStringLiteral("TabSheetCopy"));
        copy->level.target->setValue(250);
        copy->SpeedButtonLevelBlocCopy->click();
        QCOMPARE(dialogs_.errors.last(), QStringLiteral(" Копирование не выполнено:Максимальное число каналов > 256 ! "));
        copy->sceneRange.last->setValue(250);
        copy->SpeedButtonScenaBlocCopy->click();
        QCOMPARE(dialogs_.errors.last(), QStringLiteral(" Копирование не выполнено:Максимальное число сцен > 256 ! "));
        QVERIFY(f.scenes().undoEnabled());
    }

    // New-scene-and-paste works in two steps: it inserts a copy of the current scene, then pastes
    // the buffer over it. The snapshot falls between the two, so undo takes back the paste alone.
    void undoAfterNewSceneAndPasteKeepsTheInsertedCopy() {
        TBaseForm& f = start();
        f.image().DataWrite(0, 1, 10);
        f.image().DataWrite(1, 1, 20);
        f.image().set(orv::param::CurrentScene, 1);
        f.ReturnPageControlAll();
        f.scenes().CopyToBufferItemClick();  // buffer: scene 1 (20)
        QCOMPARE(f.scenePlay().ButtonScenaPaste->toolTip(), QStringLiteral("Заменить текущую сцену Сценой 2 из буфера"));
        QVERIFY(f.scenePlay().SpeedButtonNewScenaPaste->isEnabled());
        QVERIFY(f.menu().PasteFromBufferItem->isEnabled());
        // The insertion goes after scene 0, so the new scene takes index 1, where the copied scene
        // stood. Getting 20 there shows that the buffer keeps levels, not a scene number.
        f.image().set(orv::param::CurrentScene, 0);
        f.ReturnPageControlAll();
        f.scenePlay().SpeedButtonNewScenaPaste->click();
        QCOMPARE(f.image().currentScene(), 1);
        QCOMPARE(f.image().lastScene(), 2);
        QCOMPARE(int(f.image().DataRead(1, 1)), 20);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonUndo5"))->click();
        QCOMPARE(f.image().lastScene(), 2);            // the insertion stays
        QCOMPARE(int(f.image().DataRead(1, 1)), 10);  // as a copy of scene 0
        // There is one level of undo: using it up disables it.
        QVERIFY(!f.scenes().undoEnabled());
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral(" данные возвращены "));
    }

    void undoRightAfterOpeningIsImpossible() {
        const QString show = path(QStringLiteral("SHOW/a.orv"));
        orv::ShowImage image;
        image.set(orv::param::LastScene, 3);
        QVERIFY(orv::writeShowFile(show.toStdString(), image).ok());
        TBaseForm& f = start();
        // Takes a snapshot first. Without one the undo buttons could be disabled anyway, and the
        // check after opening would prove nothing.
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonMem1"))->click();
        QVERIFY(f.scenes().undoEnabled());
        for (const char* name : {"SpeedButtonUndo1", "SpeedButtonUndo3", "SpeedButtonUndo4", "SpeedButtonUndo5"})
            QVERIFY2(f.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled(), name);
        dialogs_.openAnswers = {show};
        f.files().OpenItemClick();
        for (const char* name : {"SpeedButtonUndo1", "SpeedButtonUndo3", "SpeedButtonUndo4", "SpeedButtonUndo5"})
            QVERIFY2(!f.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled(), name);
    }

    // Calls the commands directly, past any disabled button. Level 50 rules out a clear, and a
    // last scene still at 1 rules out an insertion or a deletion.
    void sceneCommandsAreRefusedWhilePlaying() {
        TBaseForm& f = start();
        f.image().DataWrite(0, 1, 50);
        f.scenePlay().ModePlay();
        f.scenes().ClearScenaItemClick();
        f.scenes().InsertScenaItemClick();
        f.scenes().DeleteScenaItemClick();
        QCOMPARE(int(f.image().DataRead(0, 1)), 50);
        QCOMPARE(f.image().lastScene(), 1);
        QVERIFY(!f.scenes().undoEnabled());  // not even a snapshot
        // Copying to the buffer changes no level but is refused as well: the buffer stays empty,
        // so paste stays disabled.
        f.scenes().CopyToBufferItemClick();
        QVERIFY(!f.scenePlay().ButtonScenaPaste->isEnabled());
    }

    // While a show plays, no scene command may change the image, whichever
    // menu item, tool button or scene-group button (or its shortcut) fires it.
    void everySceneCommandFromEveryPlaceIsRefusedWhilePlaying() {
        TBaseForm& f = start();
        // Three different levels make a copy, paste, clear, insertion or deletion visible in the
        // image. Scene 1 is made current so that copy-previous has a scene before it to take from.
        f.image().DataWrite(0, 1, 11);
        f.image().DataWrite(1, 1, 22);
        f.image().DataWrite(2, 1, 33);
        f.image().set(orv::param::LastScene, 2);
        // The buffer has to be filled before play starts, as copying is refused during play. With
        // it empty, the paste entries below would have nothing to paste and would pass for the
        // wrong reason.
        f.scenes().CopyToBufferItemClick();  // buffer: scene 0, paste enabled
        f.image().set(orv::param::CurrentScene, 1);
        f.ReturnPageControlAll();
        f.scenePlay().ModePlay();
        orv::ImageBytes before{};
        f.image().copyTo(before);

        // The action is looked up when fired, not when the table is built. The name is captured as
        // a pointer, which is fine for string literals.
        const auto action = [&f](const char* name) {
            return [&f, name] { f.findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
        };
        const auto button = [&f](const char* name) {
            return [&f, name] { f.findChild<QToolButton*>(QString::fromLatin1(name))->click(); };
        };
        SceneCommands& sc = f.scenes();
        // Each command is reached by several routes. A disabled button or action ignores click()
        // and trigger(), so only the direct calls at the end show that the command itself refuses.
        const std::vector<std::pair<const char*, std::function<void()>>> places = {
            {"menu CopyPredScena", action("CopyPredScena")},
            {"menu PasteFromBufferItem", action("PasteFromBufferItem")},
            {"menu NewPasteItem", action("NewPasteItem")},
            {"menu ClearScenaItem", action("ClearScenaItem")},
            {"menu DeleteScenaItem", action("DeleteScenaItem")},
            {"menu InsertScenaItem", action("InsertScenaItem")},
            {"tool SpeedButtonCOPYPREDSCEN", button("SpeedButtonCOPYPREDSCEN")},
            {"tool SpeedButtonCLEAR", button("SpeedButtonCLEAR")},
            {"tool SpeedButtonDELSCEN", button("SpeedButtonDELSCEN")},
            {"group SpeedButtonNewScena", button("SpeedButtonNewScena")},
            {"group SpeedButtonScenaDelete", button("SpeedButtonScenaDelete")},
            {"group ButtonScenaPaste", button("ButtonScenaPaste")},
            {"group SpeedButtonNewScenaPaste", button("SpeedButtonNewScenaPaste")},
            {"command CopyPredScena", [&sc] { sc.CopyPredScenaClick(); }},
            {"command PasteFromBuffer", [&sc] { sc.PasteFromBufferItemClick(); }},
            {"command NewScenaPaste", [&sc] { sc.SpeedButtonNewScenaPasteClick(); }},
            {"command ClearScena", [&sc] { sc.ClearScenaItemClick(); }},
            {"command DeleteScena", [&sc] { sc.DeleteScenaItemClick(); }},
            {"command InsertScena", [&sc] { sc.InsertScenaItemClick(); }},
        };
        for (const auto& [place, fire] : places) {
            fire();
            orv::ImageBytes after{};
            f.image().copyTo(after);
            QVERIFY2(after == before, place);
            QVERIFY2(!sc.undoEnabled(), place);
        }
        // Shortcuts go through the same actions.
        QCOMPARE(f.findChild<QAction*>(QStringLiteral("CopyPredScena"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

        // Stopped again, copy-previous from the tool bar does its work.
        f.scenePlay().ModeStop();
        // The counterpart to the refusals: the same button now replaces scene 1's 22 with scene
        // 0's 11, so it was play that held it back.
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonCOPYPREDSCEN"))->click();
        QCOMPARE(int(f.image().DataRead(1, 1)), 11);
    }

    // The two block copies over all scenes: every scene 0..255 is copied, and
    // each refuses at its own boundary (>= 256 and > 256).
    void allScenesBlockCopiesRewriteEverySceneAndRefuseAtTheirBoundaries() {
        TBaseForm& f = start();
        CopyPage* copy = f.findChild<CopyPage*>(QStringLiteral("TabSheetCopy"));
        struct Case {
            QToolButton* button;
            int first, last, target;
            bool refused;
        };
        // The sum in the remarks is target + last - first. For 1..2 onto 255 it is 256: the first
        // copy refuses that, the second accepts it and refuses only from 257.
        const std::vector<Case> cases = {
            {copy->SpeedButtonLevelJobScens, 1, 2, 50, false},
            {copy->SpeedButtonLevelJobScens, 1, 2, 254, false},  // 255
            {copy->SpeedButtonLevelJobScens, 1, 2, 255, true},   // 256
            {copy->SpeedButtonLevelJobScens, 5, 10, 251, true},  // 256
            {copy->SpeedButtonScenAllCopy, 1, 2, 50, false},
            {copy->SpeedButtonScenAllCopy, 1, 2, 255, false},    // 256
            {copy->SpeedButtonScenAllCopy, 5, 10, 251, false},   // 256
            {copy->SpeedButtonScenAllCopy, 5, 11, 251, true},    // 257
        };
        for (const Case& c : cases) {
            const QByteArray label = QStringLiteral("%1 %2..%3 -> %4")
                                         .arg(c.button->objectName()).arg(c.first).arg(c.last).arg(c.target).toUtf8();
            // Each case starts from freshly written scenes. Eight channels cover the longest
            // block, 5..11, with the one channel more that is copied. Levels run from 1 to 207, so
            // they fit a byte and never look like an empty channel.
            for (int s = 0; s < 256; ++s) {
                orv::writeScene(f.image(), static_cast<std::uint8_t>(s), orv::SceneRow{});
                for (int k = 0; k < 8; ++k)
                    f.image().DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(c.first + k), s % 200 + k + 1);
            }
            orv::ImageBytes before{};
            f.image().copyTo(before);
            // Errors pile up over the cases, so they are cleared to let the count below stand for
            // this case alone.
            dialogs_.errors.clear();
            copy->allScenes.first->setValue(c.first);
            copy->allScenes.last->setValue(c.last);
            copy->allScenes.target->setValue(c.target);
            c.button->click();
            QVERIFY2(f.scenes().undoEnabled(), label.constData());
            if (c.refused) {
                QCOMPARE(dialogs_.errors.size(), 1);
                QCOMPARE(dialogs_.errors.last(), QStringLiteral(" Копирование не выполнено:Максимальное число каналов > 256 ! "));
                orv::ImageBytes after{};
                f.image().copyTo(after);
                QVERIFY2(after == before, label.constData());
                continue;
            }
            QVERIFY2(dialogs_.errors.isEmpty(), label.constData());
            // Samples both ends and the middle. For 1..2 onto 254 the copy has three channels, but
            // only 254 and 255 exist, so two are checked.
            for (int s : {0, 1, 128, 254, 255}) {
                const auto scene = static_cast<std::uint8_t>(s);
                // channels F..L+1 land on T..T+L-F+1, as far as the row reaches
                for (int k = 0; k <= c.last - c.first + 1 && c.target + k <= 255; ++k)
                    QVERIFY2(f.image().DataRead(scene, static_cast<std::uint8_t>(c.target + k)) == s % 200 + k + 1,
                             label.constData());
                // Channel 0 of the next scene is where an overrun would land. It was zeroed above
                // and no case writes to it, since the blocks start at 1 or higher. Scene 255 has
                // no next scene.
                if (s < 255 && c.target + (c.last - c.first + 1) > 255)  // nothing spills into the next scene
                    QVERIFY2(f.image().DataRead(static_cast<std::uint8_t>(s + 1), 0) == 0, label.constData());
            }
        }
    }

    // Each step builds on the one before: the insertion makes scene 1 current with scene 0's
    // level, clear empties it, copy-previous fills it again, and delete brings the last scene back
    // to 1.
    void menuAndToolButtonsReachTheCommands() {
        TBaseForm& f = start();
        f.image().DataWrite(0, 3, 30);
        f.findChild<QAction*>(QStringLiteral("InsertScenaItem"))->trigger();
        QCOMPARE(f.image().currentScene(), 1);
        QCOMPARE(int(f.image().DataRead(1, 3)), 30);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonCLEAR"))->click();
        QCOMPARE(int(f.image().DataRead(1, 3)), 0);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonCOPYPREDSCEN"))->click();
        QCOMPARE(int(f.image().DataRead(1, 3)), 30);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonDELSCEN"))->click();
        QCOMPARE(f.image().lastScene(), 1);
    }

    // The page shows 30 outputs at a time, and row k stands for output position + k + 1. At 225
    // the rows run from 226 to 255, so a higher position would go past the last output.
    void coderWindowAt225ShowsTheLastOutputs() {
        TBaseForm& f = start();
        CoderPage& coder = f.coder();
        coder.ScrollBarCoderPos->setValue(300);  // clamps
        QCOMPARE(coder.ScrollBarCoderPos->value(), 225);
        QCOMPARE(coder.labels[0]->text(), QStringLiteral("Канал 226 выводится в канал 226"));
        QCOMPARE(coder.labels[29]->text(), QStringLiteral("Канал 255 выводится в канал 255"));
        coder.sources[29]->setValue(3);
        QCOMPARE(f.engine().patch().entry(255), 3);
        QCOMPARE(coder.labels[29]->text(), QStringLiteral("Канал 3 выводится в канал 255"));
        // The step buttons set the page step of the source controls; row 7 is checked as a sample.
        coder.stepButtons[0]->click();
        QCOMPARE(coder.sources[7]->pageStep(), 3);
        coder.SpeedButtonResetCoder->click();
        QCOMPARE(f.engine().patch().entry(255), 255);
    }

    void patchedChannelsGoOutAsRouted() {
        const QString capture = path(QStringLiteral("patch.dmx"));
        TBaseForm& f = start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        // The poll is called by hand, and the wait below lets the device open before levels are
        // set.
        f.TimerPollingTimer();
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        f.image().DataWrite(0, 1, 111);
        f.image().DataWrite(0, 5, 55);
        f.image().DataWrite(0, 9, 99);
        f.coder().sources[4]->setValue(1);  // entry 5 = 1

        // A file with entry 9 naming channel 300.
        const QString ovp = path(QStringLiteral("SHOW/far.ovp"));
        {
            // The file holds 256 two-byte entries, low byte first, with entry j at byte 2j. For
            // entry 9, 300 is stored as 0x2C 0x01. Entry 0 stays zero. Entry 5 is written as 1
            // again because loading replaces the routing set by hand.
            std::string bytes(512, '\0');
            for (int j = 1; j <= 255; ++j) {
                const int v = j == 9 ? 300 : (j == 5 ? 1 : j);
                bytes[static_cast<std::size_t>(2 * j)] = static_cast<char>(v & 0xFF);
                bytes[static_cast<std::size_t>(2 * j + 1)] = static_cast<char>(v >> 8);
            }
            std::ofstream(ovp.toStdString(), std::ios::binary) << bytes;
        }
        dialogs_.openAnswers = {ovp};
        f.coder().SpeedButtonOpenCoderTab->click();
        QCOMPARE(f.engine().patch().entry(9), 300);  // refreshing the page keeps the file's value
        // Keeps the event loop running so that frames with the loaded table go out. The window is
        // closed before the capture is read.
        QTest::qWait(300);
        f.close();
        const auto frames = captured(capture);
        QVERIFY(frames.size() > 3);
        const orv::Frame& last = frames.back();
        // Output 5 carries channel 1's 111 instead of its own 55. Output 9 names a channel that
        // does not exist and sends 0, not channel 9's 99.
        QCOMPARE(int(last[1]), 111);
        QCOMPARE(int(last[5]), 111);
        QCOMPARE(int(last[9]), 0);
    }

    void patchTableSavesAndLoadsThroughTheDialogs() {
        TBaseForm& f = start();
        const QString ovp = path(QStringLiteral("SHOW/t.ovp"));
        f.coder().sources[2]->setValue(77);  // entry 3
        dialogs_.saveAnswers = {ovp};
        f.coder().SpeedButtonSaveCoderTab->click();
        QCOMPARE(dialogs_.saveAsked[0].filter, QStringLiteral("Файлы перекодировки Orvantis  (*.ovp)|*.ovp"));
        QFile file(ovp);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 512);
        QCOMPARE(bytes[0], '\0');
        QCOMPARE(bytes[1], '\0');
        // Puts entry 3 back to 3, so the 77 found after loading can only have come from the file.
        f.coder().SpeedButtonResetCoder->click();
        dialogs_.openAnswers = {ovp};
        f.coder().SpeedButtonOpenCoderTab->click();
        QCOMPARE(f.engine().patch().entry(3), 77);
        QCOMPARE(f.coder().sources[2]->value(), 77);
    }

    void shortPatchFileIsRefusedAndTheTableStays() {
        TBaseForm& f = start();
        const QString ovp = path(QStringLiteral("SHOW/short.ovp"));
        // Read as entries, these bytes would give 514 each, so a partly loaded file would show in
        // entries 1 and 2.
        std::ofstream(ovp.toStdString(), std::ios::binary) << std::string(100, '\x02');
        f.coder().sources[0]->setValue(44);
        dialogs_.openAnswers = {ovp};
        f.coder().SpeedButtonOpenCoderTab->click();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY(dialogs_.errors[0].contains(QStringLiteral("короче 512 байт")));
        // 44 was set by hand, so finding it shows that the table was neither loaded nor reset.
        // Entry 2 still has its default.
        QCOMPARE(f.engine().patch().entry(1), 44);
        QCOMPARE(f.engine().patch().entry(2), 2);
    }
};

QTEST_MAIN(SceneAndCoderTest)
#include "SceneAndCoderTest.moc"
