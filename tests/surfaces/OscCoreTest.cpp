// OSC addresses against the registry, and the bounded queue between the
// network thread and the window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/ControlRegistry.h"
#include "surfaces/OscDecode.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {
namespace {

struct Desk {
    Desk() {
        registry.addSwitch("CheckBoxBlackOut", [] { return 0; }, [](int) {});
        registry.addValue("ScrollBar1", 0, 255, [] { return 0; }, [](int) {});
        registry.addValue("RadioGroupRate", 0, 2, [] { return 0; }, [](int) {});
        registry.addCommand("SpeedButtonPlay", [] {});
    }
    ControlRegistry registry;
};

TEST(OscAddresses, MapOntoTheDeskOrAreRefused) {
    Desk desk;
    using K = SurfaceAction::Kind;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* path;
        OscValue arg;
        std::optional<SurfaceAction> expected;
    };
    const Case cases[] = {
        {"/orvantis/CheckBoxBlackOut", {'i', 1}, SurfaceAction{K::Control, "CheckBoxBlackOut", 0, 1}},
        {"/orvantis/CheckBoxBlackOut", {'T', 0}, SurfaceAction{K::Control, "CheckBoxBlackOut", 0, 1}},
        {"/orvantis/CheckBoxBlackOut", {'F', 0}, SurfaceAction{K::Control, "CheckBoxBlackOut", 0, 0}},
        {"/orvantis/CheckBoxBlackOut", {'f', 1.0}, SurfaceAction{K::Control, "CheckBoxBlackOut", 0, 1}},
        {"/orvantis/CheckBoxBlackOut", {'i', 7}, SurfaceAction{K::Control, "CheckBoxBlackOut", 0, 1}},  // clamped
        {"/orvantis/ScrollBar1", {'f', 0.5}, SurfaceAction{K::Control, "ScrollBar1", 0, 128}},  // scaled
        {"/orvantis/ScrollBar1", {'d', 1.0}, SurfaceAction{K::Control, "ScrollBar1", 0, 255}},
        {"/orvantis/ScrollBar1", {'f', 3.0}, SurfaceAction{K::Control, "ScrollBar1", 0, 255}},
        {"/orvantis/ScrollBar1", {'i', 200}, SurfaceAction{K::Control, "ScrollBar1", 0, 200}},
        {"/orvantis/ScrollBar1", {'i', -9}, SurfaceAction{K::Control, "ScrollBar1", 0, 0}},
        {"/orvantis/ScrollBar1", {'h', 1e12}, SurfaceAction{K::Control, "ScrollBar1", 0, 255}},
        {"/orvantis/RadioGroupRate", {'f', 1.0}, SurfaceAction{K::Control, "RadioGroupRate", 0, 2}},
        {"/orvantis/SpeedButtonPlay", {0, 0}, SurfaceAction{K::Control, "SpeedButtonPlay", 0, 1}},
        {"/orvantis/SpeedButtonPlay", {'f', 1.0}, SurfaceAction{K::Control, "SpeedButtonPlay", 0, 1}},
        {"/orvantis/SpeedButtonPlay", {'f', 0.0}, std::nullopt},  // a button let go runs nothing
        {"/orvantis/channel/1", {'i', 99}, SurfaceAction{K::Channel, "", 1, 99}},
        {"/orvantis/channel/255", {'f', 1.0}, SurfaceAction{K::Channel, "", 255, 255}},
        {"/orvantis/channel/0", {'i', 1}, std::nullopt},
        {"/orvantis/channel/256", {'i', 1}, std::nullopt},
        {"/orvantis/channel/1x", {'i', 1}, std::nullopt},
        {"/orvantis/channel/", {'i', 1}, std::nullopt},
        {"/orvantis/channel/01", {'i', 1}, std::nullopt},
        {"/orvantis/channel/007", {'i', 1}, std::nullopt},
        {"/orvantis/channel/+7", {'i', 1}, std::nullopt},
        {"/orvantis/channel/ 7", {'i', 1}, std::nullopt},
        {"/orvantis/ScrollBar1", {0, 0}, std::nullopt},  // a value needs its value
        {"/orvantis/ScrollBar1", {'f', nan}, std::nullopt},
        {"/orvantis/ScrollBar1", {'s', 0}, std::nullopt},
        {"/orvantis/NoSuchControl", {'i', 1}, std::nullopt},
        {"/orvantis/SaveItem", {'i', 1}, std::nullopt},
        {"/orvantis/../Orvy.ini", {'i', 1}, std::nullopt},
        {"/other/CheckBoxBlackOut", {'i', 1}, std::nullopt},
        {"", {'i', 1}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeOsc(c.path, c.arg, desk.registry), c.expected) << c.path << " " << c.arg.type;
}

// Up always means more: on a control whose "more" is its low end (the tempo
// bar's value is the beat's length), a fader at 0.9 is faster than at 0.1,
// and a controller turned all the way up gives the most, on every value.
TEST(SurfaceScaling, UpIsAlwaysMoreOnEverySurface) {
    ControlRegistry registry;
    registry.addValue("ScrollBar1", 0, 255, [] { return 0; }, [](int) {});
    registry.addValue("ScrollBarTemp", 10, 170, [] { return 0; }, [](int) {}, true);
    const auto osc = [&](const char* name, double share) {
        return decodeOsc(std::string("/orvantis/") + name, {'f', share}, registry)->value;
    };
    EXPECT_EQ(osc("ScrollBar1", 0.9), 230);
    EXPECT_EQ(osc("ScrollBar1", 1.0), 255);
    EXPECT_LT(osc("ScrollBarTemp", 0.9), osc("ScrollBarTemp", 0.1)) << "a shorter beat is faster";
    EXPECT_EQ(osc("ScrollBarTemp", 1.0), 10);
    EXPECT_EQ(osc("ScrollBarTemp", 0.0), 170);
    EXPECT_EQ(decodeOsc("/orvantis/ScrollBarTemp", {'T', 0}, registry)->value, 10);
    EXPECT_EQ(decodeOsc("/orvantis/ScrollBarTemp", {'i', 40}, registry)->value, 40) << "a whole number is the bar's own";
    struct Case {
        const char* name;
        int midi;
        int expected;
    };
    const Case cases[] = {{"ScrollBar1", 127, 255}, {"ScrollBar1", 0, 0}, {"ScrollBar1", 64, 129},
                          {"ScrollBarTemp", 127, 10}, {"ScrollBarTemp", 0, 170}};
    for (const Case& c : cases) EXPECT_EQ(fromMidiValue(*registry.find(c.name), c.midi), c.expected) << c.name << " " << c.midi;
}

SurfaceMessage message(const char* address, double value, bool mergeable) {
    SurfaceMessage m;
    m.address = address;
    m.value = {'f', value};
    m.mergeable = mergeable;
    return m;
}

TEST(SurfaceQueues, MergeAFadersRunButKeepEveryPress) {
    SurfaceQueue queue(8);
    EXPECT_TRUE(queue.push(message("/orvantis/ScrollBar1", 0.1, true)));  // wakes the window
    EXPECT_FALSE(queue.push(message("/orvantis/ScrollBar1", 0.2, true)));
    EXPECT_FALSE(queue.push(message("/orvantis/ScrollBar1", 0.3, true)));
    queue.push(message("/orvantis/CheckBoxChs1", 1, false));
    queue.push(message("/orvantis/CheckBoxChs1", 0, false));  // press and release both stay
    queue.push(message("/orvantis/ScrollBar1", 0.4, true));
    const auto all = queue.takeAll();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_DOUBLE_EQ(all[0].value.number, 0.3);
    EXPECT_EQ(all[1].value.number, 1);
    EXPECT_EQ(all[2].value.number, 0);
    EXPECT_DOUBLE_EQ(all[3].value.number, 0.4);
    EXPECT_EQ(queue.merged(), 2u);
    EXPECT_TRUE(queue.push(message("/orvantis/ScrollBar1", 0.5, true)));  // empty again: wakes
}

TEST(SurfaceQueues, NeverGrowPastTheirCapacity) {
    SurfaceQueue queue(4);
    for (int i = 0; i < 100; ++i) queue.push(message(i % 2 ? "/a" : "/b", i, false));
    EXPECT_EQ(queue.takeAll().size(), 4u);
    EXPECT_EQ(queue.dropped(), 96u);
}

}  // namespace
}  // namespace orv
