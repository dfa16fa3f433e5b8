/*
 * Drives a control registry with plain ints, bools and lambdas in place of a window, and checks
 * what its listeners are told. A set by name is brought into range and handed to the control's
 * setter; the state behind it reports back through changed(), which reaches the listeners. Held
 * controls and readings differ in that the registry itself keeps their value. The later tests also
 * follow who made a change, through nested sets, up to the rule that decides whether a sender is
 * hearing its own echo.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"

namespace {

// A registry over plain values, told of changes as a state would tell it.
struct Rig {
    orv::ControlRegistry registry;
    int level = 10;
    bool lit = false;
    int runs = 0;
    // Name and value of each change in the order told; tests compare it whole, so an extra or
    // missing notice fails as surely as a wrong value.
    std::vector<std::pair<std::string, int>> heard;

    // The callbacks hold this, so a Rig has to stay where it was built. A set runs the setter,
    // then changed(), then the listener, all before set() returns, which is why tests can read
    // heard straight afterwards.
    Rig() {
        registry.addValue("ScrollBar1", 0, 255, [this] { return level; }, [this](int v) { setLevel(v); });
        registry.addSwitch("CheckBoxBlackOut", [this] { return lit ? 1 : 0; }, [this](int on) { setLit(on != 0); });
        registry.addCommand("SpeedButtonPlay", [this] { ++runs; });
        registry.listen([this](const orv::ControlInfo& c, int v) { heard.emplace_back(c.name, v); });
    }
    // States emit only when they change.
    void setLevel(int v) {
        // Returning here is what keeps a repeated value silent: changed() does not filter equal
        // values itself, as the origin test shows by calling it with the 11 already held and
        // expecting a notice.
        if (v == level) return;
        level = v;
        registry.changed("ScrollBar1", v);
    }
    void setLit(bool on) {
        if (on == lit) return;
        // The state is stored before it is announced, so a listener that reads the control back
        // while being told finds the new value.
        lit = on;
        registry.changed("CheckBoxBlackOut", on ? 1 : 0);
    }
};

TEST(ControlRegistry, ListsItsControlsWithKindAndRangeInOrder) {
    Rig r;
    const auto list = r.registry.controls();
    // ASSERT, not EXPECT: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "ScrollBar1");
    EXPECT_EQ(list[0].kind, orv::ControlKind::Value);
    EXPECT_EQ(list[0].maximum, 255);
    EXPECT_EQ(list[1].kind, orv::ControlKind::Switch);
    EXPECT_EQ(list[2].kind, orv::ControlKind::Command);
    EXPECT_STREQ(orv::kindName(list[2].kind), "command");
    EXPECT_EQ(r.registry.find("ScrollBar2"), nullptr);
}

TEST(ControlRegistry, SetBringsAValueIntoRange) {
    struct Case {
        const char* name;
        int set;
        int expected;
    };
    for (const Case c : {Case{"ScrollBar1", 300, 255}, Case{"ScrollBar1", -5, 0}, Case{"ScrollBar1", 77, 77},
                         Case{"CheckBoxBlackOut", 9, 1}, Case{"CheckBoxBlackOut", -1, 0}}) {
        // A new Rig for each case, starting at 10 and unlit, so no case depends on what the one
        // before left behind.
        Rig r;
        // Out of range is not a refusal: 300 is taken as 255, and set() still answers true. It
        // answers true as well when nothing moves, as with -1 on an unlit box.
        EXPECT_TRUE(r.registry.set(c.name, c.set));
        EXPECT_EQ(r.registry.value(c.name), c.expected) << c.name << " set to " << c.set;
    }
}

TEST(ControlRegistry, AnUnknownNameChangesNothing) {
    Rig r;
    EXPECT_FALSE(r.registry.set("SpeedButtonNEW", 1));
    EXPECT_FALSE(r.registry.value("SpeedButtonNEW").has_value());
    // A change reported under an unknown name is dropped quietly: no exception, no notice.
    r.registry.changed("SpeedButtonNEW", 1);
    EXPECT_TRUE(r.heard.empty());
    EXPECT_EQ(r.runs, 0);
}

TEST(ControlRegistry, ListenersHearEachChangeOnceAndNothingForNoChange) {
    Rig r;
    r.registry.set("ScrollBar1", 20);
    r.registry.set("ScrollBar1", 20);  // no change
    r.setLit(true);                    // changed elsewhere (a click, a key)
    r.registry.set("CheckBoxBlackOut", 1);
    r.registry.set("SpeedButtonPlay", 0);  // a command runs whatever the value
    // The command was set with 0 yet is told as 1, and its value reads 0 afterwards: it is an
    // event, with no state to keep.
    const std::vector<std::pair<std::string, int>> expected{{"ScrollBar1", 20}, {"CheckBoxBlackOut", 1}, {"SpeedButtonPlay", 1}};
    EXPECT_EQ(r.heard, expected);
    EXPECT_EQ(r.runs, 1);
    EXPECT_EQ(r.registry.value("SpeedButtonPlay"), 0);
}

TEST(ControlRegistry, AForgottenListenerHearsNoMore) {
    Rig r;
    int second = 0;
    const auto id = r.registry.listen([&second](const orv::ControlInfo&, int) { ++second; });
    r.registry.set("ScrollBar1", 1);
    r.registry.forget(id);
    r.registry.set("ScrollBar1", 2);
    EXPECT_EQ(second, 1);
    // The Rig's own listener heard both sets, so forgetting one id leaves the others in place.
    EXPECT_EQ(r.heard.size(), 2u);
}

TEST(ControlRegistry, AListenerMayForgetItselfWhileBeingTold) {
    Rig r;
    orv::ControlRegistry::ListenerId self = 0;
    int calls = 0;
    // Captured by reference because the id is known only once listen() has returned; a copy taken
    // here would still be 0.
    self = r.registry.listen([&](const orv::ControlInfo&, int) {
        ++calls;
        r.registry.forget(self);
    });
    r.registry.set("ScrollBar1", 1);
    r.registry.set("ScrollBar1", 2);
    EXPECT_EQ(calls, 1);
}

TEST(ControlRegistry, ANameIsRegisteredOnce) {
    Rig r;
    // Names are unique across kinds: a command cannot take a value's name.
    EXPECT_THROW(r.registry.addCommand("ScrollBar1", [] {}), std::logic_error);
}

}  // namespace

namespace {

TEST(ControlRegistry, AnAliasReachesTheSameControlAndFeedbackCarriesItsOwnName) {
    Rig r;
    r.registry.addAlias("strip/1", "ScrollBar1");
    ASSERT_NE(r.registry.find("strip/1"), nullptr);
    // The same pointer, not merely equal contents: an alias leads to the one ControlInfo, which is
    // why listeners see the control's own name.
    EXPECT_EQ(r.registry.find("strip/1"), r.registry.find("ScrollBar1"));
    EXPECT_TRUE(r.registry.set("strip/1", 40));
    EXPECT_EQ(r.registry.value("ScrollBar1"), 40);
    EXPECT_EQ(r.registry.value("strip/1"), 40);
    ASSERT_FALSE(r.heard.empty());
    EXPECT_EQ(r.heard.back().first, "ScrollBar1");
    EXPECT_EQ(r.registry.aliasesOf("ScrollBar1"), std::vector<std::string>{"strip/1"});
    EXPECT_EQ(r.registry.controls().size(), Rig().registry.controls().size());  // no control of its own
}

TEST(ControlRegistry, AnAliasNeedsAControlAndAFreeName) {
    Rig r;
    EXPECT_THROW(r.registry.addAlias("strip/9", "NoSuchControl"), std::logic_error);
    r.registry.addAlias("strip/1", "ScrollBar1");
    // Repeating an alias is refused even when it points at the same control. Aliases and control
    // names share one set of names, checked in both directions by the next two lines.
    EXPECT_THROW(r.registry.addAlias("strip/1", "ScrollBar1"), std::logic_error);
    EXPECT_THROW(r.registry.addAlias("ScrollBar1", "ScrollBar1"), std::logic_error);
    EXPECT_THROW(r.registry.addCommand("strip/1", [] {}), std::logic_error);
}

TEST(ControlRegistry, AHeldControlKeepsItsValueAndTellsOnlyAChange) {
    orv::ControlRegistry registry;
    std::vector<int> applied, told;
    registry.addHeldValue("channel/7", 0, 255, 0, [&](int v) { applied.push_back(v); });
    // A held control needs no setter: with nullptr the registry still stores the value, and 5
    // reads back as 1 below.
    registry.addHeldSwitch("blackout", 0, nullptr);
    registry.listen([&](const orv::ControlInfo& c, int v) {
        if (c.name == "channel/7") told.push_back(v);
    });
    registry.set("channel/7", 90, orv::ChangeOrigin::Osc);
    registry.set("channel/7", 90, orv::ChangeOrigin::Midi);  // no change: nobody told
    registry.set("channel/7", 999);                          // brought into range
    // The setter is given the value already brought into range, 255 and not 999, and is not run
    // for the repeated 90.
    EXPECT_EQ(applied, (std::vector<int>{90, 255}));
    EXPECT_EQ(told, (std::vector<int>{90, 255}));
    EXPECT_EQ(registry.value("channel/7"), 255);
    EXPECT_EQ(registry.find("blackout")->kind, orv::ControlKind::Switch);
    registry.set("blackout", 5);
    EXPECT_EQ(registry.value("blackout"), 1);
}

// Every change carries who made it, to the last sender; a set in another's
// chain carries that one's; a change told outside any set is the
// registry's own (the desk's, or the player's running).
TEST(ControlRegistry, EveryChangeCarriesItsOrigin) {
    orv::ControlRegistry registry{orv::ChangeOrigin::Player};
    std::vector<std::pair<std::string, orv::ChangeOrigin>> told;
    registry.addHeldValue("channel/7", 0, 255, 0, nullptr);
    registry.addHeldSwitch("blackout", 0, nullptr);
    // Setting the channel darkens too, as a chain would.
    registry.addHeldValue("channel/8", 0, 255, 0, [&](int) { registry.set("blackout", 1); });
    // origin() is read during the call, while the change being told is still the current one.
    registry.listen([&](const orv::ControlInfo& c, int) { told.emplace_back(c.name, registry.origin()); });
    const orv::ChangeOrigin secondPage{orv::ChangeSource::Remote, 2}, oscSender{orv::ChangeSource::Osc, 5};
    registry.set("channel/7", 10, secondPage);
    registry.set("channel/7", 11, oscSender);
    registry.set("channel/8", 12, orv::ChangeOrigin::Keys);
    // Outside any set the origin falls back to the one given to the constructor, Player here, not
    // to the last sender.
    registry.changed("channel/7", 11);
    const std::vector<std::pair<std::string, orv::ChangeOrigin>> expected{
        {"channel/7", secondPage}, {"channel/7", oscSender}, {"blackout", orv::ChangeOrigin::Keys},
        {"channel/8", orv::ChangeOrigin::Keys}, {"channel/7", orv::ChangeOrigin::Player}};
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(orv::ChangeOrigin::Keys.atDesk());
    EXPECT_FALSE(secondPage.atDesk());
}

// One echo rule for every surface: the maker of a set is its echo's sender
// while the change told is that very control at the very value it asked;
// a value brought into range, another control the chain moved, a change of
// another source or outside any set is no echo.
TEST(ControlRegistry, AChangeIsAnEchoOnlyToItsMakerAndOnlyAsAsked) {
    orv::ControlRegistry registry;
    registry.addHeldValue("channel/7", 0, 255, 0, nullptr);
    registry.addHeldSwitch("blackout", 0, nullptr);
    registry.addHeldValue("channel/8", 0, 255, 0, [&](int) { registry.set("blackout", 1); });
    registry.addAlias("CheckBoxBlackOut", "blackout");
    int played = 0;
    registry.addCommand("play", [&] { ++played; });
    struct Told {
        std::string name;
        int value;
        // The sender's id when the change is that sender's echo, empty otherwise; each source is
        // asked separately.
        std::optional<std::uint64_t> oscEcho, remoteEcho;
    };
    std::vector<Told> told;
    registry.listen([&](const orv::ControlInfo& c, int v) {
        told.push_back({c.name, v, registry.echoOf(orv::ChangeSource::Osc, c, v), registry.echoOf(orv::ChangeSource::Remote, c, v)});
    });
    const orv::ChangeOrigin sender5{orv::ChangeSource::Osc, 5}, page2{orv::ChangeSource::Remote, 2};
    registry.set("channel/7", 10, sender5);
    registry.set("channel/7", 300, sender5);         // brought into range: 255 goes back to it too
    registry.set("channel/8", 12, page2);            // its chain darkens: the page hears the blackout
    // This relies on the line before having darkened: blackout goes from 1 to 0, a real change.
    // Without that, there would be nothing to tell.
    registry.set("CheckBoxBlackOut", 0, sender5);    // by an alias: still its echo
    registry.set("play", 1, page2);                  // a command is its maker's echo too
    registry.changed("channel/7", 40);               // outside any set: nobody's
    // Six calls make seven notices, since channel/8 brings the blackout with it.
    ASSERT_EQ(told.size(), 7u);
    EXPECT_EQ(told[0].oscEcho, std::optional<std::uint64_t>(5));
    EXPECT_FALSE(told[0].remoteEcho);
    EXPECT_EQ(told[1].value, 255);
    // Asked for 300, told 255: the values differ, so the sender must hear the correction.
    EXPECT_FALSE(told[1].oscEcho);
    EXPECT_EQ(told[2].name, "blackout");
    EXPECT_FALSE(told[2].remoteEcho);
    EXPECT_EQ(told[3].name, "channel/8");
    EXPECT_EQ(told[3].remoteEcho, std::optional<std::uint64_t>(2));
    EXPECT_EQ(told[4].name, "blackout");
    EXPECT_EQ(told[4].oscEcho, std::optional<std::uint64_t>(5));
    EXPECT_EQ(told[5].name, "play");
    EXPECT_EQ(told[5].remoteEcho, std::optional<std::uint64_t>(2));
    EXPECT_FALSE(told[6].oscEcho || told[6].remoteEcho);
    EXPECT_EQ(played, 1);
    // Asked once more after all the sets, to show that no earlier maker lingers.
    registry.changed("channel/7", 41);
    EXPECT_FALSE(told.back().oscEcho || told.back().remoteEcho);
}

TEST(ControlRegistry, AReadingIsShownToEverySurfaceAndSetByNone) {
    orv::ControlRegistry registry;
    std::vector<int> told;
    registry.addReading("sync/bpm", orv::ControlKind::Value, 0, 3000, 0);
    registry.listen([&](const orv::ControlInfo& c, int v) {
        EXPECT_TRUE(c.readOnly);
        told.push_back(v);
    });
    // Even the desk is refused. set() answers false here although the name exists, unlike an
    // out-of-range value on a writable control.
    for (const auto origin : {orv::ChangeOrigin::Osc, orv::ChangeOrigin::Midi, orv::ChangeOrigin::Remote, orv::ChangeOrigin::Desk})
        EXPECT_FALSE(registry.set("sync/bpm", 1200, origin));
    EXPECT_EQ(registry.value("sync/bpm"), 0);
    // show() is the way a reading moves; it applies the range and the no-change rule itself, so
    // 9999 is told as 3000.
    registry.show("sync/bpm", 1280);
    registry.show("sync/bpm", 1280);  // no change: nobody told
    registry.show("sync/bpm", 9999);  // brought into range
    EXPECT_EQ(told, (std::vector<int>{1280, 3000}));
}

TEST(ControlNames, EveryNameByMeaningStandsForOneDeskControl) {
    std::set<std::string> meanings, objectNames;
    for (const auto& [meaning, objectName] : orv::meaningNames()) {
        // insert().second is false for a name already seen, so the two sets together prove the
        // table one to one, and the message names the duplicate.
        EXPECT_TRUE(meanings.insert(meaning).second) << meaning;
        EXPECT_TRUE(objectNames.insert(objectName).second) << objectName;
    }
    EXPECT_EQ(orv::pictureControlName(8), "CheckBoxChsSpace");
    EXPECT_EQ(orv::pictureControlName(15), "CheckBoxChsM");
    EXPECT_EQ(orv::channelControlName(7), "channel/7");
}

}  // namespace
