// OSC addresses against the registry, the bounded queue between the
// network thread and the window, who is obeyed and who is told.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/ControlRegistry.h"
#include "surfaces/OscDecode.h"
#include "surfaces/OscPeers.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {
namespace {

// Checks the parts of the surface code that run without a socket or a window: turning an address
// and one argument into an action, holding messages until they are taken, judging a sender's
// address, and choosing and rationing feedback. Decoding looks names up in a ControlRegistry, so
// the tests fill one with a few controls first and compare the returned action; nothing is applied
// to a control. The queue, allow-list and feedback tests need no registry. Each test builds its
// own objects, so none depends on another having run, and time is passed in as an argument rather
// than waited for.
struct Desk {
    Desk() {
        // The getter and setter are stubs, as the tests look only at the decoded action. A switch
        // takes no range here, yet 7 must come out as 1.
        registry.addSwitch("CheckBoxBlackOut", [] { return 0; }, [](int) {});
        registry.addValue("ScrollBar1", 0, 255, [] { return 0; }, [](int) {});
        registry.addValue("RadioGroupRate", 0, 2, [] { return 0; }, [](int) {});
        registry.addCommand("SpeedButtonPlay", [] {});
    }
    ControlRegistry registry;
};

// Rows are independent: one registry serves them all. An expected nullopt means the address or
// argument is refused outright, which differs from a valid action with value 0.
TEST(OscAddresses, MapOntoTheDeskOrAreRefused) {
    Desk desk;
    using K = SurfaceAction::Kind;
    // NaN needs its own row because every ordered comparison with it is false, so a plain clamp
    // would let it through to the conversion to int.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* path;
        OscValue arg;
        std::optional<SurfaceAction> expected;
    };
    // The type tag decides how the number is read. 'i' and 'h' are the control's own units,
    // clamped: 200 stays 200, -9 becomes 0, 1e12 becomes 255. 'f' and 'd' are a share of the
    // range: 0.5 of 0 to 255 is 127.5, rounded to 128. 'T' and 'F' carry their meaning in the tag,
    // so the 0 beside them is ignored, and type 0 stands for no argument. Channel numbers must be
    // plain decimals from 1 to 255.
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
    // The path and tag are printed on failure because many rows share a path and differ only in
    // their argument.
    for (const Case& c : cases) EXPECT_EQ(decodeOsc(c.path, c.arg, desk.registry), c.expected) << c.path << " " << c.arg.type;
}

// Up always means more: on a control whose "more" is its low end (the tempo
// bar's value is the beat's length), a fader at 0.9 is faster than at 0.1,
// and a controller turned all the way up gives the most, on every value.
TEST(SurfaceScaling, UpIsAlwaysMoreOnEverySurface) {
    ControlRegistry registry;
    registry.addValue("ScrollBar1", 0, 255, [] { return 0; }, [](int) {});
    // The last argument turns the direction round: a share counts down from 170, so 0.9 gives 170
    // - 0.9 * 160 = 26 and 0.1 gives 154.
    registry.addValue("ScrollBarTemp", 10, 170, [] { return 0; }, [](int) {}, true);
    // The result is dereferenced unchecked, so call this only with names registered above and a
    // finite share.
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
    // MIDI's 0 to 127 is stretched over the control's range: 64 * 255 / 127 is 128.5, which rounds
    // to 129. Both ends must be hit exactly, also on the reversed bar.
    const Case cases[] = {{"ScrollBar1", 127, 255}, {"ScrollBar1", 0, 0}, {"ScrollBar1", 64, 129},
                          {"ScrollBarTemp", 127, 10}, {"ScrollBarTemp", 0, 170}};
    for (const Case& c : cases) EXPECT_EQ(fromMidiValue(*registry.find(c.name), c.midi), c.expected) << c.name << " " << c.midi;
}

// The caller states whether a message may merge; it is not worked out from the address. The tag is
// 'f' even for presses, since the queue tests read back only the number.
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
    // False because a message is already waiting: the window has been woken and will find this one
    // in the same takeAll.
    EXPECT_FALSE(queue.push(message("/orvantis/ScrollBar1", 0.2, true)));
    EXPECT_FALSE(queue.push(message("/orvantis/ScrollBar1", 0.3, true)));
    queue.push(message("/orvantis/CheckBoxChs1", 1, false));
    queue.push(message("/orvantis/CheckBoxChs1", 0, false));  // press and release both stay
    // Same address as the first run, but two presses lie between. Merging backwards past them
    // would change the order, so this starts a fourth entry.
    queue.push(message("/orvantis/ScrollBar1", 0.4, true));
    const auto all = queue.takeAll();
    // Fatal on a wrong size, since the lines below index up to all[3].
    ASSERT_EQ(all.size(), 4u);
    EXPECT_DOUBLE_EQ(all[0].value.number, 0.3);
    EXPECT_EQ(all[1].value.number, 1);
    EXPECT_EQ(all[2].value.number, 0);
    EXPECT_DOUBLE_EQ(all[3].value.number, 0.4);
    // Only 0.2 and 0.3 were folded into an earlier entry; 0.4 got a place of its own.
    EXPECT_EQ(queue.merged(), 2u);
    EXPECT_TRUE(queue.push(message("/orvantis/ScrollBar1", 0.5, true)));  // empty again: wakes
}

