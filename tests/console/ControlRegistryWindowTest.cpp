// Every control in the registry, set by name, does what a click on its
// widget does: the same output frames and the same widget state. And a
// listener hears each change once, whatever made it.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <map>

#include "console/ConsoleControls.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/ScenePlayGroup.h"
#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "core/Quantizer.h"
#include "effects/DemoShow.h"
#include "output/OutputEngine.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "surfaces/OscService.h"
#include "surfaces/WebRemote.h"
#include "tests/console/ConsoleFixture.h"

#include <lo/lo.h>

#include <QWebSocket>
#include <memory>
#include <mutex>

namespace {

// What a change left behind: the frames of three ticks, the widget, the registry.
struct Outcome {
    QByteArray frames;
    QVariant widget;
    int registryValue = -1;
    int currentScene = -1;
    bool operator==(const Outcome&) const = default;
};

// The keys' own commands: "0", and the conveyor letters.
constexpr char ConveyorLetters[] = "QWERTYUIOPASDFGHJKL";
const QString JobPrefix = QStringLiteral("conveyor/job/");

// The widget whose objectName is the control's own name or one of its aliases.
QWidget* byObjectName(TBaseForm& f, const std::string& control) {
    if (QWidget* w = f.findChild<QWidget*>(QString::fromStdString(control))) return w;
    for (const std::string& alias : f.controls().aliasesOf(control))
        if (QWidget* w = f.findChild<QWidget*>(QString::fromStdString(alias))) return w;
    return nullptr;
}

QWidget* widgetOf(TBaseForm& f, const QString& name) {
    if (name == QStringLiteral("blackout/stop")) return f.findChild<QWidget*>(QStringLiteral("CheckBoxBlackOut"));
    if (name.startsWith(JobPrefix)) return byObjectName(f, "conveyor/" + name.mid(JobPrefix.size()).toStdString());
    if (name == SceneNextName || name == ScenePreviousName) return f.scenePlay().ScrollBarStep;
    if (name == TempoFasterName || name == TempoSlowerName) return f.scenePlay().ScrollBarTemp;
    if (name == QStringLiteral("crossfade")) return f.findChild<QAbstractButton*>(QStringLiteral("RadioGroupRateItem2"));
    return byObjectName(f, name.toStdString());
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
    if (c.name == "crossfade") return 2;
    if (c.kind == orv::ControlKind::Value) return now + 1;
    if (c.kind == orv::ControlKind::Switch) {
        auto* b = qobject_cast<QAbstractButton*>(widgetOf(f, QString::fromStdString(c.name)));
        return b && exclusive(b) ? 1 : (now ? 0 : 1);
    }
    return 1;
}

// What the operator's hand does on the widget, or on the key.
void click(TBaseForm& f, const orv::ControlInfo& c) {
    const QString name = QString::fromStdString(c.name);
    QWidget* w = widgetOf(f, name);
    if (name == QStringLiteral("blackout/stop")) return f.keys().FormKeyDown('0');
    if (name.startsWith(JobPrefix)) return f.keys().FormKeyDown(ConveyorLetters[name.mid(JobPrefix.size()).toInt() - 1]);
    if (name == SceneNextName) return f.scenePlay().ScrollBarStep->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (name == ScenePreviousName) return f.scenePlay().ScrollBarStep->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Faster is a shorter beat: a step down the tempo bar.
    if (name == TempoFasterName) return f.scenePlay().ScrollBarTemp->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (name == TempoSlowerName) return f.scenePlay().ScrollBarTemp->triggerAction(QAbstractSlider::SliderSingleStepAdd);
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
    // OSC on the desk's controls, listening on loopback at port (settings
    // in the working folder's file of that name).
    std::unique_ptr<OscService> loopbackOsc(TBaseForm& f, const QString& iniName, int port) {
        const std::string ini = fx_.inHome(iniName).toStdString();
        orv::SurfaceSettings surfaces;
        surfaces.oscEnabled = true;
        surfaces.oscPort = port;
        surfaces.oscAddress = "loopback";
        orv::WriteSurfaceSettings(ini, surfaces, orv::SurfaceSection::Osc);
        return std::make_unique<OscService>(f.controls(), ini);
    }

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

    // Every action waits for the beat of the own tempo, a beat every 500 ms
    // from t0; the quantizer's clock reads `now`.
    static void everyPressOnTheBeat(TBaseForm& f, orv::PeriodicTicker::Clock::time_point t0,
                                    const orv::PeriodicTicker::Clock::time_point& now) {
        f.quantizer().setClock([&now] { return now; });
        orv::QuantizeSettings settings;
        settings.actions.fill("beat");
        f.quantizer().configure(settings);
        f.engine().beatClock().restart(500, t0);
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
        // A channel's level has no widget of its own to click: its own test
        // below; a reading (a press waiting) is set by nobody.
        for (const orv::ControlInfo& c : f.controls().controls())
            if (!c.name.starts_with("channel/") && !c.readOnly) QTest::newRow(c.name.c_str()) << QString::fromStdString(c.name);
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
    // sequencer's scene change: each change is heard once, with who made it
    // (a key's command carries the key to what it sets).
    void aListenerHearsEveryChangeOnceWhateverMadeIt() {
        TBaseForm& f = start();
        QStringList heard;
        std::vector<orv::ChangeSource> blackoutBy;
        f.controls().listen([&](const orv::ControlInfo& c, int v) {
            heard << QStringLiteral("%1=%2").arg(QString::fromStdString(c.name)).arg(v);
            if (c.name == "blackout") blackoutBy.push_back(f.controls().origin().source);
        });
        const auto only = [&heard](const QString& prefix) {
            QStringList out;
            for (const QString& h : heard)
                if (h.startsWith(prefix + "=")) out << h;
            heard.clear();
            return out;
        };
        f.findChild<QAbstractButton*>(QStringLiteral("CheckBoxBlackOut"))->click();
        QCOMPARE(only("blackout"), QStringList{"blackout=1"});
        f.keys().FormKeyDown('0');
        QCOMPARE(only("blackout"), QStringList{"blackout=0"});
        QCOMPARE(blackoutBy, (std::vector<orv::ChangeSource>{orv::ChangeSource::Desk, orv::ChangeSource::Keys}));
        f.controls().set("CheckBoxChsZ", 1);
        f.controls().set("CheckBoxChsZ", 1);
        QCOMPARE(only("picture/10"), QStringList{"picture/10=1"});
        f.keys().FormKeyDown('Z');
        f.keys().FormKeyUp('Z');
        QCOMPARE(only("picture/10"), QStringList{"picture/10=0"});  // already on: only the release is a change
        f.image().RaschetAdr(f.image().currentScene());
        f.image().DataWrite(static_cast<std::uint8_t>(f.image().currentScene()), 1, 201);
        f.ReturnPageControlAll();
        QCOMPARE(only("strip/1"), QStringList{"strip/1=201"});
        f.scenePlay().SpeedButtonPlay->click();
        QCOMPARE(only("play"), QStringList{"play=1"});
        f.keys().FormKeyDown(187);  // "=": stop
        QCOMPARE(only("stop"), QStringList{"stop=1"});
        f.controls().set("SceneNext", 1);
        QCOMPARE(only("scene"), QStringList{"scene=3"});
    }

    // The conveyor's mode buttons are one choice: switching it, every surface
    // hears the old mode go off and the new one come on, once each, and
    // shows one mode lit.
    void everySurfaceHearsTheOldConveyorModeGoOff() {
        TBaseForm& f = start();
        const QString key = QStringLiteral("00112233445566778899aabbccddeeff");
        WebRemote remote(f.controls(), key);
        quint16 port = 23000 + static_cast<quint16>(QCoreApplication::applicationPid() % 20000);
        while (!remote.start(port)) ++port;
        QWebSocket page(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QStringList pageHeard;
        connect(&page, &QWebSocket::textMessageReceived, this, [&](const QString& m) { pageHeard << m; });
        page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?key=%2").arg(port).arg(key)));
        QTRY_COMPARE(remote.clientCount(), 1);

        const int oscPort = port + 1;
        const auto oscService = loopbackOsc(f, QStringLiteral("osc.ini"), oscPort);
        OscService& osc = *oscService;
        QVERIFY2(osc.stateText().startsWith(QStringLiteral("слушает")), qPrintable(osc.stateText()));
        struct Tablet {
            std::mutex lock;
            QStringList heard;
        } tablet;
        lo_server_thread tabletServer = lo_server_thread_new(nullptr, nullptr);
        lo_server_thread_add_method(
            tabletServer, nullptr, "i",
            [](const char* path, const char*, lo_arg** argv, int, lo_message, void* t) {
                auto& to = *static_cast<Tablet*>(t);
                const std::lock_guard<std::mutex> hold(to.lock);
                to.heard << QStringLiteral("%1=%2").arg(QString::fromLatin1(path)).arg(argv[0]->i);
                return 0;
            },
            &tablet);
        lo_server_thread_start(tabletServer);
        lo_address console = lo_address_new("127.0.0.1", std::to_string(oscPort).c_str());
        // The tablet speaks once, and so is told of changes from then on.
        lo_send_from(console, lo_server_thread_get_server(tabletServer), LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", 0);
        QTRY_COMPARE(osc.stateText(), QStringLiteral("слушает порт %1, поверхностей: 1").arg(oscPort));
        const auto tabletHeard = [&tablet] {
            const std::lock_guard<std::mutex> hold(tablet.lock);
            return tablet.heard;
        };

        QCOMPARE(f.controls().value("SpeedButtonKonvHand"), std::optional<int>(1));
        pageHeard.clear();
        f.findChild<QAbstractButton*>(QStringLiteral("SpeedButtonKonvSpis"))->click();
        const QString off = QStringLiteral("{\"c\":\"conveyor/manual\",\"v\":0}");
        const QString on = QStringLiteral("{\"c\":\"conveyor/run\",\"v\":1}");
        QTRY_VERIFY(pageHeard.contains(on) && pageHeard.contains(off));
        QTRY_VERIFY(tabletHeard().contains(QStringLiteral("/orvantis/conveyor/run=1")) &&
                    tabletHeard().contains(QStringLiteral("/orvantis/conveyor/manual=0")));
        QTest::qWait(200);
        QCOMPARE(pageHeard.count(off), 1);
        QCOMPARE(pageHeard.count(on), 1);
        QCOMPARE(tabletHeard().count(QStringLiteral("/orvantis/conveyor/manual=0")), 1);
        QCOMPARE(tabletHeard().count(QStringLiteral("/orvantis/conveyor/run=1")), 1);
        // What each shows: one mode lit.
        int lit = 0;
        for (const char* mode : {"SpeedButtonKonvHand", "SpeedButtonKonvSpis", "SpeedButtonKonvSpisBegin", "SpeedButtonKonvOff"})
            lit += f.controls().value(mode).value_or(0);
        QCOMPARE(lit, 1);
        lo_address_free(console);
        lo_server_thread_free(tabletServer);
    }

    // A bar shows the position the model holds: a set beyond the bar's range
    // (the scene bar ends at the show's last scene but one) leaves the model
    // where the bar could go, told once; the bar's own move is a set from
    // the desk, heard once, and the model follows it.
    void aBarShowsThePositionTheModelHolds() {
        TBaseForm& f = start();
        QScrollBar* scene = f.scenePlay().ScrollBarStep;
        std::vector<std::pair<int, orv::ChangeSource>> heard;
        f.controls().listen([&](const orv::ControlInfo& c, int v) {
            if (c.name == "scene") heard.emplace_back(v, f.controls().origin().source);
        });
        const int last = scene->maximum();
        QVERIFY(last < 255);
        QVERIFY(f.controls().set("scene", 255, orv::ChangeOrigin::Osc));
        QCOMPARE(scene->value(), last);
        QCOMPARE(f.controls().value("scene"), last);
        QCOMPARE(heard, (std::vector<std::pair<int, orv::ChangeSource>>{{last, orv::ChangeSource::Osc}}));
        heard.clear();
        QVERIFY(f.controls().set("scene", 255, orv::ChangeOrigin::Osc));  // already there: nobody told
        QVERIFY(heard.empty());
        scene->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the operator's click on the bar's arrow
        QCOMPARE(f.controls().value("scene"), last - 1);
        QCOMPARE(heard, (std::vector<std::pair<int, orv::ChangeSource>>{{last - 1, orv::ChangeSource::Desk}}));
        // A strip follows the page: the model has what strip 1 shows.
        QScrollBar* page = f.findChild<QScrollBar*>(QStringLiteral("ScrolbarVertPos"));
        page->setValue(10);
        QCOMPARE(f.controls().value("strip/1"), f.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->value());
        QCOMPARE(f.controls().value("strip/1"), f.controls().value("channel/11"));
    }

    // A change from OSC carries which sender made it: two tablets, two
    // numbers, each the same every time.
    void anOscChangeCarriesItsSender() {
        TBaseForm& f = start();
        const int oscPort = 24000 + static_cast<int>(QCoreApplication::applicationPid() % 20000);
        const auto osc = loopbackOsc(f, QStringLiteral("osc-senders.ini"), oscPort);
        QVERIFY2(osc->stateText().startsWith(QStringLiteral("слушает")), qPrintable(osc->stateText()));
        std::vector<orv::ChangeOrigin> origins;
        const auto id = f.controls().listen([&](const orv::ControlInfo& c, int) {
            if (c.name == "blackout") origins.push_back(f.controls().origin());
        });
        lo_server_thread first = lo_server_thread_new(nullptr, nullptr), second = lo_server_thread_new(nullptr, nullptr);
        lo_address console = lo_address_new("127.0.0.1", std::to_string(oscPort).c_str());
        const auto send = [&](lo_server_thread from, int value) {
            lo_send_from(console, lo_server_thread_get_server(from), LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", value);
        };
        send(first, 1);
        QTRY_COMPARE(origins.size(), std::size_t{1});
        send(second, 0);
        QTRY_COMPARE(origins.size(), std::size_t{2});
        send(first, 1);
        QTRY_COMPARE(origins.size(), std::size_t{3});
        for (const orv::ChangeOrigin& o : origins) QVERIFY(o.source == orv::ChangeSource::Osc && !o.atDesk());
        QVERIFY(origins[0].sender != origins[1].sender);
        QCOMPARE(origins[2].sender, origins[0].sender);
        f.controls().forget(id);
        lo_address_free(console);
        lo_server_thread_free(first);
        lo_server_thread_free(second);
    }

    // The desk's tempo bar runs the other way from a surface's fader: up is faster.
    void theTempoIsFasterUpEverySurface() {
        TBaseForm& f = start();
        const orv::ControlInfo* tempo = f.controls().find("ScrollBarTemp");
        QVERIFY(tempo && tempo->upIsLess);
        const auto set = [&f](double share) {
            f.controls().set("ScrollBarTemp", orv::fromParameter(*f.controls().find("ScrollBarTemp"), share));
            return f.scenePlay().ScrollBarTemp->value();  // the beat's length grows with it
        };
        QVERIFY(set(0.9) < set(0.1));
        for (const orv::ControlInfo& c : f.controls().controls())
            if (c.kind == orv::ControlKind::Value && c.name != "tempo") QVERIFY2(!c.upIsLess, c.name.c_str());
    }

    // Nothing that makes, opens, saves or deletes a show or a file is there.
    void noFileCommandIsAControl() {
        TBaseForm& f = start();
        for (const char* name : {"SpeedButtonNEW", "SpeedButtonOPEN", "SpeedButtonSAVE", "SpeedButtonSAVEAS",
                                 "SpeedButtonKonvNew", "SpeedButtonCLEAR", "SpeedButtonDELSCEN"})
            QVERIFY2(!f.controls().find(name), name);
        for (const orv::ControlInfo& c : f.controls().controls())
            if (!c.name.starts_with("channel/") && !c.readOnly) QVERIFY2(widgetOf(f, QString::fromStdString(c.name)), c.name.c_str());
    }

    void everyNameByMeaningIsTheDeskControlItStandsFor() {
        TBaseForm& f = start();
        for (const auto& [meaning, objectName] : orv::meaningNames()) {
            const orv::ControlInfo* byMeaning = f.controls().find(meaning);
            QVERIFY2(byMeaning, meaning.c_str());
            QCOMPARE(byMeaning, f.controls().find(objectName));
        }
        for (int n = 1; n <= 20; ++n) QVERIFY(f.controls().find("conveyor/" + std::to_string(n)));
        QCOMPARE(f.controls().find("CheckBoxBlackOut")->name, std::string("blackout"));  // the name by meaning is its own
    }

    // channel/7 is channel 7 whatever page the strips show: set through the
    // model, it shows on the strip while the page shows it, and a knob bound
    // to it keeps moving channel 7 after the page moves on.
    // A surface's channel/7 goes to the fader bank, not through the strip's
    // bar: the bar only shows it (none of its signals runs), the channel is
    // told once and the strip once, and the output and the scene take it.
    void aSurfacesChannelLevelRunsNoWidgetAndIsToldOnce() {
        TBaseForm& f = start();
        orv::ControlRegistry& controls = f.controls();
        QVERIFY(controls.set("page", 0));
        QScrollBar* bar = f.faderPage().faders[6];
        int barSignals = 0;
        connect(bar, &QScrollBar::valueChanged, this, [&barSignals] { ++barSignals; });  // a slot that must not run
        std::map<std::string, int> told;
        const auto id = controls.listen([&](const orv::ControlInfo& c, int) { ++told[c.name]; });
        QVERIFY(controls.set("channel/7", 120, orv::ChangeOrigin::Osc));
        QCOMPARE(barSignals, 0);
        QCOMPARE(told["channel/7"], 1);
        QCOMPARE(told["strip/7"], 1);
        QCOMPARE(told.size(), std::size_t{2});
        QCOMPARE(bar->value(), 120);
        QCOMPARE(static_cast<int>(f.engine().controls().faderLevel[6].load()), 120);
        QCOMPARE(static_cast<int>(f.image().DataRead(f.image().currentScene(), 7)), 120);
        // The strip by its own name, the same way.
        told.clear();
        QVERIFY(controls.set("strip/7", 60, orv::ChangeOrigin::Midi));
        QCOMPARE(barSignals, 0);
        QCOMPARE(told["channel/7"], 1);
        QCOMPARE(told["strip/7"], 1);
        QCOMPARE(bar->value(), 60);
        // The operator's drag is told once each too.
        told.clear();
        bar->setValue(70);
        QCOMPARE(told["channel/7"], 1);
        QCOMPARE(told["strip/7"], 1);
        QCOMPARE(static_cast<int>(f.image().DataRead(f.image().currentScene(), 7)), 70);
        controls.forget(id);
    }

    // A surface's set reaches the console without a widget in the chain:
    // with a failing slot on every bar and box that shows these controls,
    // each set still takes effect, and the widgets show it.
    void aSurfacesSetRunsNoWidgetOfTheControlsItShows() {
        TBaseForm& f = start();
        orv::ControlRegistry& controls = f.controls();
        QStringList ran;
        QList<QWidget*> views;
        for (QScrollBar* bar : f.faderPage().faders) views << bar;
        views << f.scenePlay().ScrollBarStep << f.scenePlay().ScrollBarTemp << f.faderPage().ScrolbarVertPos
              << f.scenePlay().SpeedButtonPlay << f.scenePlay().SpeedButtonStop;
        for (const char* name : {"CheckBoxBlackOut", "CheckBoxManual", "SpeedButtonMacrosOut", "CheckBoxChs2",
                                 "RadioGroupRateItem0", "RadioGroupRateItem1", "RadioGroupRateItem2"})
            views << f.findChild<QWidget*>(QString::fromLatin1(name));
        for (QWidget* w : views) {
            QVERIFY(w);
            const QString name = w->objectName();
            if (auto* bar = qobject_cast<QAbstractSlider*>(w))
                connect(bar, &QAbstractSlider::valueChanged, this, [&ran, name] { ran << name; });
            if (auto* box = qobject_cast<QAbstractButton*>(w))
                connect(box, &QAbstractButton::toggled, this, [&ran, name] { ran << name; });
        }
        struct Case {
            const char* control;
            int value;
            const char* view;  // the widget that shows it, and its state after
            QVariant shown;
        };
        const Case cases[] = {
            {"strip/3", 99, "ScrollBar3", 99},
            {"channel/7", 88, "ScrollBar7", 88},
            {"page", 5, "ScrolbarVertPos", 5},
            {"scene", 1, "ScrollBarStep", 1},
            {"tempo", 30, "ScrollBarTemp", 30},
            {"crossfade", 1, "RadioGroupRateItem1", true},
            {"manual", 1, "CheckBoxManual", true},
            {"picture/2", 1, "CheckBoxChs2", true},
            {"blackout", 1, "CheckBoxBlackOut", true},
            {"macro", 1, "SpeedButtonMacrosOut", true},
            {"play", 1, "SpeedButtonPlay", true},
            {"stop", 1, "SpeedButtonStop", true},
        };
        for (const Case& c : cases) {
            QVERIFY2(controls.set(c.control, c.value, orv::ChangeOrigin::Osc), c.control);
            QVERIFY2(ran.isEmpty(), qPrintable(QString::fromLatin1(c.control) + ": " + ran.join(QLatin1Char(' '))));
            QCOMPARE(stateOf(f.findChild<QWidget*>(QString::fromLatin1(c.view))), c.shown);
            if (std::string_view(c.control) != "play" && std::string_view(c.control) != "stop")
                QCOMPARE(controls.value(c.control), c.value);
        }
        QCOMPARE(f.engine().controls().pageOffset.load(), 5);
        QCOMPARE(int(f.engine().controls().faderLevel[1].load()), int(f.image().DataRead(1, 8)));  // strip 2 shows channel 8 of scene 1
        QCOMPARE(f.image().get(orv::param::Temp), 30);
        QVERIFY(f.engine().controls().macroOut.load());
        QVERIFY(!f.engine().controls().playing.load());
    }

    // Quantized, the desk's own click waits like every surface's press: the
    // box shows half a check until the beat's frame carries the picture;
    // a remote page and a MIDI controller are told it waits.
    void aDeskClickWaitsForTheBeatAsEverySurfacesPressDoes() {
        TBaseForm& f = start();
        orv::Quantizer& quantizer = f.quantizer();
        const auto t0 = orv::PeriodicTicker::Clock::now() + std::chrono::seconds(5);
        auto now = t0 + std::chrono::milliseconds(100);
        everyPressOnTheBeat(f, t0, now);
        std::vector<std::pair<std::string, int>> heard;
        f.controls().listen([&](const orv::ControlInfo& c, int v) {
            if (c.name == "picture/2" || c.name == "wait/picture/2") heard.emplace_back(c.name, v);
        });
        auto* box = f.findChild<QCheckBox*>(QStringLiteral("CheckBoxChs2"));
        const auto marked = [box] { return box->property("waiting").toBool(); };
        box->click();
        QVERIFY(marked());
        QVERIFY(!box->isChecked());
        QVERIFY(!f.states().pictures[1].value());
        f.engine().tick(t0 + std::chrono::milliseconds(450));
        QVERIFY(!f.engine().controls().pictureShown(1));
        f.engine().tick(t0 + std::chrono::milliseconds(500));
        QVERIFY(f.engine().controls().pictureShown(1));
        quantizer.takeLanded();
        QVERIFY(box->isChecked());
        QVERIFY(!marked());
        QCOMPARE(heard, (std::vector<std::pair<std::string, int>>{{"wait/picture/2", 1}, {"picture/2", 1}, {"wait/picture/2", 0}}));
        // A second click before the beat takes the press back.
        now = t0 + std::chrono::milliseconds(600);
        box->click();  // off at once (release=now)
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(marked());
        box->click();
        QVERIFY(!marked());
        QVERIFY(!box->isChecked());
        QVERIFY(!quantizer.waiting("picture/2"));
        f.engine().tick(t0 + std::chrono::milliseconds(1000));
        QVERIFY(!f.engine().controls().pictureShown(1));
    }

    // The rest of the desk's quantized presses: Play, the scene bar and a
    // conveyor entry each wait marked for the beat, as a surface's press
    // does; a conveyor key's job from OSC loads its show on the beat.
    void theDesksPlaySceneBarAndConveyorWaitMarkedForTheBeat() {
        TBaseForm& f = start();
        orv::Quantizer& quantizer = f.quantizer();
        const auto t0 = orv::PeriodicTicker::Clock::now() + std::chrono::seconds(5);
        auto now = t0 + std::chrono::milliseconds(100);
        everyPressOnTheBeat(f, t0, now);
        const auto marked = [&f](const char* name) {
            return f.findChild<QWidget*>(QString::fromLatin1(name))->property("waiting").toBool();
        };
        const auto beat = [&](int ms) {
            f.engine().tick(t0 + std::chrono::milliseconds(ms));
            quantizer.takeLanded();
        };

        // A conveyor key's job, from OSC: the entry's show loads on the beat (scene 0).
        QCOMPARE(f.image().currentScene(), 2);
        QVERIFY(f.controls().set("conveyor/job/1", 1, orv::ChangeOrigin::Osc));
        QVERIFY(marked("SpeedButton1"));
        beat(450);
        QCOMPARE(f.image().currentScene(), 2);
        beat(500);
        QCOMPARE(f.image().currentScene(), 0);
        QVERIFY(!marked("SpeedButton1"));

        // The scene bar: the bar stays where the scene is, its label marked; dragged on, the newest scene waits.
        auto* bar = f.findChild<QScrollBar*>(QStringLiteral("ScrollBarStep"));
        now = t0 + std::chrono::milliseconds(600);
        bar->setValue(3);
        QCOMPARE(bar->value(), 0);
        QVERIFY(marked("LabelStep"));
        bar->setValue(4);
        bar->setValue(4);
        QVERIFY(quantizer.waiting("scene"));
        beat(1000);
        QCOMPARE(f.image().currentScene(), 4);
        QCOMPARE(bar->value(), 4);
        QVERIFY(!marked("LabelStep"));
        // The remote's step lands on the next beat the same way.
        now = t0 + std::chrono::milliseconds(1100);
        QVERIFY(f.controls().set("scene/previous", 1, orv::ChangeOrigin::Remote));
        QVERIFY(marked("LabelStep"));
        beat(1500);
        QCOMPARE(f.image().currentScene(), 3);
        QCOMPARE(bar->value(), 3);

        // A desk entry click in the hand mode: the entry's show loads on the beat.
        now = t0 + std::chrono::milliseconds(1600);
        f.findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
        QVERIFY(marked("SpeedButton1"));
        QCOMPARE(f.image().currentScene(), 3);
        beat(2000);
        QCOMPARE(f.image().currentScene(), 0);
        QVERIFY(!marked("SpeedButton1"));

        // Play from the desk: marked until the beat starts the show.
        now = t0 + std::chrono::milliseconds(2100);
        f.findChild<QAbstractButton*>(QStringLiteral("SpeedButtonPlay"))->click();
        QVERIFY(marked("SpeedButtonPlay"));
        QVERIFY(!f.states().playing.value());
        beat(2500);
        QVERIFY(f.states().playing.value());
        QVERIFY(!marked("SpeedButtonPlay"));
    }

    void aChannelControlStaysOnItsChannelWhenThePageMoves() {
        TBaseForm& f = start();
        orv::ControlRegistry& controls = f.controls();
        std::vector<std::pair<std::string, int>> heard;
        const auto id = controls.listen([&](const orv::ControlInfo& c, int v) {
            if (c.name.starts_with("channel/")) heard.emplace_back(c.name, v);
        });
        QVERIFY(controls.set("page", 0));
        QVERIFY(controls.set("channel/7", 120, orv::ChangeOrigin::Osc));
        QCOMPARE(f.faderPage().faders[6]->value(), 120);
        QCOMPARE(controls.value("channel/7"), 120);
        QVERIFY(std::find(heard.begin(), heard.end(), std::pair<std::string, int>{"channel/7", 120}) != heard.end());

        QVERIFY(controls.set("page", 20));  // the strips show channels 21..47
        const int stripBefore = f.faderPage().faders[6]->value();
        heard.clear();
        QVERIFY(controls.set("channel/7", 33, orv::ChangeOrigin::Midi));
        QCOMPARE(f.faderPage().faders[6]->value(), stripBefore);  // channel 27's strip did not move
        QCOMPARE(controls.value("channel/7"), 33);
        QCOMPARE(int(f.core().image().DataRead(f.core().image().currentScene(), 7)), 33);
        QVERIFY(std::find(heard.begin(), heard.end(), std::pair<std::string, int>{"channel/7", 33}) != heard.end());
        controls.forget(id);
    }
};

QTEST_MAIN(ControlRegistryWindowTest)
#include "ControlRegistryWindowTest.moc"
