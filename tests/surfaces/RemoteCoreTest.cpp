// The browser remote's messages, keys and held pads, apart from any network.
#include <gtest/gtest.h>

#include <set>

#include "controls/ControlRegistry.h"
#include "surfaces/AccessKey.h"
#include "surfaces/PadHolds.h"
#include "surfaces/RemoteProtocol.h"

namespace orv {
namespace {

// Follows a remote's text from parsing to its effect on the desk, with the access keys checked on
// their own in between. parseRemoteCommand judges only the form of a message and yields a
// RemoteCommand; PadHolds takes such a command, looks its control up in the registry and applies
// it. The pad tests build commands directly, so they do not depend on the parser. A PadHolds
// remembers which pads are held down and lets them go when it is destroyed, which is why its scope
// matters in these tests.
TEST(RemoteMessage, ParsesTheTwoVerbsAndRefusesEverythingElse) {
    struct Case {
        std::string text;
        bool ok;
        // The last three fields are compared only when ok is true, so refused cases leave them at
        // their defaults.
        RemoteCommand::Kind kind = RemoteCommand::Kind::Set;
        const char* control = "";
        int value = 0;
    };
    // The value of a set is not checked against any control, so -5 passes here. The explicit
    // length of 23 keeps the zero byte after the 22 visible characters; without it the string
    // would end early and equal the valid first case.
    const Case cases[] = {
        {"set CheckBoxBlackOut 1", true, RemoteCommand::Kind::Set, "CheckBoxBlackOut", 1},
        {"set ScrollBar3 -5", true, RemoteCommand::Kind::Set, "ScrollBar3", -5},
        {"hold CheckBoxChs1 1", true, RemoteCommand::Kind::Hold, "CheckBoxChs1", 1},
        {"hold CheckBoxChs1 0", true, RemoteCommand::Kind::Hold, "CheckBoxChs1", 0},
        {"hold CheckBoxChs1 2", false},            // a pad is up or down
        {"set CheckBoxBlackOut", false},           // no value
        {"set CheckBoxBlackOut 1 2", false},       // too many words
        {"set  CheckBoxBlackOut 1", false},        // empty word
        {"set CheckBoxBlackOut 1 ", false},
        {"SET CheckBoxBlackOut 1", false},
        {"open Demo.orv 1", false},
        {"set ../Orvy.ini 1", false},              // not an objectName
        {"set channel/7 90", true, RemoteCommand::Kind::Set, "channel/7", 90},  // a name by meaning
        {"hold picture/3 1", true, RemoteCommand::Kind::Hold, "picture/3", 1},
        {"set /etc 1", false},
        {"set channel/ 1", false},
        {"set channel//7 1", false},
        {"set CheckBox\xd0\x91 1", false},
        {"set CheckBoxBlackOut 1x", false},
        {"set CheckBoxBlackOut 99999999999", false},
        {"set CheckBoxBlackOut 0x1", false},
        {std::string("set CheckBoxBlackOut 1\0", 23), false},
        {"set " + std::string(65, 'A') + " 1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto parsed = parseRemoteCommand(c.text);
        // This must stop the test on a mismatch, because the lines below dereference the result.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(parsed->control, c.control) << c.text;
        EXPECT_EQ(parsed->value, c.value) << c.text;
    }
    // Seven characters plus MaxRemoteMessage spaces is seven past the limit.
    EXPECT_FALSE(parseRemoteCommand("set A 1" + std::string(MaxRemoteMessage, ' ')));
}

TEST(AccessKeys, AreRandom128BitHexAndCompareWhole) {
    std::set<std::string> keys;
    for (int i = 0; i < 50; ++i) {
        const std::string key = makeAccessKey();
        EXPECT_TRUE(isAccessKey(key)) << key;
        keys.insert(key);
    }
    // A set drops duplicates, so 50 entries mean that no key came twice.
    EXPECT_EQ(keys.size(), 50u);
    const std::string key = makeAccessKey();
    EXPECT_TRUE(keysMatch(key, key));
    std::string other = key;
    // Whatever the last digit was, it changes, and the key stays well formed: 0 becomes 1 and
    // anything else becomes 0.
    other.back() = other.back() == '0' ? '1' : '0';
    EXPECT_FALSE(keysMatch(other, key));
    // The first 31 of 32 digits are right, yet a prefix is not enough.
    EXPECT_FALSE(keysMatch(key.substr(0, 31), key));
    EXPECT_FALSE(keysMatch("", ""));  // no key made: nothing matches
    // The length is right at 32, so the capital letters alone make it refused.
    EXPECT_FALSE(isAccessKey("0123456789ABCDEF0123456789abcdef"));
}

// These secrets have no fixed length, so both a shorter prefix and a longer string that begins
// with the right one are tried.
TEST(AccessKeys, SecretsOfAnyFormCompareWhole) {
    EXPECT_TRUE(secretsMatch("abc", "abc"));
    EXPECT_FALSE(secretsMatch("abd", "abc"));
    EXPECT_FALSE(secretsMatch("ab", "abc"));
    EXPECT_FALSE(secretsMatch("abcd", "abc"));
    EXPECT_FALSE(secretsMatch("", ""));  // nothing expected: nothing matches
}

// A registry of one pad, one value and one command, recording what was set.
struct Desk {
    // The callbacks capture this, so a Desk must stay where it was built; a copy's registry would
    // still write to the first one's fields.
    Desk() {
        registry.addSwitch("CheckBoxChs1", [this] { return pad; }, [this](int v) { pad = v; });
        registry.addValue("ScrollBar1", 0, 255, [this] { return level; }, [this](int v) { level = v; });
        registry.addCommand("SpeedButtonPlay", [this] { ++plays; });
    }
    ControlRegistry registry;
    int pad = 0, level = 0, plays = 0;
};

TEST(RemotePads, AHeldPadIsLetGoWhenItsRemoteGoes) {
    Desk desk;
    {
        // Declared after desk and in an inner block, so it is destroyed while the desk still
        // exists and the pad can be read afterwards.
        PadHolds holds(desk.registry);
        EXPECT_EQ(holds.apply({RemoteCommand::Kind::Hold, "CheckBoxChs1", 1}), RemoteResult::Applied);
        EXPECT_EQ(desk.pad, 1);
    }
    EXPECT_EQ(desk.pad, 0);
}

TEST(RemotePads, ALatchedPadStaysWhenItsRemoteGoes) {
    Desk desk;
    {
        PadHolds holds(desk.registry);
        holds.apply({RemoteCommand::Kind::Hold, "CheckBoxChs1", 1});
        // A set on a held pad takes it off the held list, so the destructor has nothing to let go
        // and the pad stays at 1.
        holds.apply({RemoteCommand::Kind::Set, "CheckBoxChs1", 1});  // kept on
        EXPECT_TRUE(holds.held().empty());
    }
    EXPECT_EQ(desk.pad, 1);
}

TEST(RemotePads, RefusesWhatTheDeskDoesNotHave) {
    Desk desk;
    PadHolds holds(desk.registry);
    EXPECT_EQ(holds.apply({RemoteCommand::Kind::Set, "SaveItem", 1}), RemoteResult::UnknownControl);
    EXPECT_EQ(holds.apply({RemoteCommand::Kind::Hold, "ScrollBar1", 1}), RemoteResult::NotASwitch);
    // The refusal must come before the setter is called: the bar still has its starting value.
    EXPECT_EQ(desk.level, 0);
    EXPECT_EQ(holds.apply({RemoteCommand::Kind::Set, "ScrollBar1", 900}), RemoteResult::Applied);
    EXPECT_EQ(desk.level, 255);  // brought into range
    // A command has no value to store, so it runs once even when sent 0.
    holds.apply({RemoteCommand::Kind::Set, "SpeedButtonPlay", 0});
    EXPECT_EQ(desk.plays, 1);
}

}  // namespace
}  // namespace orv