TEST(SurfaceQueues, NeverGrowPastTheirCapacity) {
    SurfaceQueue queue(4);
    // Nothing here is mergeable, so each push either takes a place or costs a message: 100 pushed,
    // 4 kept, 96 counted as dropped. Which four survive is not checked.
    for (int i = 0; i < 100; ++i) queue.push(message(i % 2 ? "/a" : "/b", i, false));
    EXPECT_EQ(queue.takeAll().size(), 4u);
    EXPECT_EQ(queue.dropped(), 96u);
}

// Prefixes that are not whole bytes admit exactly their range; an IPv4
// sender on the dual-stack socket (::ffff:a.b.c.d) is judged as IPv4.
TEST(OscAllow, APrefixAdmitsExactlyItsRange) {
    struct Case {
        const char* list;
        const char* sender;
        bool obeyed;
    };
    const Case cases[] = {
        {"192.168.16.0/20", "192.168.16.0", true},
        {"192.168.16.0/20", "192.168.31.255", true},
        {"192.168.16.0/20", "192.168.32.0", false},
        {"192.168.16.0/20", "192.168.15.255", false},
        {"10.0.0.128/25", "10.0.0.128", true},
        {"10.0.0.128/25", "10.0.0.255", true},
        {"10.0.0.128/25", "10.0.0.127", false},
        {"10.0.0.0/31", "10.0.0.1", true},
        {"10.0.0.0/31", "10.0.0.2", false},
        {"10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"0.0.0.0/0", "203.0.113.9", true},
        {"fd00::/9", "fd7f::1", true},
        {"fd00::/9", "fd80::1", false},
        {"10.0.0.1", "::ffff:10.0.0.1", true},   // the same sender, as the dual-stack socket gives it
        {"10.0.0.1", "::ffff:10.0.0.2", false},
        {"127.0.0.0/8", "::ffff:127.0.0.5", true},
        {"10.0.0.1", "::1", false},
        {"::1", "127.0.0.1", false},
    };
    for (const Case& c : cases) {
        const auto list = OscAllowList::parse(c.list);
        // Stops the test before the dereference below if a list does not parse.
        ASSERT_TRUE(list) << c.list;
        const auto sender = parseNetAddress(c.sender);
        ASSERT_TRUE(sender) << c.sender;
        EXPECT_EQ(list->allows(*sender), c.obeyed) << c.list << " / " << c.sender;
    }
    // As the socket hands it over: sixteen bytes with the IPv4 address mapped in.
    std::array<std::uint8_t, 16> mapped{};
    mapped[10] = mapped[11] = 0xff;
    mapped[12] = 10, mapped[15] = 1;
    EXPECT_TRUE(OscAllowList::parse("10.0.0.1")->allows(fromIpv6(mapped)));
    mapped[15] = 9;
    EXPECT_FALSE(OscAllowList::parse("10.0.0.1")->allows(fromIpv6(mapped)));
    // A prefix longer than the address, empty, non-numeric or negative fails the parse, and so
    // does a host name.
    for (const char* bad : {"10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x", "::1/129", "10.0.0.0/-1", "example.org"})
        EXPECT_FALSE(OscAllowList::parse(bad)) << bad;
}

TEST(OscFeedbackPeers, ASilentPeerIsForgottenAndAQuietSpellSavesNoBurst) {
    using Clock = OscFeedback::Clock;
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    OscFeedback feedback;
    feedback.heard("10.0.0.1:9000", t0);
    feedback.heard("10.0.0.2:9000", t0 + std::chrono::seconds(30));
    // At 59 seconds both are remembered. The empty first argument names no sender, so nobody is
    // left out.
    EXPECT_EQ(feedback.targets("", t0 + std::chrono::seconds(59)).size(), 2u);
    // Past the memory the first is told nothing more; the second still is.
    EXPECT_EQ(feedback.targets("", t0 + OscPeerMemory + std::chrono::seconds(1)),
              std::vector<std::string>{"10.0.0.2:9000"});
    // The second peer is still remembered but is the one named as the change's sender; the first
    // is forgotten by now.
    EXPECT_EQ(feedback.targets("10.0.0.2:9000", t0 + std::chrono::seconds(61)).size(), 0u);  // never its own change

    // Seconds of nothing, then a burst at one moment: no more than the bucket.
    OscFeedback rate;
    ASSERT_TRUE(rate.spend(1, t0));
    int sent = 0;
    // Ten idle seconds must not save up ten seconds' worth. The 100000 limit only ends the loop
    // should spend never refuse.
    const Clock::time_point later = t0 + std::chrono::seconds(10);
    while (rate.spend(1, later) && sent < 100000) ++sent;
    EXPECT_EQ(sent, static_cast<int>(MaxOscFeedbackPerSecond));
    // Spread over the next second: the bucket's refill, and no more.
    int spread = 0;
    // The bucket starts empty, as the loop above ran until refused. Draining it every millisecond
    // shows that small refills add up; the tolerance of 2 allows for fractions.
    for (int ms = 1; ms <= 1000; ++ms)
        while (rate.spend(1, later + std::chrono::milliseconds(ms)) && spread < 100000) ++spread;
    EXPECT_NEAR(spread, MaxOscFeedbackPerSecond, 2);
}

}  // namespace
}  // namespace orv
