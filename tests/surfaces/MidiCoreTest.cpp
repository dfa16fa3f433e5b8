// MIDI messages, the map's actions, its file and MIDI learn, apart from any port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/ControlRegistry.h"
#include "surfaces/MidiMap.h"
#include "tests/TestFolder.h"

namespace orv {
namespace {

TEST(MidiMessages, OnlyWholeNoteAndControllerMessagesAreTaken) {
    using K = MidiEvent::Kind;
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool ok;
        K kind = K::NoteOn;
        int channel = 0, number = 0, value = 0;
    };
    const Case cases[] = {
        {{0x90, 60, 100}, true, K::NoteOn, 0, 60, 100},
        {{0x9F, 60, 0}, true, K::NoteOff, 15, 60, 0},  // velocity 0 is a release
        {{0x83, 1, 64}, true, K::NoteOff, 3, 1, 64},
        {{0xB0, 7, 127}, true, K::ControlChange, 0, 7, 127},
        {{60, 100}, false},         // running status: no status byte
        {{60, 100, 0}, false},      // data bytes first
        {{0x90, 60}, false},        // short
        {{0x90, 60, 100, 1}, false},
        {{0x90, 0x80, 1}, false},   // a status where data belongs
        {{0xC0, 5, 0}, false},      // program change: not ours
        {{0xF8, 0, 0}, false},      // clock
        {{}, false},
    };
    for (const Case& c : cases) {
        const auto e = parseMidi(c.bytes);
        ASSERT_EQ(e.has_value(), c.ok) << c.bytes.size();
        if (!c.ok) continue;
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->channel, c.channel);
        EXPECT_EQ(e->number, c.number);
        EXPECT_EQ(e->value, c.value);
    }
}

struct Desk {
    Desk() {
        registry.addSwitch("CheckBoxChs1", [this] { return pad; }, [this](int v) { pad = v; });
        registry.addSwitch("CheckBoxBlackOut", [this] { return blackout; }, [this](int v) { blackout = v; });
        registry.addValue("ScrollBar1", 0, 255, [this] { return level; }, [this](int v) { level = v; });
        registry.addCommand("SpeedButtonPlay", [] {});
        map.bind({false, 0, 60}, {"CheckBoxChs1", false});
        map.bind({false, 0, 61}, {"CheckBoxBlackOut", true});
        map.bind({true, 0, 7}, {"ScrollBar1", false});
        map.bind({false, 0, 62}, {"SpeedButtonPlay", false});
        map.bind({true, 0, 64}, {"CheckBoxChs1", false});
    }
    std::optional<int> act(std::vector<std::uint8_t> bytes) {
        const auto a = map.action(*parseMidi(bytes), registry);
        if (a) registry.set(a->control, a->value);
        return a ? std::optional<int>(a->value) : std::nullopt;
    }
    ControlRegistry registry;
    MidiMap map;
    int pad = 0, blackout = 0, level = 0;
};

TEST(MidiMap, NotesPressAndReleaseControllersScaleSwitchesFollowOrToggle) {
    Desk d;
    EXPECT_EQ(d.act({0x90, 60, 90}), 1);   // pad down
    EXPECT_EQ(d.act({0x80, 60, 0}), 0);    // and up
    EXPECT_EQ(d.act({0x90, 61, 90}), 1);   // toggle on
    EXPECT_EQ(d.act({0x90, 61, 0}), std::nullopt);  // its release does nothing
    EXPECT_EQ(d.act({0x90, 61, 90}), 0);   // toggle off
    EXPECT_EQ(d.act({0xB0, 7, 127}), 255);
    EXPECT_EQ(d.act({0xB0, 7, 0}), 0);
    EXPECT_EQ(d.act({0xB0, 7, 64}), 129);
    EXPECT_EQ(d.act({0xB0, 64, 127}), 1);  // a sustain pedal holding a pad
    EXPECT_EQ(d.act({0xB0, 64, 0}), 0);
    EXPECT_EQ(d.act({0x90, 62, 1}), 1);    // a command runs on the press
    EXPECT_EQ(d.act({0x80, 62, 0}), std::nullopt);
    EXPECT_EQ(d.act({0x91, 60, 90}), std::nullopt);  // another channel: unbound
    EXPECT_EQ(d.map.feedbackOf(*d.registry.find("CheckBoxChs1"), 1, d.registry).size(), 1u);  // its light; the pedal has none
}

