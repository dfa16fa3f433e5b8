// The scene panel, the scene commands and the fader page built alone on the
// console core, an engine that is never started, the control states and
// hooks that stand in for the main window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "console/ColorShape.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/FaderPage.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "core/ConsoleCore.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"
#include "output/VirtualDriver.h"
#include "tests/console/ScriptedDialogs.h"

class ScenePanelsTest : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        QTemporaryDir dir;
        orv::Console console{std::make_unique<orv::VirtualDriver>((dir.path() + "/capture.dmx").toStdString())};
        orv::ConsoleCore& core = console.core;
        orv::OutputEngine& engine = console.engine;
        orv::ConsoleState& states = console.state;
        ScriptedDialogs dialogs;
        QStringList calls;  // what the panels asked of the main window, in order
        SceneCommands scenes{core, states, dialogs, nullptr,
                             {[this] { calls << "refresh"; }, [this](const QString& text) { calls << "status:" + text.trimmed(); }}};
        ScenePlayGroup play{console,
                            {[this] { calls << "refresh"; }, [this] { calls << "everySecond"; }, [this] {
                                 calls << "conveyor";
                                 return false;
                             },
                             [this](int channel) { calls << QStringLiteral("colour:%1").arg(channel); },
                             [this](std::int64_t) { calls << "everyDisplayTick"; }}};
        Fixture() {
            orv::registerConsoleControls(console);
            play.bindControls(console.controls);
            // Wired as the main window wires them.
            QObject::connect(&scenes, &SceneCommands::pasteHintsChanged, &play, &ScenePlayGroup::setPasteHints);
            QObject::connect(&scenes, &SceneCommands::pasteOffered, &play, &ScenePlayGroup::offerPaste);
            core.image().set(orv::param::LastScene, 4);
        }
        FaderPage::Hooks faderHooks() {
            return {[this] { calls << "refresh"; },
                    [this](const QString& text) { calls << "status:" + text.trimmed(); },
                    [] { return true; },
                    [this] { play.followPlaying(); },
                    [](int index) { return static_cast<std::uint8_t>(index * 10); },
                    [this](int channel) { calls << QStringLiteral("editColour:%1").arg(channel); }};
        }
    };

