// A console state tells only of a real change, and a box bound to it shows
// it: a click sets the state, and a key's change shows on the box.
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "output/OutputControls.h"
#include "output/OutputWriter.h"

class ControlStateTest : public QObject {
    Q_OBJECT

private slots:
    void tellsOnlyOfARealChange() {
        orv::Flag state;
        std::vector<bool> told;
        state.listen([&](bool on) { told.push_back(on); });
        state.set(false);
        QVERIFY(told.empty());
        state.set(true);
        state.set(true);
        state.toggle();
        QCOMPARE(told, (std::vector<bool>{true, false}));
    }

    // A listener that forgets itself, or another, while it is told: the
    // rest are told once each, the forgotten never again.
    void listenersMayForgetWhileTheyAreTold() {
        orv::Choice state;
        std::vector<int> heard;
        orv::Choice::ListenerId first = 0, second = 0;
        first = state.listen([&](int v) {
            heard.push_back(10 + v);
            state.forget(first);
        });
        second = state.listen([&](int v) {
            heard.push_back(20 + v);
            state.forget(second + 1);  // the third, not yet told
        });
        state.listen([&](int v) { heard.push_back(30 + v); });
        state.listen([&](int v) { heard.push_back(40 + v); });
        state.set(1);
        state.set(2);
        QCOMPARE(heard, (std::vector<int>{11, 21, 41, 22, 42}));
    }

    void aBoundBoxAndItsStateFollowEachOtherAndTheTickSeesIt() {
        orv::OutputControls controls;
        orv::OutputWriter writer{controls};
        orv::ConsoleState states;
        states.mirrorInto(writer);
        QCheckBox box;
        bindButton(&box, states.blackout);
        QSignalSpy boxToggled(&box, &QCheckBox::toggled);
        int changes = 0;
        states.blackout.listen([&](bool) { ++changes; });

        box.click();  // the operator
        QVERIFY(states.blackout.value());
        QVERIFY(controls.blackout.load());
        QCOMPARE(changes, 1);

        states.blackout.toggle();  // a key
        QVERIFY(!box.isChecked());
        QVERIFY(!controls.blackout.load());
        QCOMPARE(boxToggled.count(), 1);  // the box only shows a change made elsewhere: none of its signals runs
        QCOMPARE(changes, 2);

        // "M" darkens the rest, and the dark stays when it is let go.
        states.macroOut.set(true);
        QVERIFY(controls.macroOut.load());
        QVERIFY(controls.blackout.load());
        QVERIFY(box.isChecked());
        states.playing.set(true);
        states.macroOut.set(false);
        QVERIFY(!controls.macroOut.load());
        QVERIFY(controls.blackout.load());
        QVERIFY(controls.playing.load());  // the blackout stayed as it was: the show plays on
        states.blackout.set(false);  // a blackout, either way, stops the show
        QVERIFY(!controls.playing.load());
    }

    // A box that goes away stops following its state.
    void aGoneBoxFollowsNoMore() {
        orv::Flag state;
        auto box = std::make_unique<QCheckBox>();
        bindButton(box.get(), state);
        box.reset();
        state.set(true);  // would reach a dead box
        QVERIFY(state.value());
    }
};

QTEST_MAIN(ControlStateTest)
#include "ControlStateTest.moc"
