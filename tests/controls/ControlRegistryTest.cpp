#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "controls/ControlRegistry.h"

namespace {

// A registry over plain values, told of changes as a state would tell it.
struct Rig {
    orv::ControlRegistry registry;
    int level = 10;
    bool lit = false;
    int runs = 0;
    std::vector<std::pair<std::string, int>> heard;

    Rig() {
        registry.addValue("ScrollBar1", 0, 255, [this] { return level; }, [this](int v) { setLevel(v); });
        registry.addSwitch("CheckBoxBlackOut", [this] { return lit ? 1 : 0; }, [this](int on) { setLit(on != 0); });
        registry.addCommand("SpeedButtonPlay", [this] { ++runs; });
        registry.listen([this](const orv::ControlInfo& c, int v) { heard.emplace_back(c.name, v); });
    }
    // States emit only when they change.
    void setLevel(int v) {
        if (v == level) return;
        level = v;
        registry.changed("ScrollBar1", v);
    }
    void setLit(bool on) {
        if (on == lit) return;
        lit = on;
        registry.changed("CheckBoxBlackOut", on ? 1 : 0);
    }
};

TEST(ControlRegistry, ListsItsControlsWithKindAndRangeInOrder) {
    Rig r;
    const auto list = r.registry.controls();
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
        Rig r;
        EXPECT_TRUE(r.registry.set(c.name, c.set));
        EXPECT_EQ(r.registry.value(c.name), c.expected) << c.name << " set to " << c.set;
    }
}

TEST(ControlRegistry, AnUnknownNameChangesNothing) {
    Rig r;
    EXPECT_FALSE(r.registry.set("SpeedButtonNEW", 1));
    EXPECT_FALSE(r.registry.value("SpeedButtonNEW").has_value());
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
    EXPECT_EQ(r.heard.size(), 2u);
}

TEST(ControlRegistry, AListenerMayForgetItselfWhileBeingTold) {
    Rig r;
    orv::ControlRegistry::ListenerId self = 0;
    int calls = 0;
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
    EXPECT_THROW(r.registry.addCommand("ScrollBar1", [] {}), std::logic_error);
}

}  // namespace