// A switch's state lights each note bound to it, on that note's own channel,
// whatever name the binding uses; a controller bound to a switch gets
// nothing. A value goes to the controllers bound to it, up always more.
TEST(MidiMap, FeedbackGoesToTheBoundNotesAndControllersWhateverNameTheyUse) {
    ControlRegistry registry;
    int dummy = 0;
    for (const char* name : {"CheckBoxChs1", "CheckBoxChs2", "CheckBoxBlackOut"})
        registry.addSwitch(name, [&] { return dummy; }, [](int) {});
    registry.addAlias("blackout", "CheckBoxBlackOut");
    registry.addHeldValue("channel/7", 0, 255, 0, nullptr);
    registry.addHeldValue("ScrollBarTemp", 10, 170, 22, nullptr, true);
    registry.addAlias("tempo", "ScrollBarTemp");
    MidiMap map;
    map.bind({false, 2, 61}, {"CheckBoxChs1", false});   // channel 3 as a controller shows it
    map.bind({false, 15, 36}, {"CheckBoxChs1", true});   // channel 16
    map.bind({true, 2, 61}, {"CheckBoxChs1", false});    // a controller: no light
    map.bind({false, 0, 60}, {"CheckBoxChs2", false});
    map.bind({false, 0, 70}, {"blackout", true});        // bound by the name by meaning
    map.bind({true, 0, 7}, {"channel/7", false});
    map.bind({true, 1, 8}, {"tempo", false});
    const auto of = [&](const char* name, int value) { return map.feedbackOf(*registry.find(name), value, registry); };
    using Light = std::array<unsigned char, 3>;
    EXPECT_EQ(of("CheckBoxChs1", 1), (std::vector<Light>{{0x92, 61, 127}, {0x9F, 36, 127}}));
    EXPECT_EQ(of("CheckBoxChs1", 0), (std::vector<Light>{{0x92, 61, 0}, {0x9F, 36, 0}}));
    EXPECT_EQ(of("CheckBoxChs2", 1), (std::vector<Light>{{0x90, 60, 127}}));
    EXPECT_EQ(of("CheckBoxBlackOut", 1), (std::vector<Light>{{0x90, 70, 127}}));
    EXPECT_EQ(of("channel/7", 255), (std::vector<Light>{{0xB0, 7, 127}}));
    EXPECT_EQ(of("channel/7", 128), (std::vector<Light>{{0xB0, 7, 64}}));
    EXPECT_EQ(of("ScrollBarTemp", 10), (std::vector<Light>{{0xB1, 8, 127}}));  // the fastest tempo: the knob at the top
    EXPECT_EQ(of("ScrollBarTemp", 170), (std::vector<Light>{{0xB1, 8, 0}}));
    // What a controller shows, moved, gives the same value back.
    for (const char* name : {"channel/7", "ScrollBarTemp"}) {
        const ControlInfo& c = *registry.find(name);
        for (int v = c.minimum; v <= c.maximum; ++v) {
            const int back = fromMidiValue(c, toMidiValue(c, v));
            EXPECT_LE(std::abs(back - v), (c.maximum - c.minimum) / 127 + 1) << name << " " << v;
        }
    }
}

TEST(MidiMessages, AllSoundOffAndAllNotesOffReleaseEverything) {
    using K = MidiEvent::Kind;
    EXPECT_TRUE(releasesEverything({K::ControlChange, 0, 123, 0}));
    EXPECT_TRUE(releasesEverything({K::ControlChange, 15, 120, 0}));
    EXPECT_FALSE(releasesEverything({K::ControlChange, 0, 121, 0}));  // reset controllers
    EXPECT_FALSE(releasesEverything({K::NoteOn, 0, 123, 100}));
}

