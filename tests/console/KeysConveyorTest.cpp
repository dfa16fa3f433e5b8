/*
 * Starts a real console window for each test, feeds it key, wheel and mouse events, and checks
 * what the conveyor, the pictures, blackout and playback made of them. Shows and the ini with the
 * conveyor entries are written to disk first, because the window picks them up when it starts.
 * Most tests then read the widgets and the show image directly after each event, since events are
 * delivered synchronously. Two tests instead send the output through a virtual driver into a
 * capture file and judge the frames found there, so they depend on real time passing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "effects/ConveyorPanel.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "effects/PicturesPage.h"
#include "output/VirtualDriver.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "tests/app/PacketParser.h"
#include "tests/console/ConsoleFixture.h"

namespace {

// X11 key codes of the physical keys used here.
constexpr quint32 ScanQ = 24, Scan3 = 12, Scan0 = 19, Scan9 = 18, ScanCtrl = 37, ScanMinus = 20, ScanEqual = 21,
                  ScanKeypad9 = 81;

}  // namespace

// QtTest runs the private slots as tests, with init and cleanup around each one; the helpers above
// them are plain private functions and so are not run.
class KeysConveyorTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests: it holds the home and show folders, the window and the scripted
    // dialogs. Tests queue dialog answers in it beforehand and read back what was asked.
    ConsoleFixture fx_;

    // A show whose channel 1 holds `level` in each of its scenes (level + s).
    QString writeShow(const QString& name, int level, int lastScene = 0, int tempo = 44) {
        orv::ShowImage image;
        // LastScene is an index, not a count: 0 means a show of one scene, which is why the loop
        // below includes lastScene itself.
        image.set(orv::param::LastScene, static_cast<std::uint8_t>(lastScene));
        image.set(orv::param::Temp, static_cast<std::uint8_t>(tempo));
        for (int s = 0; s <= lastScene; ++s) image.DataWrite(static_cast<std::uint8_t>(s), 1, level + s);
        const QString path = fx_.inShowDir(name);
        // A failed write is reported as an empty path.
        if (!orv::writeShowFile(path.toStdString(), image).ok()) return {};
        return path;
    }
    TBaseForm& startWithEntries(const std::map<int, QString>& entries,
                                std::unique_ptr<orv::DmxDriver> driver = nullptr) {
        // The map counts entries from 1, as the operator does, while the settings array counts
        // from 0, so entry 3 lands in conveyor[2]. A key of 0 would run out of the array.
        orv::Settings s;
        for (const auto& [n, path] : entries) s.conveyor[static_cast<std::size_t>(n - 1)] = path.toStdString();
        // Must come before the start: the entry captions of a new window are taken from this ini.
        orv::WriteIniFile(fx_.inShowDir(QStringLiteral("Orvy.ini")).toStdString(), s);
        return fx_.start(std::move(driver));
    }
    // n counts from 1: 1 is the Q entry, 2 is W, 3 is E. The panel is looked up on each call, so
    // the helper also works for a second window in the same test.
    static QToolButton* entry(TBaseForm& f, int n) { return f.findChild<ConveyorPanel*>()->entryButtons[std::size_t(n - 1)]; }
    static QLabel* jobLabel(TBaseForm& f) { return f.findChild<ConveyorPanel*>()->LabelKonveyr; }

    // A key as the window gets it: delivered where keys first arrive.
    static void key(TBaseForm& f, QEvent::Type type, int qtKey, quint32 scan, const QString& text = {},
                    bool autoRepeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Carries the scan code, which QTest's own key functions do not let a test choose. Only
        // the key event is sent, without the shortcut check that normally precedes a press.
        QKeyEvent e(type, qtKey, mods, scan, 0, 0, text, autoRepeat);
        // The focused widget counts only if it belongs to this window; with no focus, or focus
        // elsewhere, the window itself gets the key.
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == &f
                              ? QApplication::focusWidget()
                              : static_cast<QWidget*>(&f);
        QApplication::sendEvent(target, &e);
    }
    // Sends no modifiers, even between a Ctrl press and its release, so a test that holds Ctrl
    // relies on the window having noted the Ctrl key's own events.
    static void tap(TBaseForm& f, int qtKey, quint32 scan, const QString& text = {}) {
        key(f, QEvent::KeyPress, qtKey, scan, text);
        key(f, QEvent::KeyRelease, qtKey, scan, text);
    }
    static QString keyLabel(TBaseForm& f) { return f.options().LabelKeySp->text(); }
    static void wheel(TBaseForm& f, int delta) {
        // The pointer is over a fader on purpose: a fader would normally take the wheel itself,
        // and the tests check that the page moves instead. The delta is Qt's angle delta, where
        // 120 is one notch.
        QWidget* over = f.faderPage().faders[3];
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    }
    std::vector<orv::Frame> captured(const QString& file) {
        // Reads the whole capture as it stands now, so it can be called while the window is still
        // sending; the number of frames then marks a moment in the run. A file that cannot be
        // opened gives no frames.
        QFile fl(file);
        if (!fl.open(QIODevice::ReadOnly)) return {};
        const QByteArray raw = fl.readAll();
        return orv::test::parseCapture(std::vector<std::uint8_t>(raw.begin(), raw.end())).frames;
    }

private slots:
    void init() { fx_.setUpHome(); }
    // QtTest calls this after a failed test too, so a window left open by an early return does not
    // reach the next test.
    void cleanup() { fx_.closeWindow(); }

    void captionsAfterStartAfterClearingAndAfterARestart() {
        // An empty entry has two captions: "пусто" bare after a start and "(пусто)" in brackets
        // after clearing. Entry 20 has no letter, so its caption is the bracketed word alone.
        TBaseForm& f = startWithEntries({{2, writeShow(QStringLiteral("Two.orv"), 20)}});
        QCOMPARE(entry(f, 1)->text(), QStringLiteral("Q пусто"));
        QCOMPARE(entry(f, 2)->text(), QStringLiteral("W=Two"));
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("No job"));
        // Answers the coming question with no; the entry must survive the refusal.
        fx_.dialogs.confirmAnswers = {false};
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvNew"))->click();
        QCOMPARE(fx_.dialogs.questions.last(), QStringLiteral("Удалить все файлы конвейра ? "));
        QCOMPARE(entry(f, 2)->text(), QStringLiteral("W=Two"));
        fx_.dialogs.confirmAnswers = {true};
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvNew"))->click();
        QCOMPARE(entry(f, 1)->text(), QStringLiteral("Q (пусто)"));
        QCOMPARE(entry(f, 2)->text(), QStringLiteral("W (пусто)"));
        QCOMPARE(entry(f, 20)->text(), QStringLiteral("(пусто)"));
        QCOMPARE(entry(f, 2)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        fx_.closeWindow();
        // Started without writing the ini again, so an empty W entry here shows that the clearing
        // itself was saved.
        TBaseForm& again = fx_.start();
        QCOMPARE(entry(again, 2)->text(), QStringLiteral("W пусто"));
    }

    void handModeSelectsOneEntryAndLoadsIt() {
        // Five.orv ends at scene 4 and a freshly started window at scene 1, so lastScene tells
        // whether a load took place.
        TBaseForm& f = startWithEntries({{5, writeShow(QStringLiteral("Five.orv"), 50, 4)}});
        entry(f, 2)->click();  // empty: only active, nothing loaded
        QVERIFY(entry(f, 2)->isChecked());
        QCOMPARE(f.image().lastScene(), 1);
        entry(f, 5)->click();
        QVERIFY(entry(f, 5)->isChecked());
        QVERIFY(!entry(f, 2)->isChecked());
        QCOMPARE(f.image().lastScene(), 4);
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("Five"));
        // Spoils the loaded value, so that finding 4 again after the click can only come from a
        // second load.
        f.image().set(orv::param::LastScene, 9);
        entry(f, 5)->click();  // again: stays the only active one and loads again
        QVERIFY(entry(f, 5)->isChecked());
        QCOMPARE(f.image().lastScene(), 4);
        QCOMPARE(f.image().currentScene(), 0);
    }

    // An entry the operator loads by hand whose file is gone: the loader's
    // message box, as for any show the operator opens. A running conveyor
    // that meets it stays quiet (the status line), never holding the show.
    void aHandLoadOfAMissingFileIsToldARunningConveyorStaysQuiet() {
        // The entry names a file that is not written, so the load fails on a missing file.
        TBaseForm& f = startWithEntries({{3, fx_.inShowDir(QStringLiteral("Gone.orv"))}});
        entry(f, 3)->click();
        QCOMPARE(fx_.dialogs.errors, QStringList{QStringLiteral("Файл не существует !")});
        // Emptied so that the check after the run starts sees only what the run itself reported.
        fx_.dialogs.errors.clear();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvSpis"))->click();
        QVERIFY(fx_.dialogs.errors.isEmpty());
    }

    void composeModeOnlyFlipsAndItsKeysDoNothing() {
        TBaseForm& f = startWithEntries({{1, writeShow(QStringLiteral("One.orv"), 10, 3)}});
        // Switches to the mode in which a click flips one entry and leaves the others alone,
        // instead of selecting it and loading its show.
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvOff"))->click();
        entry(f, 1)->click();
        QVERIFY(entry(f, 1)->isChecked());
        entry(f, 1)->click();
        QVERIFY(!entry(f, 1)->isChecked());
        tap(f, Qt::Key_Q, ScanQ, QStringLiteral("q"));
        // One.orv would have set this to 3, so 1 rules out a load by the clicks as well as by the
        // key.
        QCOMPARE(f.image().lastScene(), 1);  // nothing loaded
    }

    void aRunPlaysActiveEntriesInTurn() {
        // Entry 9 has a show but is not made active below, so the run has to pass it by: after 7
        // it finds nothing further.
        TBaseForm& f = startWithEntries({{3, writeShow(QStringLiteral("Three.orv"), 30, 1)},
                                         {7, writeShow(QStringLiteral("Seven.orv"), 70, 2)},
                                         {9, writeShow(QStringLiteral("Nine.orv"), 90)}});
        // Needed before the clicks: in hand mode the click on 7 would take the mark off 3.
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvOff"))->click();
        entry(f, 3)->click();
        entry(f, 7)->click();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvSpisBegin"))->click();
        QVERIFY(f.scenePlay().playing());
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("3 Three"));
        QCOMPARE(int(f.image().DataRead(0, 1)), 30);
        // Calling the job directly stands for a show reaching its end, so the test need not wait
        // for playback.
        f.conveyorCommands().KonveyrJob();  // the end of show 3
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("7 Seven"));
        QCOMPARE(int(f.image().DataRead(0, 1)), 70);
        // Moves off scene 0 first, so that the later check proves the repeated show was rewound.
        f.image().set(orv::param::CurrentScene, 2);
        f.conveyorCommands().KonveyrJob();  // nothing after 7: show 7 again from scene 0
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("7 Seven"));
        QCOMPARE(int(f.image().DataRead(0, 1)), 70);
        QCOMPARE(f.image().currentScene(), 0);
        // The last active show plays twice before the run wraps round, giving 3, 7, 7, 3.
        f.conveyorCommands().KonveyrJob();
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("3 Three"));
        // Going back to hand mode stops playback but keeps both entries active, although hand mode
        // itself selects one at a time.
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvHand"))->click();
        QVERIFY(!f.scenePlay().playing());
        QVERIFY(entry(f, 3)->isChecked() && entry(f, 7)->isChecked());
    }

    void aRightPressAssignsAShowWithoutLoadingIt() {
        TBaseForm& f = fx_.start();
        // The name has two dots on purpose: the caption keeps only the part before the first, so
        // "Example.show.orv" becomes "Example". Its last scene of 6 would give away a load.
        const QString show = writeShow(QStringLiteral("Example.show.orv"), 40, 6);
        fx_.dialogs.openAnswers = {show};
        QTest::mousePress(entry(f, 3), Qt::RightButton);
        QCOMPARE(entry(f, 3)->text(), QStringLiteral("E=Example"));
        QVERIFY(entry(f, 3)->font().bold());
        QVERIFY(!entry(f, 3)->isChecked());
        QCOMPARE(f.image().lastScene(), 1);
        QCOMPARE(fx_.dialogs.openAsked.size(), 1);
        fx_.dialogs.openAnswers = {};  // cancelled: nothing changes
        QTest::mousePress(entry(f, 3), Qt::RightButton);
        QCOMPARE(entry(f, 3)->text(), QStringLiteral("E=Example"));
        // The ini is read after the window has closed, when the assignment must be on disk; entry
        // 3 is index 2 there.
        f.close();
        orv::Settings s = orv::ReadIniFile(fx_.inShowDir(QStringLiteral("Orvy.ini")).toStdString());
        QCOMPARE(QString::fromStdString(s.conveyor[2]), show);
    }

    // A bad entry during a run: no message box holds the show; the status
    // line says what failed and the run goes on past it.
    void aFailedLoadInARunNeverStopsTheShow() {
        // A folder with a show's name fails in another way than a missing file: the path exists
        // but holds no show to read.
        const QString folder = fx_.inShowDir(QStringLiteral("AFolder.orv"));
        QDir().mkpath(folder);
        TBaseForm& f = startWithEntries({{1, fx_.inShowDir(QStringLiteral("Gone.orv"))},
                                         {2, folder},
                                         {3, writeShow(QStringLiteral("Good.orv"), 33, 1)}});
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvOff"))->click();
        for (int n : {1, 2, 3}) entry(f, n)->click();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvSpisBegin"))->click();
        QVERIFY(fx_.dialogs.errors.isEmpty());
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text().contains(QStringLiteral("Gone.orv")));
        // The job label moves to the entry even though its load failed; the status line is what
        // carries the failure.
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("1 Gone"));
        f.conveyorCommands().KonveyrJob();
        QVERIFY(fx_.dialogs.errors.isEmpty());
        // The second call steps from the folder to Good.orv, whose level 33 on channel 1 proves
        // that two failures in a row did not end the run.
        f.conveyorCommands().KonveyrJob();
        QCOMPARE(jobLabel(f)->text(), QStringLiteral("3 Good"));
        QCOMPARE(int(f.image().DataRead(0, 1)), 33);
        QVERIFY(f.scenePlay().playing());
    }

    void flashKeysLightWhileHeldAndCtrlLatches() {
        TBaseForm& f = fx_.start();
        // The pictures count from 0, so key "3" belongs to index 2.
        QCheckBox* three = f.pictures().pictures[2];
        key(f, QEvent::KeyPress, Qt::Key_3, Scan3, QStringLiteral("3"));
        QVERIFY(three->isChecked());
        // Checks the engine's own flag besides the check box, since the output follows the former.
        QVERIFY(f.engine().controls().pictureChecked[2].load());  // the tick lays it over the show
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 51"));
        key(f, QEvent::KeyRelease, Qt::Key_3, Scan3, QStringLiteral("3"));
        QVERIFY(!three->isChecked());
        QVERIFY(!f.engine().controls().pictureChecked[2].load());
        // Ctrl held: the release latches the picture on.
        key(f, QEvent::KeyPress, Qt::Key_Control, ScanCtrl);
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 17"));
        tap(f, Qt::Key_3, Scan3, QStringLiteral("3"));
        key(f, QEvent::KeyRelease, Qt::Key_Control, ScanCtrl);
        QVERIFY(three->isChecked());
        // A plain tap also ends a latched picture: its release leaves the picture off.
        tap(f, Qt::Key_3, Scan3, QStringLiteral("3"));
        QVERIFY(!three->isChecked());
    }

    void zeroFlipsBlackoutAndStopsTheShow() {
        TBaseForm& f = fx_.start();
        // Playback must be running first, or the stop would prove nothing. The second "0" lifts
        // blackout but does not resume the show.
        f.scenePlay().ModePlay();
        tap(f, Qt::Key_0, Scan0, QStringLiteral("0"));
        QVERIFY(f.levels().CheckBoxBlackOut->isChecked());
        QVERIFY(!f.scenePlay().playing());
        tap(f, Qt::Key_0, Scan0, QStringLiteral("0"));
        QVERIFY(!f.levels().CheckBoxBlackOut->isChecked());
        QVERIFY(!f.scenePlay().playing());
        // A held "0" repeats its press: blackout flips once.
        key(f, QEvent::KeyPress, Qt::Key_0, Scan0, QStringLiteral("0"));
        key(f, QEvent::KeyPress, Qt::Key_0, Scan0, QStringLiteral("0"), true);
        key(f, QEvent::KeyPress, Qt::Key_0, Scan0, QStringLiteral("0"), true);
        QVERIFY(f.levels().CheckBoxBlackOut->isChecked());
    }

    void minusStartsAndEqualsStopsAsTheHintsSay() {
        TBaseForm& f = fx_.start();
        QVERIFY(f.scenePlay().SpeedButtonPlay->toolTip().contains(QStringLiteral("/-/")));
        // The hint says plus, which shares its physical key with the equals sign; the test presses
        // that key without Shift.
        QVERIFY(f.scenePlay().SpeedButtonStop->toolTip().contains(QStringLiteral("/+/")));
        tap(f, Qt::Key_Minus, ScanMinus, QStringLiteral("-"));
        QVERIFY(f.scenePlay().playing());
        QVERIFY(f.scenePlay().SpeedButtonPlay->isChecked());
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 189"));
        tap(f, Qt::Key_Equal, ScanEqual, QStringLiteral("="));
        QVERIFY(!f.scenePlay().playing());
        QVERIFY(f.scenePlay().SpeedButtonStop->isChecked());
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 187"));
    }

    void conveyorLettersActByThePhysicalKeyInAnyLayout() {
        TBaseForm& f = startWithEntries({{1, writeShow(QStringLiteral("Q1.orv"), 11, 5)}});
        // Q with a Cyrillic layout active types "й".
        tap(f, 0x0419 /* Qt gives the letter "Й" */, ScanQ, QStringLiteral("й"));
        // The label shows 81, the character code of Latin Q, although both the Qt key and the text
        // were Cyrillic: scan code 24 decided.
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 81"));
        QCOMPARE(f.image().lastScene(), 5);
        QVERIFY(entry(f, 1)->isChecked());
        // Conveyor keys off: Q only shows its code; picture keys still work.
        f.image().set(orv::param::LastScene, 2);
        // This box governs the conveyor letters alone. With it off, Q must leave the last scene at
        // 2 instead of loading the show that ends at 5.
        f.findChild<ConveyorPanel*>()->CheckBoxKeyKonveyr->setChecked(false);
        tap(f, Qt::Key_Q, ScanQ, QStringLiteral("q"));
        QCOMPARE(f.image().lastScene(), 2);
        // Pressed but not released, because the release would take the tick away before it is
        // checked.
        key(f, QEvent::KeyPress, Qt::Key_Z, 52, QStringLiteral("z"));
        QVERIFY(f.pictures().pictures[9]->isChecked());
    }

    void nineAndTheNumericPadOnlyShowTheirCode() {
        TBaseForm& f = fx_.start();
        orv::ImageBytes before{};
        // Copies the whole image, so a change anywhere in the show would be caught, not just one
        // in a scene or level.
        f.image().copyTo(before);
        tap(f, Qt::Key_9, Scan9, QStringLiteral("9"));
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 57"));
        // The same Qt key and text as the tap above; the different scan code alone makes the label
        // 105 instead of 57.
        key(f, QEvent::KeyPress, Qt::Key_9, ScanKeypad9, QStringLiteral("9"), false, Qt::KeypadModifier);
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 105"));
        // No scan code (another platform): Qt's key and the keypad flag decide.
        key(f, QEvent::KeyPress, Qt::Key_3, 0, QStringLiteral("3"), false, Qt::KeypadModifier);
        QCOMPARE(keyLabel(f), QStringLiteral("NomberKey is 99"));
        // Matters most for the keypad 3: the "3" of the top row would have lit picture index 2.
        for (QCheckBox* p : f.pictures().pictures) QVERIFY(!p->isChecked());
        orv::ImageBytes after{};
        f.image().copyTo(after);
        QVERIFY(after == before);
    }

    void aNameBoxClickTurnsEveryKeyOffUntilTheBoxIsChecked() {
        TBaseForm& f = startWithEntries({{1, writeShow(QStringLiteral("Q1.orv"), 11, 5)}});
        // Clicking a name box means the operator is about to type, so one click unticks both the
        // picture keys and the conveyor keys.
        QTest::mouseClick(f.faderPage().nameBoxes[4], Qt::LeftButton);
        QVERIFY(!f.pictures().CheckBoxFlashOn->isChecked());
        QVERIFY(!f.findChild<ConveyorPanel*>()->CheckBoxKeyKonveyr->isChecked());
        tap(f, Qt::Key_0, Scan0, QStringLiteral("0"));
        // A press without a release: after a full tap the picture would be off in either case and
        // the check would say nothing.
        key(f, QEvent::KeyPress, Qt::Key_3, Scan3, QStringLiteral("3"));
        tap(f, Qt::Key_Q, ScanQ, QStringLiteral("q"));
        QVERIFY(!f.levels().CheckBoxBlackOut->isChecked());
        QVERIFY(!f.pictures().pictures[2]->isChecked());
        QCOMPARE(f.image().lastScene(), 1);
        QCOMPARE(keyLabel(f), QStringLiteral("Клавиатура ?"));
        f.pictures().CheckBoxFlashOn->setChecked(true);
        key(f, QEvent::KeyPress, Qt::Key_3, Scan3, QStringLiteral("3"));
        QVERIFY(f.pictures().pictures[2]->isChecked());
    }

    // Holding a flash key: X11 sends release/press pairs while it repeats;
    // not one frame may go dark.
    void aHeldFlashKeyStaysLitThroughAutoRepeat() {
        const QString capture = fx_.inHome(QStringLiteral("held.dmx"));
        TBaseForm& f = fx_.start(std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        // Runs the polling step at once instead of waiting for its timer; the device then opens in
        // its own time, hence the retry of up to three seconds.
        f.TimerPollingTimer();
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        // Picture index 2 takes channel 12 at level 123, so each frame shows by that one channel
        // whether the picture is lit.
        f.image().set(orv::pictureFlagByte(2, 12), 1);
        f.image().set(orv::pictureLevelByte(2, 12), 123);
        key(f, QEvent::KeyPress, Qt::Key_3, Scan3, QStringLiteral("3"));
        // Lets the lit frames reach the capture before counting, so that frames from before the
        // press stay outside the checked range.
        QTest::qWait(200);
        const std::size_t from = captured(capture).size();
        // Forty rounds of 5 and 25 ms hold the key for about 1.2 seconds. The 5 ms after each
        // repeated release is the gap in which a dark frame could slip out.
        for (int i = 0; i < 40; ++i) {
            key(f, QEvent::KeyRelease, Qt::Key_3, Scan3, QStringLiteral("3"), true);
            QTest::qWait(5);
            key(f, QEvent::KeyPress, Qt::Key_3, Scan3, QStringLiteral("3"), true);
            QTest::qWait(25);
        }
        // Counted before the real release, because the frames after it are meant to go dark.
        const std::size_t to = captured(capture).size();
        key(f, QEvent::KeyRelease, Qt::Key_3, Scan3, QStringLiteral("3"));
        QTest::qWait(200);
        f.close();
        const auto frames = captured(capture);
        // Without a minimum of frames the loop below could pass by checking nothing.
        QVERIFY(to - from > 15);
        for (std::size_t i = from; i < to; ++i) QCOMPARE(int(frames[i][12]), 123);
        QCOMPARE(int(frames.back()[12]), 0);
    }

    void wheelTurnsTheFaderPageByWholeNotches() {
        TBaseForm& f = fx_.start();
        QScrollBar* page = f.faderPage().ScrolbarVertPos;
        // Remembered to show that the wheel turned the page and did not also move the fader it was
        // sent to.
        const int level = f.faderPage().faders[3]->value();
        wheel(f, 120);
        QCOMPARE(page->value(), 1);
        QCOMPARE(f.faderPage().faders[3]->value(), level);  // the fader under the pointer stays
        wheel(f, -120);
        QCOMPARE(page->value(), 0);
        // Three notches in one event run straight to the end of the range, 228, not three channels
        // on.
        wheel(f, 360);
        QCOMPARE(page->value(), 228);
        QSignalSpy moved(page, &QScrollBar::valueChanged);
        wheel(f, 120);
        QCOMPARE(moved.count(), 0);  // at the end: no page change, no refresh
        wheel(f, -360);
        QCOMPARE(page->value(), 0);
        // A touchpad: small steps make one notch.
        for (int i = 0; i < 11; ++i) wheel(f, 10);
        // Eleven steps of 10 add up to 110, short of a notch; the twelfth makes 120 and moves the
        // page by one.
        QCOMPARE(page->value(), 0);
        wheel(f, 10);
        QCOMPARE(page->value(), 1);
        // Other pages leave the wheel to their controls.
        f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(4);
        wheel(f, 120);
        QCOMPARE(page->value(), 1);
    }

    // A turn of two notches in one event moves one channel; only a turn of
    // more than 250 runs to an end.
    void aTwoNotchWheelEventMovesThePageByOne() {
        TBaseForm& f = fx_.start();
        QScrollBar* page = f.faderPage().ScrolbarVertPos;
        const struct {
            int from, delta, to;
        } cases[] = {{0, 240, 1}, {5, 240, 6}, {5, -240, 4}, {5, 250, 6}, {5, 251, 228}, {5, -250, 4}, {5, -251, 0}};
        // Each case sets its own starting position, so the cases do not build on each other. The
        // pair 250 and 251 marks the limit: from 5 the first goes to 6, the second to 228.
        for (const auto& c : cases) {
            page->setValue(c.from);
            wheel(f, c.delta);
            QVERIFY2(page->value() == c.to, qPrintable(QStringLiteral("from %1 by %2: %3").arg(c.from).arg(c.delta).arg(page->value())));
        }
    }

    // Three shows through the conveyor in the packets: each show's scene 0
    // goes out after the previous show's last scene, never the old scene 0.
    void threeShowsRunOneAfterAnotherInThePackets() {
        const QString capture = fx_.inHome(QStringLiteral("run.dmx"));
        // The levels name show and scene at once: 10 and 11 are A, 20 and 21 are B, 30 and 31 are
        // C.
        TBaseForm& f = startWithEntries({{1, writeShow(QStringLiteral("A.orv"), 10, 1, 10)},
                                         {2, writeShow(QStringLiteral("B.orv"), 20, 1, 10)},
                                         {3, writeShow(QStringLiteral("C.orv"), 30, 1, 10)}},
                                        std::make_unique<orv::VirtualDriver>(capture.toStdString()));
        f.TimerPollingTimer();
        QTRY_VERIFY_WITH_TIMEOUT(f.usb().deviceOpened(), 3000);
        f.rates().rateModes[2]->setChecked(true);
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvOff"))->click();
        for (int n : {1, 2, 3}) entry(f, n)->click();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButtonKonvSpisBegin"))->click();
        QTest::qWait(1500);
        f.close();
        std::vector<int> levels;  // channel 1, each change once
        // Reduces the frames to changes: 0, 10, 10, 11, 11, 20 becomes 10, 11, 20. Zeros are
        // dropped, so dark frames do not count as a scene.
        for (const orv::Frame& fr : captured(capture))
            if (fr[1] != 0 && (levels.empty() || levels.back() != fr[1])) levels.push_back(fr[1]);
        // Eight changes make one full round, A, B, C and C again.
        QVERIFY(levels.size() >= 8);
        // C appears twice because the last active show repeats before the run wraps. Longer runs
        // continue through the modulo. If A's scene 0 slipped out before B, the changes would read
        // 10, 11, 10 and fail at index 2, where 20 is expected.
        const std::vector<int> order = {10, 11, 20, 21, 30, 31, 30, 31, 10, 11, 20, 21, 30, 31, 30, 31};
        for (std::size_t i = 0; i < levels.size(); ++i)
            QVERIFY2(levels[i] == order[i % order.size()], qPrintable(QStringLiteral("change %1 is %2").arg(i).arg(levels[i])));
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(KeysConveyorTest)
#include "KeysConveyorTest.moc"