private slots:
    void playingForbidsSceneEditsUntilStop() {
        Fixture f;
        QSignalSpy editing(&f.play, &ScenePlayGroup::sceneEditingAllowed);
        f.play.ModePlay();
        QVERIFY(f.states.playing.value());
        QVERIFY(f.engine.controls().playing.load());
        QCOMPARE(editing.takeFirst().at(0).toBool(), false);
        f.scenes.InsertScenaItemClick();
        QCOMPARE(f.core.image().lastScene(), 4);  // refused
        QVERIFY(f.calls.isEmpty());
        f.play.ModeStop();
        QVERIFY(!f.engine.controls().playing.load());
        QCOMPARE(editing.takeFirst().at(0).toBool(), true);
        f.scenes.InsertScenaItemClick();
        QCOMPARE(f.core.image().lastScene(), 5);
        QCOMPARE(f.calls, (QStringList{"status:данные сохранены", "refresh"}));
    }

    void aCopyNamesTheSceneAndOffersPasteOnlyWhenStopped() {
        Fixture f;
        f.core.image().set(orv::param::CurrentScene, 2);
        f.play.ModePlay();
        f.scenes.CopyToBufferItemClick();
        QVERIFY(f.play.ButtonScenaPaste->toolTip().endsWith(QStringLiteral("Сценой 3 из буфера")));
        QVERIFY(!f.play.ButtonScenaPaste->isEnabled());
        f.play.ModeStop();
        QVERIFY(!f.play.ButtonScenaPaste->isEnabled());  // Stop does not offer paste again
        f.scenes.CopyToBufferItemClick();
        QVERIFY(f.play.ButtonScenaPaste->isEnabled());
        QVERIFY(f.play.SpeedButtonNewScenaPaste->isEnabled());
        f.play.ModePlay();
        QVERIFY(!f.play.ButtonScenaPaste->isEnabled());
    }

    // A blackout (key "0") clears the playing state without Stop: the
    // transport shows Stop at once, and the scenes may be edited again.
    void theTransportFollowsAPlayingStateClearedElsewhere() {
        Fixture f;
        QSignalSpy editing(&f.play, &ScenePlayGroup::sceneEditingAllowed);
        f.play.ModePlay();
        QVERIFY(f.play.SpeedButtonPlay->isChecked());
        QVERIFY(f.console.controls.set("blackout/stop", 1));
        QVERIFY(f.play.SpeedButtonStop->isChecked());
        QVERIFY(f.play.SpeedButtonNewScena->isEnabled());
        QCOMPARE(editing.count(), 2);
        QCOMPARE(editing.at(1).at(0).toBool(), true);
    }

    // While the show plays, the output tick drives the window's display: each
    // of its display ticks takes up a landed beat, ends the lamp's flash once
    // it has lasted its time, and refreshes the levels, in that order and in
    // one go. Stopped, the tick brings the beats and the window's own clock
    // does the rest.
    void aBeatItsLampAndTheRefreshShareTheDisplayClock() {
        using namespace std::chrono;
        Fixture f;
        const QColor off = f.play.palette().color(QPalette::Button);
        const auto t0 = steady_clock::now();
        const auto at = [&](int n) { return t0 + milliseconds(orv::OutputPeriod * n); };
        const auto tick = [&](int n) {  // a tick on the clock's turn, as the notifier hands it over
            f.engine.tick(at(n));
            f.play.displayTicked();
        };
        f.engine.beatClock().restart(1000, t0 - seconds(1));  // a beat on tick 0, the next a second on
        tick(0);
        QCOMPARE(f.play.ShapeTempClikc->color(), QColor(0, 255, 0));
        QCOMPARE(f.calls, QStringList{"everyDisplayTick"});  // stopped: the beat moves nothing
        QTRY_COMPARE_WITH_TIMEOUT(f.play.ShapeTempClikc->color(), off, 1000);  // on the window's clock
        QVERIFY(steady_clock::now() - t0 >= milliseconds(75));

        f.play.ModePlay();
        f.engine.beatClock().restart(100, at(2));  // beats on ticks 4 and 6
        f.calls.clear();
        f.engine.tick(at(3));
        tick(4);
        QCOMPARE(f.core.image().currentScene(), 1);
        QCOMPARE(f.calls, (QStringList{"refresh", "everyDisplayTick"}));  // the page follows, then the levels
        f.engine.tick(at(5));
        tick(6);  // a beat every 100 ms keeps the lamp lit
        QCOMPARE(f.play.ShapeTempClikc->color(), QColor(0, 255, 0));
        QCOMPARE(f.core.image().currentScene(), 2);
        f.engine.beatClock().restart(1000, at(6));  // no more beats for now
        f.engine.tick(at(7));  // not the clock's turn
        tick(8);  // 100 ms after the last beat
        QCOMPARE(f.play.ShapeTempClikc->color(), off);
        QCOMPARE(f.calls.count(QStringLiteral("everyDisplayTick")), 3);
    }

    void movingPastTheLastSceneAddsACopyOnlyWithAutoAdd() {
        Fixture f;
        auto& image = f.core.image();
        image.DataWrite(4, 7, 99);
        f.play.ScrollBarStep->setMaximum(10);
        f.play.ScrollBarStep->setValue(5);
        QCOMPARE(image.lastScene(), 4);
        QCOMPARE(image.DataRead(5, 7), 0);
        f.play.ScrollBarStep->setValue(4);
        f.states.autoAdd.set(true);  // the menu item or the tool button
        f.play.ScrollBarStep->setValue(5);
        QCOMPARE(image.lastScene(), 5);
        QCOMPARE(image.DataRead(5, 7), 99);  // a copy of the scene before it
        QCOMPARE(f.play.LabelCoda->text(), QStringLiteral("6"));
    }

    void theFaderPageWritesTheSceneOnlyWhileStopped() {
        Fixture f;
        FaderPage page(f.console, f.scenes, f.faderHooks());
        page.bindControls(f.console.controls);
        f.core.image().set(orv::param::CurrentScene, 1);
        page.faders[2]->setValue(120);
        QCOMPARE(f.core.image().DataRead(1, 3), 120);
        QCOMPARE(f.engine.controls().faderLevel[2].load(), 120);
        f.states.playing.set(true);
        page.faders[2]->setValue(30);
        QCOMPARE(f.core.image().DataRead(1, 3), 120);
        QCOMPARE(f.engine.controls().faderLevel[2].load(), 30);  // manual mode still follows the fader
        page.rateBars[4]->setValue(3);
        QCOMPARE(f.core.image().get(orv::rateByte(5)), 30);
    }
};

QTEST_MAIN(ScenePanelsTest)
#include "ScenePanelsTest.moc"
