// A control state emits only on a real change, and a box bound to it runs
// the same chain whether the operator clicks it or a key sets the state.
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include "controls/ControlState.h"
#include "output/OutputControls.h"
#include "output/OutputWriter.h"

class ControlStateTest : public QObject {
    Q_OBJECT

private slots:
    void emitsOnlyOnARealChange() {
        BoolState state;
        QSignalSpy spy(&state, &BoolState::changed);
        state.set(false);
        QCOMPARE(spy.count(), 0);
        state.set(true);
        state.set(true);
        state.toggle();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    void aBoundBoxAndItsStateFollowEachOtherAndTheTickSeesIt() {
        orv::OutputControls controls;
        orv::OutputWriter writer{controls};
        ControlStates states;
        states.mirrorInto(writer);
        QCheckBox box;
        bindButton(&box, states.blackout);
        QSignalSpy boxToggled(&box, &QCheckBox::toggled);
        QSignalSpy stateChanged(&states.blackout, &BoolState::changed);

        box.click();  // the operator
        QVERIFY(states.blackout.value());
        QVERIFY(controls.blackout.load());
        QCOMPARE(stateChanged.count(), 1);

        states.blackout.toggle();  // a key
        QVERIFY(!box.isChecked());
        QVERIFY(!controls.blackout.load());
        QCOMPARE(boxToggled.count(), 2);  // the box raised its own chain both times
        QCOMPARE(stateChanged.count(), 2);

        states.macroOut.set(true);
        QVERIFY(controls.macroOut.load());
    }
};

QTEST_MAIN(ControlStateTest)
#include "ControlStateTest.moc"
