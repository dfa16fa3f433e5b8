// The rate and levels pages built alone, on a show image, the output
// controls, the control states and hooks that stand in for the fader page.
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/UtilityPages.h"
#include "output/OutputControls.h"
#include "output/OutputWriter.h"
#include "show/ShowImage.h"

class UtilityPagesTest : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        orv::ShowImage image;
        orv::OutputControls controls;
        orv::OutputWriter writer{controls};
        orv::ConsoleState states;
        QStringList calls;  // what the pages asked of the fader page, in order
        SelectionHooks hooks{[this] { calls << "selectionToImage"; }, [this] { calls << "showLevels"; },
                             [this] { calls << "showRates"; }};
        Fixture() { states.mirrorInto(writer); }
    };

private slots:
    void blackoutFromTheBoxOrAKeyDarkensTheOutputAndStopsTheShow() {
        Fixture f;
        LevelsPage page(f.image, f.states, f.hooks);
        f.states.playing.set(true);
        page.CheckBoxBlackOut->click();
        QVERIFY(f.controls.blackout.load());
        QVERIFY(!f.controls.playing.load());
        f.states.playing.set(true);
        f.states.blackout.toggle();  // the "O" key
        QVERIFY(!page.CheckBoxBlackOut->isChecked());
        QVERIFY(!f.controls.blackout.load());
        QVERIFY(!f.controls.playing.load());  // the same chain as a click
        page.CheckBoxManual->click();
        QVERIFY(f.controls.manualMode.load());
    }

    void theLevelBarSetsOnlySelectedChannelsOfTheCurrentScene() {
        Fixture f;
        LevelsPage page(f.image, f.states, f.hooks);
        f.image.set(orv::param::CurrentScene, 3);
        f.image.set(orv::selectByte(2), 1);
        f.image.set(orv::selectByte(9), 1);
        page.ScrollBarLevelAll->setValue(200);
        QCOMPARE(f.image.DataRead(3, 2), 200);
        QCOMPARE(f.image.DataRead(3, 9), 200);
        QCOMPARE(f.image.DataRead(3, 3), 0);
        QCOMPARE(f.image.DataRead(2, 2), 0);
        QCOMPARE(f.calls, (QStringList{"selectionToImage", "showLevels"}));
    }

    void theRateBarSetsSelectedRatesAndTheModesReachTheTick() {
        Fixture f;
        RatePage page(f.image, f.states, f.hooks);
        f.image.set(orv::selectByte(4), 1);
        page.ScrollBarRateLeuel->setValue(0);
        QCOMPARE(f.image.get(orv::rateByte(4)), f.image.get(orv::param::GroupRate));
        QCOMPARE(f.image.get(orv::rateByte(5)), 0);
        QCOMPARE(f.calls, (QStringList{"selectionToImage", "showRates"}));
        page.rateModes[1]->click();
        QCOMPARE(f.controls.crossfadeMode.load(), orv::CrossfadeMode::Automatic);
        QCOMPARE(f.states.crossfade.value(), 1);
    }

    // The picture editor turns cross-fading off through the state: the
    // buttons show it and the tick gets it, as after a click on "Выкл".
    void theCrossfadeStateSetElsewhereShowsOnTheButtons() {
        Fixture f;
        RatePage page(f.image, f.states, f.hooks);
        QVERIFY(page.rateModes[0]->isChecked());
        QCOMPARE(f.controls.crossfadeMode.load(), orv::CrossfadeMode::Faders);
        f.states.crossfade.set(static_cast<int>(orv::CrossfadeMode::Off));
        QVERIFY(page.rateModes[2]->isChecked());
        QVERIFY(!page.rateModes[0]->isChecked());
        QCOMPARE(f.controls.crossfadeMode.load(), orv::CrossfadeMode::Off);
    }
};

QTEST_MAIN(UtilityPagesTest)
#include "UtilityPagesTest.moc"
