// Every control in the registry, set by name, does what a click on its
// widget does: the same output frames and the same widget state. And a
// listener hears each change once, whatever made it.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "console/ConsoleControls.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/ScenePlayGroup.h"
#include "controls/ControlRegistry.h"
#include "effects/DemoShow.h"
#include "output/OutputEngine.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "tests/console/ConsoleFixture.h"

namespace {

// What a change left behind: the frames of three ticks, the widget, the registry.
struct Outcome {
    QByteArray frames;
    QVariant widget;
    int registryValue = -1;
    int currentScene = -1;
    bool operator==(const Outcome&) const = default;
};

QWidget* widgetOf(TBaseForm& f, const QString& name) {
    if (name == SceneNextName || name == ScenePreviousName) return f.scenePlay().ScrollBarStep;
    if (name == QStringLiteral("RadioGroupRate")) return f.findChild<QAbstractButton*>(QStringLiteral("RadioGroupRateItem2"));
    return f.findChild<QWidget*>(name);
}

QVariant stateOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) return s->value();
    return {};
}

bool exclusive(QAbstractButton* b) { return b->autoExclusive() || (b->group() && b->group()->exclusive()); }

// The value a registry set gives, matching the click below.
int registryTarget(TBaseForm& f, const orv::ControlInfo& c) {
    const int now = f.controls().value(c.name).value_or(0);
    if (c.name == "RadioGroupRate") return 2;
    if (c.kind == orv::ControlKind::Value) return now + 1;
    if (c.kind == orv::ControlKind::Switch) {
        auto* b = qobject_cast<QAbstractButton*>(widgetOf(f, QString::fromStdString(c.name)));
        return b && exclusive(b) ? 1 : (now ? 0 : 1);
    }
    return 1;
}

// What the operator's hand does on the widget.
void click(TBaseForm& f, const orv::ControlInfo& c) {
    const QString name = QString::fromStdString(c.name);
    QWidget* w = widgetOf(f, name);
    if (name == SceneNextName) return f.scenePlay().ScrollBarStep->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (name == ScenePreviousName) return f.scenePlay().ScrollBarStep->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) return s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->click();
    QFAIL(qPrintable("no widget to click for " + name));
}

}  // namespace

class ControlRegistryWindowTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

    // The demo show at scene 2, conveyor entry 1 holding it too, the tick
    // driven by hand on a fixed clock.
    TBaseForm& start() {
        orv::ShowImage show;
        orv::makeDemoShow(show);
        show.set(orv::param::CurrentScene, 2);
        const QString path = fx_.inShowDir(QStringLiteral("Demo.orv"));
        if (!orv::writeShowFile(path.toStdString(), show).ok()) qFatal("the demo show could not be written");
        orv::Settings s;
        s.lastFile = path.toStdString();
        s.conveyor[0] = path.toStdString();
        orv::WriteIniFile(fx_.inShowDir(QStringLiteral("Orvy.ini")).toStdString(), s);
        TBaseForm& f = fx_.start();
        f.engine().stopTick();
        return f;
    }

    Outcome outcome(TBaseForm& f, const orv::ControlInfo& c, orv::PeriodicTicker::Clock::time_point t0) {
        Outcome o;
        for (int k = 1; k <= 3; ++k) {
            f.engine().tick(t0 + std::chrono::milliseconds(50 * k));
            for (std::size_t slot = 0; slot < orv::FrameSize; ++slot)
                o.frames.append(static_cast<char>(f.engine().outputFrame().get(slot)));
        }
        o.widget = stateOf(widgetOf(f, QString::fromStdString(c.name)));
        o.registryValue = f.controls().value(c.name).value_or(-1);
        o.currentScene = f.image().currentScene();
        return o;
    }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() {
        fx_.closeWindow();
    }

    void settingAControlByNameDoesWhatAClickDoes_data() {
        QTest::addColumn<QString>("name");
        fx_.setUpHome();
        TBaseForm& f = start();
        for (const orv::ControlInfo& c : f.controls().controls())
            QTest::newRow(c.name.c_str()) << QString::fromStdString(c.name);
        fx_.closeWindow();
    }
    void settingAControlByNameDoesWhatAClickDoes() {
        QFETCH(QString, name);
        const auto t0 = orv::PeriodicTicker::Clock::now();
        Outcome byName, byClick;
        for (const bool viaRegistry : {true, false}) {
            fx_.setUpHome();
            TBaseForm& f = start();
            const orv::ControlInfo info = *f.controls().find(name.toStdString());
            f.engine().tick(t0);
            if (viaRegistry) QVERIFY(f.controls().set(info.name, registryTarget(f, info)));
            else click(f, info);
            (viaRegistry ? byName : byClick) = outcome(f, info, t0);
            fx_.closeWindow();
        }
        QCOMPARE(byName.widget, byClick.widget);
        QCOMPARE(byName.registryValue, byClick.registryValue);
        QCOMPARE(byName.currentScene, byClick.currentScene);
        QVERIFY2(byName.frames == byClick.frames, "the output frames differ");
    }

    // A click, a key, the registry, a refresh from the show image and the
    // sequencer's scene change: each change is heard once.
    void aListenerHearsEveryChangeOnceWhateverMadeIt() {
        TBaseForm& f = start();
        QStringList heard;
        f.controls().listen([&heard](const orv::ControlInfo& c, int v) {
            heard << QStringLiteral("%1=%2").arg(QString::fromStdString(c.name)).arg(v);
        });
        const auto only = [&heard](const QString& prefix) {
            QStringList out;
            for (const QString& h : heard)
                if (h.startsWith(prefix + "=")) out << h;
            heard.clear();
            return out;
        };
        f.findChild<QAbstractButton*>(QStringLiteral("CheckBoxBlackOut"))->click();
        QCOMPARE(only("CheckBoxBlackOut"), QStringList{"CheckBoxBlackOut=1"});
        f.keys().FormKeyDown('0');
        QCOMPARE(only("CheckBoxBlackOut"), QStringList{"CheckBoxBlackOut=0"});
        f.controls().set("CheckBoxChsZ", 1);
        f.controls().set("CheckBoxChsZ", 1);
        QCOMPARE(only("CheckBoxChsZ"), QStringList{"CheckBoxChsZ=1"});
        f.keys().FormKeyDown('Z');
        f.keys().FormKeyUp('Z');
        QCOMPARE(only("CheckBoxChsZ"), QStringList{"CheckBoxChsZ=0"});  // already on: only the release is a change
        f.image().RaschetAdr(f.image().currentScene());
        f.image().DataWrite(static_cast<std::uint8_t>(f.image().currentScene()), 1, 201);
        f.ReturnPageControlAll();
        QCOMPARE(only("ScrollBar1"), QStringList{"ScrollBar1=201"});
        f.scenePlay().SpeedButtonPlay->click();
        QCOMPARE(only("SpeedButtonPlay"), QStringList{"SpeedButtonPlay=1"});
        f.keys().FormKeyDown(187);  // "=": stop
        QCOMPARE(only("SpeedButtonStop"), QStringList{"SpeedButtonStop=1"});
        f.controls().set("SceneNext", 1);
        QCOMPARE(only("ScrollBarStep"), QStringList{"ScrollBarStep=3"});
    }

    // Nothing that makes, opens, saves or deletes a show or a file is there.
    void noFileCommandIsAControl() {
        TBaseForm& f = start();
        for (const char* name : {"SpeedButtonNEW", "SpeedButtonOPEN", "SpeedButtonSAVE", "SpeedButtonSAVEAS",
                                 "SpeedButtonKonvNew", "SpeedButtonCLEAR", "SpeedButtonDELSCEN"})
            QVERIFY2(!f.controls().find(name), name);
        for (const orv::ControlInfo& c : f.controls().controls())
            QVERIFY2(widgetOf(f, QString::fromStdString(c.name)), c.name.c_str());
    }
};

QTEST_MAIN(ControlRegistryWindowTest)
#include "ControlRegistryWindowTest.moc"
