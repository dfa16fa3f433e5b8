// The desk and the unattended player offer their surfaces the same controls:
// the same names, kinds and ranges, except the few that need a window.
#include <QtTest>
#include <map>
#include <set>

#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"
#include "show/ShowImage.h"
#include "tests/console/ConsoleFixture.h"

namespace {

std::map<std::string, orv::ControlInfo> byName(const orv::ControlRegistry& registry) {
    std::map<std::string, orv::ControlInfo> all;
    for (const orv::ControlInfo& c : registry.controls()) all.emplace(c.name, c);
    return all;
}

// The unattended player's console: a show, an engine that is never
// started, the strips and the control model.
struct Player {
    orv::Console console{std::make_unique<orv::test::FakeDriver>(), orv::ChangeOrigin::Player};
    orv::ShowImage& image = console.core.image();
    orv::OutputEngine& engine = console.engine;
    orv::ControlRegistry& registry = console.controls;
    void registerControls() { orv::registerConsoleControls(console); }
};

}  // namespace

class ControlSetsTest : public QObject {
    Q_OBJECT
    ConsoleFixture fx_;

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void theDeskAndThePlayerOfferTheSameControls() {
        TBaseForm& desk = fx_.start();
        Player p;
        p.registerControls();
        orv::ControlRegistry& player = p.registry;
        // The desk's only, and why: the player has no keyboard of its own,
        // plays one show (no conveyor of shows) and edits no scenes.
        std::set<std::string> windowOnly{"keyboard",            // the window's key map
                                         "conveyor/keys",       // the conveyor's letter keys
                                         "autoadd",             // adding scenes while editing
                                         "conveyor/manual", "conveyor/run", "conveyor/run/first",
                                         "conveyor/off"};       // the conveyor's modes
        for (int k = 1; k <= 20; ++k) windowOnly.insert("conveyor/" + std::to_string(k));  // its entries
        for (int k = 1; k <= 19; ++k) windowOnly.insert("conveyor/job/" + std::to_string(k));  // its keys' jobs
        const auto deskSet = byName(desk.controls()), playerSet = byName(player);
        QStringList differ;
        for (const auto& [name, d] : deskSet) {
            const auto p = playerSet.find(name);
            if (p == playerSet.end()) {
                if (!windowOnly.contains(name)) differ << QStringLiteral("only the desk: ") + QString::fromStdString(name);
                continue;
            }
            if (p->second.kind != d.kind || p->second.minimum != d.minimum || p->second.maximum != d.maximum ||
                p->second.upIsLess != d.upIsLess || p->second.behaviour != d.behaviour)
                differ << QStringLiteral("unlike: ") + QString::fromStdString(name);
        }
        for (const auto& [name, p] : playerSet)
            if (!deskSet.contains(name)) differ << QStringLiteral("only the player: ") + QString::fromStdString(name);
        for (const std::string& name : windowOnly)
            if (playerSet.contains(name)) differ << QStringLiteral("listed as the desk's only: ") + QString::fromStdString(name);
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
        // The names by meaning stand for the same controls on both.
        for (const char* meaning : {"blackout", "scene", "crossfade", "manual", "page", "strip/1", "strip/27", "channel/7",
                                    "tempo/faster", "blackout/stop"}) {
            const orv::ControlInfo* d = desk.controls().find(meaning);
            const orv::ControlInfo* p = player.find(meaning);
            QVERIFY2(d && p && d->name == p->name, meaning);
        }
        // A control's own name is its name by meaning; the desk's objectName
        // is its alias, on both.
        for (const auto& [meaning, objectName] : orv::meaningNames())
            for (orv::ControlRegistry* r : {&desk.controls(), &player}) {
                const orv::ControlInfo* c = r->find(objectName);
                if (r == &player && !c) continue;  // the desk's only
                QVERIFY2(c, objectName.c_str());
                QCOMPARE(c->name, meaning);
            }
    }

    // The player's scene, cross-fade, manual mode, page and strips act on
    // what its output reads, and a strip's level goes into the stopped
    // show's scene.
    void thePlayersControlsReachItsOutput() {
        Player p;
        orv::ShowImage& image = p.image;
        image.set(orv::param::LastScene, 9);
        image.DataWrite(3, 40, 77);
        image.set(orv::selectByte(40), 1);
        p.registerControls();
        orv::ControlRegistry& player = p.registry;
        const orv::OutputControls& out = p.engine.controls();
        QVERIFY(player.set("scene", 3));
        QCOMPARE(static_cast<int>(image.currentScene()), 3);
        QVERIFY(player.set("scene", 200));  // past the last scene: one beyond it, as the desk's control stands
        QCOMPARE(static_cast<int>(image.currentScene()), 10);
        QCOMPARE(player.value("scene"), 10);
        QCOMPARE(static_cast<int>(image.lastScene()), 9);  // no scene added
        player.set("scene", 3);
        QVERIFY(player.set("crossfade", 2));
        QCOMPARE(out.crossfadeMode.load(), orv::CrossfadeMode::Off);
        QVERIFY(player.set("manual", 1));
        QVERIFY(out.manualMode.load());
        // The page of channels 31..57: strip 10 is channel 40, selected, at its scene's level.
        QVERIFY(player.set("page", 30));
        QCOMPARE(static_cast<int>(out.pageOffset.load()), 30);
        QVERIFY(out.stripChecked[9].load());
        QVERIFY(!out.stripChecked[8].load());
        QCOMPARE(player.value("strip/10"), 77);
        QCOMPARE(static_cast<int>(out.faderLevel[9].load()), 77);
        QVERIFY(player.set("strip/10", 120));
        QCOMPARE(static_cast<int>(out.faderLevel[9].load()), 120);
        QCOMPARE(static_cast<int>(image.DataRead(3, 40)), 120);  // stopped: into the scene
        QCOMPARE(player.value("channel/40"), 120);
        QVERIFY(player.set("play", 1));
        QVERIFY(player.set("strip/10", 10));
        QCOMPARE(static_cast<int>(out.faderLevel[9].load()), 10);
        QCOMPARE(static_cast<int>(image.DataRead(3, 40)), 120);  // playing: the scene is kept
        QVERIFY(player.set("blackout/stop", 1));
        QVERIFY(out.blackout.load());
        QVERIFY(!out.playing.load());
    }
};

QTEST_MAIN(ControlSetsTest)
#include "ControlSetsTest.moc"