TEST(MidiMap, LearnTakesTheNextControlThenTheNextPress) {
    ControlRegistry registry;
    registry.addHeldValue("ScrollBar1", 0, 255, 0, nullptr);
    registry.addHeldSwitch("CheckBoxChs3", 0, nullptr);
    MidiLearn learn;
    learn.controlChanged("ScrollBar1");  // not armed: ignored
    EXPECT_EQ(learn.heard(*parseMidi(std::vector<std::uint8_t>{0xB0, 20, 5}), registry), std::nullopt);
    learn.arm();
    EXPECT_EQ(learn.heard(*parseMidi(std::vector<std::uint8_t>{0xB0, 20, 5}), registry), std::nullopt);  // no control yet
    learn.controlChanged("CheckBoxChs3");
    learn.controlChanged("ScrollBar1");  // the last one touched wins
    EXPECT_EQ(learn.heard(*parseMidi(std::vector<std::uint8_t>{0x80, 20, 0}), registry), std::nullopt);  // a release binds nothing
    const auto made = learn.heard(*parseMidi(std::vector<std::uint8_t>{0xB2, 20, 5}), registry);
    ASSERT_TRUE(made);
    EXPECT_EQ(sourceKey(made->first), "cc:3:20");
    EXPECT_EQ(made->second.control, "ScrollBar1");
    EXPECT_FALSE(learn.armed());
}

// A pad learned to a switch acts as the switch does on the desk: blackout
// flips at each press, a flash picture is lit while the pad is held.
TEST(MidiMap, ALearnedPadTakesTheControlsBehaviour) {
    ControlRegistry registry;
    registry.addHeldSwitch("CheckBoxBlackOut", 0, nullptr);
    registry.addHeldSwitch("CheckBoxChs1", 0, nullptr);
    registry.holdWhilePressed("CheckBoxChs1");
    registry.addCommand("SpeedButtonPlay", [] {});
    const struct {
        const char* control;
        bool toggles;
    } cases[] = {{"CheckBoxBlackOut", true}, {"CheckBoxChs1", false}, {"SpeedButtonPlay", false}};
    for (const auto& c : cases) {
        MidiLearn learn;
        learn.arm();
        learn.controlChanged(c.control);
        const auto made = learn.heard(*parseMidi(std::vector<std::uint8_t>{0x90, 36, 100}), registry);
        ASSERT_TRUE(made) << c.control;
        EXPECT_EQ(made->second.toggle, c.toggles) << c.control;
    }
    EXPECT_EQ(registry.find("SpeedButtonPlay")->behaviour, ControlBehaviour::Push);
    EXPECT_EQ(registry.find("CheckBoxChs1")->behaviour, ControlBehaviour::Hold);
}

TEST(MidiMap, TheFileKeepsTheMapAndRefusesNonsense) {
    const auto dir = test::testFolder("orv-midi");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "Orvy-midi.ini";
    std::ofstream(path) << "[MIDI]\nConnect=nanoKONTROL\n[Map]\nnote:1:60=CheckBoxChs1,follow\ncc:16:127=ScrollBar1\n"
                           "note:10:61=CheckBoxBlackOut,toggle\nnote:17:1=X\ncc:1:128=X\nnote:1:1=../x\nnote:1:2=A,blink\n";
    MidiSettings read = ReadMidiFile(path);
    EXPECT_FALSE(read.unreadable);
    EXPECT_EQ(read.connect, "nanoKONTROL");
    ASSERT_EQ(read.map.bindings().size(), 3u);
    EXPECT_EQ(read.map.find({true, 15, 127})->control, "ScrollBar1");
    EXPECT_TRUE(read.map.find({false, 9, 61})->toggle);
    ASSERT_EQ(WriteMidiFile(path, read), "");
    EXPECT_EQ(ReadMidiFile(path).map.bindings(), read.map.bindings());
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);  // a folder where the file should be
    EXPECT_TRUE(ReadMidiFile(path).unreadable);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv
