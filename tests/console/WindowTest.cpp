/*
 * Drives the console's main window through Qt Test and checks what a user would notice: widget
 * texts, the show image in memory, the files written to disk and the DMX frames sent out. A test
 * first puts its files and settings into the show folder, then calls start(), because the window
 * takes up the last show and the settings as it starts. Dialog answers are queued in the scripted
 * dialogs before the action that asks for them; with nothing queued, a file dialog counts as
 * cancelled and a question as No. Timer slots are often called directly, so a beat or an autosave
 * needs no waiting.
 */
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <set>

#include "console/AboutBox.h"
#include "console/Base.h"
#include "console/ColorShape.h"
#include "effects/ConveyorPanel.h"
#include "controls/Dialogs.h"
#include "console/ScenePlayGroup.h"
#include "output/VirtualDriver.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "tests/app/PacketParser.h"
#include "tests/console/ConsoleFixture.h"

namespace {

// A show file on disk with the given scene count and current scene.
void writeShow(const QString& path, int lastScene, int currentScene, std::uint8_t marker = 0) {
    // QVERIFY only leaves the function it stands in. If the write fails here, the test is marked
    // failed but its caller still runs on, so a later mismatch can be a consequence of this one.
    orv::ShowImage image;
    image.writeSignature();
    image.set(orv::param::LastScene, static_cast<std::uint8_t>(lastScene));
    image.set(orv::param::CurrentScene, static_cast<std::uint8_t>(currentScene));
    // Tempo 44 gives the same 1936 ms beat as a reset show.
    image.set(orv::param::Temp, 44);
    image.set(orv::param::ColorOn, 1);
    image.set(orv::param::ColorRed, 190);
    image.set(orv::param::ColorGreen, 197);
    image.set(orv::param::ColorBlue, 190);
    // The marker lands at scene 3, channel 3, where DataRead(3, 3) finds it again. It tells a show
    // really loaded from disk from one that merely has the right length.
    image.set(orv::sceneByte(3, 3), marker);
    QVERIFY(orv::writeShowFile(path.toStdString(), image).ok());
}

// A file that cannot be opened gives an empty array, so comparing the size before indexing turns a
// missing file into an ordinary failed comparison rather than an out-of-range read.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Qt Test treats the private slots as tests and runs them on one object, calling init() before and
// cleanup() after each. A slot ending in _data supplies the rows for the test of the same name.
// Helpers therefore belong in the plain private section, where they are not taken for tests.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // Must stay declared ahead of the two references below: members are initialised in declaration
    // order, and both bind to parts of this fixture.
    ConsoleFixture fx_;
    ScriptedDialogs& dialogs_ = fx_.dialogs;
    // Owns the window that start() returns by reference. After form_.reset() such a reference
    // dangles, so tests that destroy the window go on only through dialogs_, files on disk or a
    // new start().
    std::unique_ptr<TBaseForm>& form_ = fx_.form;

    QString inShowDir(const QString& name) const { return fx_.inShowDir(name); }
    // Without an argument the fixture receives a null driver; tests that examine the output pass a
    // VirtualDriver that records to a capture file.
    TBaseForm& start(std::unique_ptr<orv::DmxDriver> driver = nullptr) { return fx_.start(std::move(driver)); }
    // Call this before start(); the window would otherwise come up with the settings already in
    // the folder. An empty result from WriteIniFile means success.
    void writeSettings(const orv::Settings& s) {
        QVERIFY(orv::WriteIniFile(inShowDir(QStringLiteral("Orvy.ini")).toStdString(), s).empty());
    }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void windowHasItsShapeAndNamedParts() {
        TBaseForm& f = start();
        QCOMPARE(f.size(), QSize(898, 651));
        auto* input = f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"));
        QVERIFY(input);
        QStringList pages;
        for (int i = 0; i < input->count(); ++i) pages << input->tabText(i);
        QCOMPARE(pages, (QStringList{"Фэйдера", "График Канала", "Редактор луча", "Копирование", "Автоматы", "Опции",
                                     "DMX coder"}));
        QCOMPARE(f.findChild<QTabWidget*>(QStringLiteral("PageControlUst"))->currentIndex(), 2);  // "Стат. картины"
        QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("GroupBoxPlay"))->title(), QStringLiteral("Управление сценами"));
        QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("GroupBoxUtility"))->title(),
                 QStringLiteral(" Установки каналов и Клавиатуры  "));
        QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("GroupBoxKonveyr"))->title(),
                 QStringLiteral("Конвейр потоков Шоу "));
        for (int k = 1; k <= 20; ++k) QVERIFY(f.findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(k)));
        // Only the fixed part of each text is compared, since the figures depend on the disk of
        // the machine running the test.
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("LabelDiskFree"))->text().startsWith(QStringLiteral("Свободно на диске")));
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("LabelDiskSize"))->text().endsWith(QStringLiteral(" Mb")));
        // The window is never shown here, so isVisible() would be false for any child.
        // isVisibleTo() asks whether the box would appear if the window did.
        QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio1"))->isVisibleTo(&f));
    }

    // A page whose minimum size exceeds the window would push it larger once selected, so the size
    // is measured again after each switch.
    void everyPageFitsTheWindowSize() {
        TBaseForm& f = start();
        f.show();
        auto* input = f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"));
        for (int i = 0; i < input->count(); ++i) {
            input->setCurrentIndex(i);
            // Lets the pending layout and resize events run; without them the comparison could see
            // the size from before the switch.
            QApplication::processEvents();
            QCOMPARE(f.size(), QSize(898, 651));
        }
    }

    // With the key map off (with it on, a shortcut that latches a picture is
    // not shown: the key tests see to that).
    void menuItemsCarryTheirShortcuts() {
        TBaseForm& f = start();
        f.states().keyboard.set(false);
        const struct {
            const char* name;
            const char* text;
            QKeySequence key;
        } items[] = {
            {"NewItem", "Создать новое Шоу", QKeySequence(Qt::CTRL | Qt::Key_N)},
            {"OpenItem", "Открыть Шоу", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"SaveAsItem", "Сохранить Шоу как ...", QKeySequence(Qt::CTRL | Qt::Key_W)},
            {"SaveItem", "Сохранить Шоу", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"ExitItem", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"CopyPredScena", "Копировать предыдущую сцену", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"DeleteScenaItem", "Удалить Сцену из Шоу ", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
            {"InsertScenaItem", "Создать новую Сцену", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
            {"ClearNameChannelItem", "Очистить имена каналов", QKeySequence(Qt::CTRL | Qt::Key_I)},
            {"AreaItem", "Поле для ручного управления лучем сканера", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {"HelpItem", "Справка", QKeySequence(Qt::Key_F1)},
            {"ItemSound", "Опции окна зука", QKeySequence()},
        };
        for (const auto& item : items) {
            auto* a = f.findChild<QAction*>(QString::fromLatin1(item.name));
            // The message names the row, as a bare failure inside the loop would not tell which
            // entry is missing.
            QVERIFY2(a, item.name);
            QCOMPARE(a->text(), QString::fromUtf8(item.text));
            QCOMPARE(a->shortcut(), item.key);
        }
        QVERIFY(!f.findChild<QAction*>(QStringLiteral("NewPasteItem"))->isEnabled());
        QVERIFY(f.findChild<QAction*>(QStringLiteral("AvtoDobScenaItem"))->isCheckable());
    }

    // The missing file is reported only once the window is shown and the event loop runs, hence
    // the retrying comparison. The show in memory is then the reset one, with last scene 1 and
    // tempo 44.
    void settingsNamingADeletedShowOpensTheResetShow() {
        orv::Settings s;
        s.lastFile = inShowDir(QStringLiteral("gone.orv")).toStdString();
        writeSettings(s);
        TBaseForm& f = start();
        QVERIFY(dialogs_.errors.isEmpty());  // not before the window stands
        f.show();
        QTRY_COMPARE(dialogs_.errors, QStringList{QStringLiteral("Файл не существует !")});
        QCOMPARE(f.image().lastScene(), 1);
        QCOMPARE(f.image().get(orv::param::Temp), 44);
        QVERIFY(!f.files().fileNameKnown());  // the next save asks for a name, never overwrites silently
        f.files().SaveFile();
        QCOMPARE(dialogs_.saveAsked.size(), 1);
    }

    // A first start: no colour-edit file yet. No message; the default file
    // (with the demonstration rig) and the demonstration show are written,
    // and neither is opened.
    void anEmptyWorkingFolderStartsQuietly() {
        // The fixture's folder is made to look like a first start by taking away the colour-edit
        // file, which is what sets off writing the defaults.
        QFile::remove(inShowDir(QStringLiteral("orvaEdit.col")));
        TBaseForm& f = start();
        f.show();
        // Gives messages deferred until after show() time to arrive; checking at once would pass
        // even if one were about to appear.
        QTest::qWait(50);
        QVERIFY(dialogs_.errors.isEmpty());
        QVERIFY(dialogs_.questions.isEmpty());
        const QByteArray colours = readAll(inShowDir(QStringLiteral("orvaEdit.col")));
        QCOMPARE(colours.size(), 16384);
        QCOMPARE(int(f.fixtures().type(19)), 3);  // the rig stands in the 3D view
        QCOMPARE(readAll(inShowDir(QStringLiteral("Demo.orv"))).size(), 81920);
        QCOMPARE(f.image().lastScene(), 1);  // the demo is only offered
        QVERIFY(!f.scenePlay().playing());
    }

    // Unit_001 is the name the settings hold when no show was ever saved, so finding no such file
    // is normal and must not raise the error a deleted show does.
    void theNeverSavedUntitledShowIsNotReportedMissing() {
        orv::Settings s;
        s.lastFile = "Unit_001";
        writeSettings(s);
        TBaseForm& f = start();
        f.show();
        QTest::qWait(50);
        QVERIFY(dialogs_.errors.isEmpty());
        QVERIFY(!f.files().fileNameKnown());  // still untitled: a save asks for a name
    }

    void closingKeepsTheShowInTheSafetyCopyFirst() {
        TBaseForm& f = start();
        f.image().DataWrite(3, 7, 77);
        f.close();  // the save question is cancelled
        const QByteArray copy = readAll(inShowDir(QStringLiteral("ShouTemp.orv")));
        QCOMPARE(copy.size(), 81920);
        // Scenes start at byte 16384 and take 256 bytes each, indexed by channel: scene 3, channel
        // 7 is 16384 + 768 + 7 = 17159. With 256 scenes the area ends at 81920, the size of the
        // file.
        QCOMPARE(int(quint8(copy[16384 + 3 * 256 + 7])), 77);
    }

    // The program's start sets the close order; it runs once, after the
    // safety copy, with the output still running until its own step.
    void theCloseOrderSetByTheStartRunsOnceAfterTheSafetyCopy() {
        TBaseForm& f = start();
        f.startOutput();
        f.image().DataWrite(2, 5, 55);
        QStringList steps;
        // The lambda holds references to this test's locals, so it must not run again after the
        // test returns. The second close() below checks that it runs once only.
        f.setCloseOrder([&] {
            const QByteArray copy = readAll(inShowDir(QStringLiteral("ShouTemp.orv")));
            // The size is tested first so that a missing copy gives the text "no safety copy"
            // instead of an index beyond an empty array.
            steps << (copy.size() == 81920 && quint8(copy[16384 + 2 * 256 + 5]) == 55 ? "safety copy kept" : "no safety copy");
            steps << (f.engine().tickRunning() ? "tick running" : "tick stopped");
            f.releaseOutput();
            steps << (f.engine().tickRunning() ? "tick running" : "tick stopped");
        });
        f.close();
        f.close();
        QCOMPARE(steps, (QStringList{"safety copy kept", "tick running", "tick stopped"}));
    }

    void theDemoShowPlaysInTheVirtualInterface() {
        QFile::remove(inShowDir(QStringLiteral("orvaEdit.col")));
        const QString capture = fx_.inHome(QStringLiteral("demo.dmx"));
        TBaseForm& f = start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        f.TimerPollingTimer();
        // The device opens some time after the polling call, so the test waits for it; playing
        // earlier could lose the first frames from the capture.
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        f.files().openShow(inShowDir(QStringLiteral("Demo.orv")));
        QCOMPARE(f.image().lastScene(), 15);
        // Tempo 10 makes a beat of 100 ms, so the 1600 ms below cover about 16 beats, one round of
        // the demo's scenes 0 to 15.
        f.scenePlay().ScrollBarTemp->setValue(10);  // quicker, for the test
        f.scenePlay().ModePlay();
        QTest::qWait(1600);
        f.scenePlay().ModeStop();
        f.close();
        QFile file(capture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const auto frames = orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end())).frames;
        // A set keeps each combination of levels once, so its size counts different looks rather
        // than frames. Repeated frames within one beat add nothing.
        std::set<std::vector<int>> looks;  // PARs 1..8 as they went out
        for (const orv::Frame& fr : frames) {
            std::vector<int> pars;
            for (int c = 1; c <= 8; ++c) pars.push_back(fr[static_cast<std::size_t>(c)]);
            looks.insert(pars);
        }
        // Asking for 8 looks out of 16 scenes leaves room for scenes that look alike on these
        // channels and for beats arriving late.
        QVERIFY2(looks.size() >= 8, qPrintable(QString::number(looks.size())));
    }

    // A status message stands its two seconds: the once-a-second interface
    // status does not wipe it.
    void standardDialogsSpeakRussian() {
        // The lookups go through the QPlatformTheme context, from which Qt takes the captions of
        // its standard buttons, so no dialog has to be opened.
        QVERIFY(installRussianQtTexts());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Нет"));
    }

    // showInterfaceStatus() is called straight after the message, as the periodic status would do,
    // and must leave the text alone. The message must still give way by itself within the 3
    // seconds allowed.
    void aStatusMessageStandsItsTwoSeconds() {
        TBaseForm& f = start();
        f.OutStatus(QStringLiteral("Автосохранение файла x.orv"));
        f.showInterfaceStatus();
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Автосохранение файла x.orv"));
        QTRY_VERIFY_WITH_TIMEOUT(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text() != QStringLiteral("Автосохранение файла x.orv"), 3000);
    }

    // The stored scene is limited by the range the step bar still has from the show before. The
    // first file, with last scene 9, leaves a maximum of 10; the second asks for scene 40, gets
    // 10, and only afterwards does the maximum become 61.
    void openingClampsTheCurrentSceneToTheControl() {
        const QString nine = inShowDir(QStringLiteral("nine.orv"));
        const QString forty = inShowDir(QStringLiteral("forty.orv"));
        writeShow(nine, 9, 0);
        writeShow(forty, 60, 40);
        TBaseForm& f = start();
        // Answers are used in order, one for each OpenItemClick(), so the short show must come
        // first to leave the narrow range behind.
        dialogs_.openAnswers = {nine, forty};
        f.files().OpenItemClick();
        auto* step = f.findChild<QScrollBar*>(QStringLiteral("ScrollBarStep"));
        QCOMPARE(step->maximum(), 10);
        f.files().OpenItemClick();
        QCOMPARE(f.image().currentScene(), 10);
        QCOMPARE(step->value(), 10);
        QCOMPARE(step->maximum(), 61);
        // Scenes are stored from 0 but shown from 1: current scene 10 reads as 11, and last scene
        // 60 as 61.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelStep"))->text(), QStringLiteral("11"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelCoda"))->text(), QStringLiteral("61"));
    }

    // The step bar normally reaches one past the last scene, as 9 gives 10 and 60 gives 61. At 255
    // it must stop there, because the scene number is kept in one byte and 256 would wrap to 0.
    // The label is not limited this way and shows 256.
    void lastScene255KeepsTheControlAt255() {
        const QString full = inShowDir(QStringLiteral("full.orv"));
        writeShow(full, 255, 0);
        TBaseForm& f = start();
        dialogs_.openAnswers = {full};
        f.files().OpenItemClick();
        auto* step = f.findChild<QScrollBar*>(QStringLiteral("ScrollBarStep"));
        QCOMPARE(step->maximum(), 255);
        step->setValue(255);
        QCOMPARE(f.image().currentScene(), 255);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelCoda"))->text(), QStringLiteral("256"));
    }

    // A show with last scene 100 opens at zoom position 2, where factor 4 goes with 64 scenes in
    // view, a quarter of the 256 possible.
    void openingAGraphZoomFollowsTheShowLength() {
        const QString hundred = inShowDir(QStringLiteral("h.orv"));
        writeShow(hundred, 100, 0);
        TBaseForm& f = start();
        dialogs_.openAnswers = {hundred};
        f.files().OpenItemClick();
        QCOMPARE(f.graphZoom().position, 2);
        QCOMPARE(f.graphZoom().factor, 4);
        QCOMPARE(f.graphZoom().scenes, 64);
    }

    // The beat interval in milliseconds is the square of the tempo value: 44 gives 1936, 10 gives
    // 100 and 170 gives 28900. The label is 60000 divided by that interval with the fraction
    // dropped, so 60000 / 1936 = 30.99 reads as 30. A higher bar value thus means a slower show.
    void tempoBarSetsIntervalAndLabel() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        QCOMPARE(play.LabelTemp->text(), QStringLiteral("30  Сцен/мин "));
        QCOMPARE(play.TimerSeqveser->interval(), 1936);
        play.ScrollBarTemp->setValue(10);
        QCOMPARE(f.image().get(orv::param::Temp), 10);
        QCOMPARE(play.TimerSeqveser->interval(), 100);
        QCOMPARE(play.LabelTemp->text(), QStringLiteral("600  Сцен/мин "));
        play.ScrollBarTemp->setValue(170);
        QCOMPARE(play.TimerSeqveser->interval(), 28900);
        QCOMPARE(play.LabelTemp->text(), QStringLiteral("2  Сцен/мин "));
        play.ScrollBarTemp->setValue(400);  // the bar clamps first
        QCOMPARE(f.image().get(orv::param::Temp), 170);
    }

    // If a refresh restarted the beat timer, refreshes 30 ms apart would keep a 100 ms beat from
    // ever coming due and the show would stand still.
    void refreshesNeverPushTheNextBeatAway() {
        TBaseForm& f = start();
        // The long show keeps the scene number from wrapping during the test, so it can be read as
        // a count of beats.
        f.image().set(orv::param::LastScene, 255);
        f.scenePlay().ScrollBarTemp->setValue(10);  // a beat every 100 ms
        f.scenePlay().ModePlay();
        QTimer busy;  // an operator scrolling and clicking: a full refresh every 30 ms
        connect(&busy, &QTimer::timeout, &f, [&f] { f.ReturnPageControlAll(); });
        busy.start(30);
        QTest::qWait(1000);
        busy.stop();
        // One second holds about ten beats; asking for six allows for a slow machine yet still
        // fails if the timer is being pushed back.
        QVERIFY2(f.image().currentScene() >= 6, qPrintable(QString::number(f.image().currentScene())));
    }

    // The slot is called directly, so the beats do not depend on the running 1936 ms timer. A
    // fresh show has last scene 1, meaning two scenes: the first beat goes from 0 to 1 and the
    // second back to 0.
    void beatAdvancesAndComputesSteps() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        f.image().DataWrite(1, 7, 200);
        play.ModePlay();
        play.TimerSeqveserTimer();
        QCOMPARE(f.image().currentScene(), 1);
        // Both divisions drop the fraction: 1936 / 50 is 38 ticks in a beat, and 200 / 38 is a
        // step of 5 per tick.
        QCOMPARE(f.engine().steps().get(7), 5);  // 200 / (1936 / 50)
        // Channel 8 has the same level in both scenes, and its step is 1 rather than 0.
        QCOMPARE(f.engine().steps().get(8), 1);
        QCOMPARE(play.ScrollBarStep->value(), 1);
        play.TimerSeqveserTimer();
        QCOMPARE(f.image().currentScene(), 0);  // wraps after the last scene
    }

    // Commands that add, delete or edit scenes are locked while the show plays and come back on
    // stop. Paste is the exception: it also depends on something having been copied.
    void playAndStopSwitchTheSceneCommands() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        QVERIFY(play.SpeedButtonStop->isChecked());
        play.SpeedButtonPlay->click();
        QVERIFY(play.playing());
        QVERIFY(play.SpeedButtonPlay->isChecked());
        QVERIFY(!play.SpeedButtonNewScena->isEnabled());
        QVERIFY(!play.SpeedButtonScenaDelete->isEnabled());
        QVERIFY(!f.menu().EditItem->menuAction()->isEnabled());
        play.SpeedButtonStop->click();
        QVERIFY(!play.playing());
        QVERIFY(play.SpeedButtonNewScena->isEnabled());
        QVERIFY(play.SpeedButtonScenaCopy->isEnabled());
        QVERIFY(!play.ButtonScenaPaste->isEnabled());  // until something is copied
        QVERIFY(f.menu().EditItem->menuAction()->isEnabled());
    }

    void doubleClickPlaysFromTheTop() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        f.image().set(orv::param::LastScene, 9);
        // Starting from scene 7 shows that the double click goes back to the top, where plain play
        // would carry on from the current scene.
        f.image().set(orv::param::CurrentScene, 7);
        QTest::mouseDClick(play.SpeedButtonPlay, Qt::LeftButton);
        QVERIFY(play.playing());
        QCOMPARE(f.image().currentScene(), 0);
    }

    // The lamp is green on an ordinary beat, black with blackout on, and red with macro output on.
    // Blackout is still set when macroOut is added, so the last case also shows that red takes
    // precedence.
    void beatLampFlashesInItsColours() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        auto& controls = f.engine().controls();
        play.TimerSeqveserTimer();
        QCOMPARE(play.ShapeTempClikc->color(), QColor(0, 255, 0));
        // The flash ends by itself, the lamp going back to the palette's button colour, so the
        // test waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(play.ShapeTempClikc->color(), play.palette().color(QPalette::Button), 1000);
        controls.blackout.store(true);
        play.TimerSeqveserTimer();
        QCOMPARE(play.ShapeTempClikc->color(), QColor(0, 0, 0));
        controls.macroOut.store(true);
        play.TimerSeqveserTimer();
        QCOMPARE(play.ShapeTempClikc->color(), QColor(255, 0, 0));
        QCOMPARE(f.image().currentScene(), 0);  // stopped: the lamp flashes, the show stays
    }

    // With the audio box checked, a beat moves the show only if audioTrigger is set. The beat that
    // uses the trigger also clears it, so one trigger gives one scene.
    void audioGateHoldsTheShowUntilTriggered() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        play.CheckBoxAudio1->setChecked(true);
        play.ModePlay();
        play.TimerSeqveserTimer();
        QCOMPARE(f.image().currentScene(), 0);
        play.audioTrigger = true;
        play.TimerSeqveserTimer();
        QCOMPARE(f.image().currentScene(), 1);
        QVERIFY(!play.audioTrigger);
    }

    void showClockCountsTheCurrentState() {
        TBaseForm& f = start();
        auto& play = f.scenePlay();
        play.ModePlay();
        // Each call counts one second, so 65 calls read as 1 minute 5 seconds without waiting.
        for (int i = 0; i < 65; ++i) play.TimerShouClockTimer();
        QCOMPARE(play.LabelTimeShou->text(), QStringLiteral("Шоу   = 0ч 1м 5с "));
        QCOMPARE(play.LabelTimePause->text(), QStringLiteral("Время  Паузы  "));
        play.ModeStop();
        play.TimerShouClockTimer();
        QCOMPARE(play.LabelTimePause->text(), QStringLiteral("Паузa = 0ч 0м 1с "));
        // Stopping does not reset the play time; the two counters advance separately, depending on
        // whether the show plays.
        QCOMPARE(play.LabelTimeShou->text(), QStringLiteral("Шоу   = 0ч 1м 5с "));
    }

    // The colour shift belongs to the command, not to a successful save: cancelling the dialog
    // still leaves the new colour in the image and on the window.
    void saveAsWithAutoColourShiftsEvenWhenCancelled() {
        TBaseForm& f = start();
        f.findChild<QCheckBox*>(QStringLiteral("CheckBoxColorAvto"))->setChecked(true);
        f.files().SaveAsItemClick();  // the dialog is cancelled
        QCOMPARE(dialogs_.saveAsked.size(), 1);
        QCOMPARE(f.image().get(orv::param::ColorRed), 37);
        QCOMPARE(f.image().get(orv::param::ColorGreen), 240);
        QCOMPARE(f.image().get(orv::param::ColorBlue), 157);
        QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(37, 240, 157));
    }

    void saveAsWritesTheOldColourAndKeepsTheNewInMemory() {
        TBaseForm& f = start();
        f.findChild<QCheckBox*>(QStringLiteral("CheckBoxColorAvto"))->setChecked(true);
        const QString path = inShowDir(QStringLiteral("coloured.orv"));
        dialogs_.saveAnswers = {path};
        f.files().SaveAsItemClick();
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 81920);
        // The file holds the red value from before the shift, 190, while memory already has 37.
        // The image and the file just saved therefore differ in colour.
        QCOMPARE(static_cast<std::uint8_t>(file[orv::param::ColorRed]), 190);
        QCOMPARE(f.image().get(orv::param::ColorRed), 37);
    }

    void saveThenOpenGivesBackEveryByte() {
        TBaseForm& f = start();
        // A show as the console makes it: any levels, rates from the rate table,
        // picture and selection bytes; the page refresh after opening leaves these as they are.
        for (std::size_t i = orv::SceneOffset; i < orv::ImageSize; i += 3) f.image().set(i, static_cast<std::uint8_t>(i * 7));
        // The rates alternate between two values so that a shift by one channel would show up in
        // the comparison.
        for (int c = 1; c <= 255; ++c) f.image().set(orv::rateByte(static_cast<std::uint8_t>(c)), c % 2 ? 20 : 100);
        for (std::size_t i = orv::PictureOffset; i < orv::SelectOffset; i += 5) f.image().set(i, static_cast<std::uint8_t>(i));
        for (int c = 1; c <= 255; c += 4) f.image().set(orv::selectByte(static_cast<std::uint8_t>(c)), 1);
        const QString path = inShowDir(QStringLiteral("round.orv"));
        dialogs_.saveAnswers = {path};
        f.files().SaveFile();  // no file yet: asks for a name
        QCOMPARE(dialogs_.saveAsked.size(), 1);
        QCOMPARE(dialogs_.saveAsked[0].fileName, QStringLiteral("Unit_001"));
        QCOMPARE(dialogs_.saveAsked[0].filter, QStringLiteral("Файлы DMX Orvantis  (*.orv)|*.orv"));
        QVERIFY(f.files().fileNameKnown());
        // Changing one byte between the saves tells the second write from the first: the file must
        // match the image as it is after this change.
        f.image().set(20000, 1);
        f.files().SaveFile();  // now writes without asking
        QCOMPARE(dialogs_.saveAsked.size(), 1);

        orv::ImageBytes before{};
        f.image().copyTo(before);
        QCOMPARE(readAll(path), QByteArray(reinterpret_cast<const char*>(before.data()), 81920));
        // Wiping the image from the names onward means the bytes compared afterwards must have
        // come from the file, not been left over in memory.
        f.image().fill(orv::NameOffset, orv::ImageSize, 0);
        dialogs_.openAnswers = {path};
        f.files().OpenItemClick();
        orv::ImageBytes after{};
        f.image().copyTo(after);
        QVERIFY(before == after);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(after.data()), 40),
                 QByteArray("it is DMX512 File Vextora USB Ver 5.3.1 "));
        QCOMPARE(f.windowTitle(), f.captionPrefix() + path);
    }

    // A file of 40000 bytes instead of 81920 must be rejected before anything is touched: levels,
    // last scene and file name all stay as they were.
    void aShowFileOfWrongSizeIsRefusedAndTheShowStays() {
        const QString bad = inShowDir(QStringLiteral("bad.orv"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40000, '\x11'));
        file.close();
        TBaseForm& f = start();
        f.image().DataWrite(1, 1, 99);
        dialogs_.openAnswers = {bad};
        f.files().OpenItemClick();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY(dialogs_.errors[0].startsWith(QStringLiteral("Файл не является файлом Шоу")));
        QCOMPARE(f.image().DataRead(1, 1), 99);
        QCOMPARE(f.image().get(orv::param::LastScene), 1);
        QVERIFY(!f.files().fileNameKnown());
        QCOMPARE(f.files().saveFileName(), QStringLiteral("Unit_001"));
    }

    void safetyCopyKeepsTheOpenedFilesSignature() {
        const QString path = inShowDir(QStringLiteral("signed.orv"));
        orv::ShowImage image;
        // A recognisable 128-byte pattern stands in place of the console's own signature, so a
        // copy that wrote a fresh signature would differ from the opened file.
        for (std::size_t i = 0; i < 128; ++i) image.set(i, static_cast<std::uint8_t>('A' + i % 26));
        image.set(orv::param::LastScene, 3);
        QVERIFY(orv::writeShowFile(path.toStdString(), image).ok());
        TBaseForm& f = start();
        dialogs_.openAnswers = {path};
        f.files().OpenItemClick();
        f.files().TimerAvtoSaveTimer();
        const QByteArray copy = readAll(inShowDir(QStringLiteral("ShouTemp.orv")));
        QCOMPARE(copy.size(), 81920);
        QCOMPARE(copy.left(128), readAll(path).left(128));
        // The status shows the file name without its folder.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(),
                 QStringLiteral("Автосохранение файла signed.orv"));
    }

    // A show made elsewhere, its bytes placed by the documented layout alone.
    void aForeignShowPlaysAtItsStoredTempoSceneAndColour() {
        QByteArray raw(81920, '\0');
        raw[131] = 2;    // current scene
        raw[132] = 5;    // last scene
        raw[133] = 12;   // tempo
        raw[138] = 1;    // window colour on
        // The cast is needed because QByteArray holds char, which may be signed. For the same
        // reason the value is read back below through quint8; otherwise 200 could come out as -56.
        raw[139] = char(200);
        raw[140] = 100;
        raw[141] = 50;
        const QString path = inShowDir(QStringLiteral("foreign.orv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(raw);
        file.close();
        TBaseForm& f = start();
        f.files().openShow(path);
        auto& play = f.scenePlay();
        QCOMPARE(play.ScrollBarTemp->value(), 12);
        // 12 squared is 144 ms; the labels below show the stored scenes 2 and 5 counted from 1, as
        // 3 and 6.
        QCOMPARE(play.TimerSeqveser->interval(), 144);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelStep"))->text(), QStringLiteral("3"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelCoda"))->text(), QStringLiteral("6"));
        QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(200, 100, 50));

        // Saved here, the same bytes come back at the same places.
        play.ScrollBarTemp->setValue(13);
        QVERIFY(orv::writeShowFile(inShowDir(QStringLiteral("back.orv")).toStdString(), f.image()).ok());
        const QByteArray back = readAll(inShowDir(QStringLiteral("back.orv")));
        QCOMPARE(int(back[133]), 13);
        QCOMPARE(int(back[131]), 2);
        QCOMPARE(int(back[132]), 5);
        QCOMPARE(int(quint8(back[139])), 200);
    }

    // The safety copy is driven by a running three-minute timer.
    void safetyCopyTimerRunsEveryThreeMinutes() {
        TBaseForm& f = start();
        auto* timer = f.findChild<QTimer*>(QStringLiteral("TimerAvtoSave"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 180000);
        f.image().DataWrite(0, 9, 99);
        // Emitting the timer's own signal runs whatever is connected to it at once. This tests the
        // connection as well as the slot, without waiting 180000 ms.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        const QByteArray copy = readAll(inShowDir(QStringLiteral("ShouTemp.orv")));
        QCOMPARE(copy.size(), 81920);
        QCOMPARE(int(quint8(copy[16384 + 9])), 99);
    }

    void newShowAsksSavesOrNotAndResets() {
        TBaseForm& f = start();
        f.image().set(orv::param::LastScene, 30);
        // No confirm answer is queued yet, so the question counts as refused and the show keeps
        // its 30.
        f.files().NewItemClick();  // answered No
        QCOMPARE(dialogs_.questions, QStringList{QStringLiteral("Создать новое ШОУ?")});
        QCOMPARE(f.image().lastScene(), 30);
        dialogs_.confirmAnswers = {true};
        // Cancelling the save dialog does not stop the new show: the image is reset all the same
        // and the unsaved one is dropped.
        f.files().NewItemClick();  // Yes, then the save dialog is cancelled
        QCOMPARE(dialogs_.saveAsked.size(), 1);
        QCOMPARE(f.image().lastScene(), 1);
        QVERIFY(!f.files().fileNameKnown());
        // The new show has no file: a refresh must not bring back the old name.
        QCOMPARE(f.windowTitle(), f.captionPrefix() + QStringLiteral(" Нет имени файла "));
        f.ReturnPageControlAll();
        QCOMPARE(f.windowTitle(), f.captionPrefix() + QStringLiteral(" Нет имени файла "));
        dialogs_.saveAnswers = {inShowDir(QStringLiteral("Fresh.orv"))};
        f.files().SaveFile();
        QCOMPARE(f.windowTitle(), f.captionPrefix() + inShowDir(QStringLiteral("Fresh.orv")));
    }

    // An untitled show asks for a name on closing. When that is cancelled, the settings keep
    // Unit_001, the name that the next start accepts without an error.
    void closingWithoutAFileOffersSaveOnceAndRemembersUnit001() {
        TBaseForm& f = start();
        f.close();
        QCOMPARE(dialogs_.saveAsked.size(), 1);
        const orv::Settings s = orv::ReadIniFile(inShowDir(QStringLiteral("Orvy.ini")).toStdString());
        QCOMPARE(QString::fromStdString(s.lastFile), QStringLiteral("Unit_001"));
        QVERIFY(QFile::exists(inShowDir(QStringLiteral("orvaEdit.col"))));
        QVERIFY(!f.engine().tickRunning());
        // From here the reference f is dead; only dialogs_ may be used.
        form_.reset();
        QCOMPARE(dialogs_.saveAsked.size(), 1);  // destroying the closed window asks nothing more
    }

    void lastShowReopensAtTheNextStart_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("again.orv");
        QTest::newRow("Cyrillic") << QStringLiteral("Шоу/Концерт.orv");
        // Windows-1251 cannot hold these: the path must still come back whole.
        QTest::newRow("accent and note") << QStringLiteral("Café ♫.orv");
        QTest::newRow("CJK folder") << QStringLiteral("日本 é/My.orv");
    }

    // Runs once for each row above. The path goes through the settings file between two windows,
    // so a name damaged by its encoding shows up as a show that fails to reopen.
    void lastShowReopensAtTheNextStart() {
        QFETCH(QString, name);
        const QString path = inShowDir(name);
        // Some rows name a folder that does not exist yet, and the show cannot be written until it
        // does.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        writeShow(path, 5, 2, 77);
        {
            TBaseForm& f = start();
            dialogs_.openAnswers = {path};
            f.files().OpenItemClick();
            f.close();  // save dialog cancelled: the opened name stays
            // The first window must be gone before the second starts in the same folder; the inner
            // block also keeps its reference from being used past this point.
            form_.reset();
        }
        TBaseForm& f = start();
        QCOMPARE(f.image().lastScene(), 5);
        QCOMPARE(f.image().DataRead(3, 3), 77);
    }

    // Entry n of the settings belongs to button n + 1, so entry 14 is SpeedButton15. The caption
    // is the button's key and the file name without folder or extension. Filled buttons are bold
    // and dark blue, empty ones plain and red; the last button has no key letter in its caption.
    void conveyorCaptionsComeFromTheSettings() {
        orv::Settings s;
        s.conveyor[0] = "/somewhere/Party.orv";
        s.conveyor[14] = "/x/Gala.orv";
        writeSettings(s);
        TBaseForm& f = start();
        auto* first = f.findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
        QCOMPARE(first->text(), QStringLiteral("Q=Party"));
        QVERIFY(first->font().bold());
        QCOMPARE(first->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        QCOMPARE(f.findChild<QToolButton*>(QStringLiteral("SpeedButton15"))->text(), QStringLiteral("G=Gala"));
        auto* last = f.findChild<QToolButton*>(QStringLiteral("SpeedButton20"));
        QCOMPARE(last->text(), QStringLiteral("пусто"));
        QVERIFY(!last->font().bold());
        QCOMPARE(last->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        QCOMPARE(f.findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->text(), QStringLiteral("W пусто"));
    }

    void aboutBoxBlinksItsTitle() {
        TBaseForm& f = start();
        bool blinked = false;
        // The callback runs while the box is open. Its 350 ms wait keeps events going, so the
        // title has time to change before the two texts are compared.
        dialogs_.onModal = [&](QDialog& d) {
            const QString first = d.windowTitle();
            QTest::qWait(350);
            blinked = d.windowTitle() != first;
        };
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonABOUT"))->click();
        QCOMPARE(dialogs_.modalTitles, QStringList{TAboutForm::titleText()});
        QVERIFY(blinked);
    }

    void helpOpensTheHelpPage() {
        TBaseForm& f = start();
        f.findChild<QAction*>(QStringLiteral("HelpItem"))->trigger();
        QCOMPARE(dialogs_.helpOpened.size(), 1);
        // At the section of the page shown.
        QVERIFY2(dialogs_.helpOpened[0].endsWith(QStringLiteral("Helporva.html#faders")), qPrintable(dialogs_.helpOpened[0]));
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(5);
        f.findChild<QAction*>(QStringLiteral("HelpItem"))->trigger();
        // value(1) gives an empty string if the second page was not opened, so the check fails
        // with a message where indexing would run past the end.
        QVERIFY2(dialogs_.helpOpened.value(1).endsWith(QStringLiteral("Helporva.html#options")), qPrintable(dialogs_.helpOpened.value(1)));
    }

    void playingInAutomaticModeGlidesBetweenScenes() {
        const QString capture = fx_.inHome(QStringLiteral("glide.dmx"));
        TBaseForm& f = start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        auto& image = f.image();
        image.set(orv::param::LastScene, 2);
        // Scene 0 stays at level 0, so channel 1 goes 0, 200, 50 and back to 0, giving a rise and
        // a fall of different size.
        image.DataWrite(1, 1, 200);
        image.DataWrite(2, 1, 50);
        f.scenePlay().ScrollBarTemp->setValue(20);  // 400 ms beat: 8 ticks
        f.engine().controls().crossfadeMode.store(orv::CrossfadeMode::Automatic);
        f.TimerPollingTimer();  // open the interface now
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        f.scenePlay().ModePlay();
        QTest::qWait(1500);
        f.scenePlay().ModeStop();

        QFile file(capture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const auto parsed = orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end()));
        QCOMPARE(QString::fromStdString(parsed.error), QString());
        std::vector<int> ch1;
        for (const auto& frame : parsed.frames) ch1.push_back(frame[1]);
        // At one tick every 50 ms, 1500 ms of play give about 30 frames. Far fewer would mean that
        // the output had stalled.
        QVERIFY(ch1.size() > 20);
        // Overshooting is the risk of moving in fixed steps; a level above 200 would mean that a
        // step had run past its target.
        for (int v : ch1) QVERIFY2(v >= 0 && v <= 200, "never past the scenes' levels");

        // The rise 0 → 200 moves by 25 a tick and arrives in 8 ticks (one beat).
        const auto up = std::find_if(ch1.begin(), ch1.end(), [](int v) { return v > 0; });
        QVERIFY(up != ch1.end());
        const auto top = std::find(up, ch1.end(), 200);
        QVERIFY(top != ch1.end());
        // The first value above 0 is already one step up, so the run is 25, 50 and so on to 200:
        // eight values, seven apart, hence the added 1.
        QCOMPARE(static_cast<int>(top - up) + 1, 8);
        for (auto it = up; it != top; ++it) QCOMPARE(*(it + 1) - *it, 25);
        // Then towards 50 by 150 / 8 = 18 a tick; the next beat (the wrap to
        // scene 0) may come before it lands, and the output never passes 50 on
        // the way.
        const auto down = std::find_if(top, ch1.end(), [](int v) { return v < 200; });
        // Makes sure the seven values read below exist before the iterator is moved to them.
        QVERIFY(std::distance(down, ch1.end()) > 8);
        // The values checked run from 182 down to 74. The following ones are left out, because the
        // next beat may already have changed the target.
        for (int k = 0; k < 7; ++k) QCOMPARE(*(down + k), 182 - 18 * k);
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
