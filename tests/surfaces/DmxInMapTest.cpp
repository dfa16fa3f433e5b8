// DMX input as a control surface, apart from olad: the bindings' file read
// line by line, what each kind of control does with a channel, what input
// loss lets go, and learn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/ControlRegistry.h"
#include "surfaces/DmxInMap.h"
#include "tests/TestFolder.h"

namespace orv {
namespace {

// A fresh registry for each test, with one control of each kind the surface has to drive: a held
// switch that lasts while pressed, one that toggles, two value ranges and a command. The callbacks
// capture this, so a Desk has to stay where it was built.
struct Desk {
    Desk() {
        registry.addHeldSwitch("picture/3", 0, nullptr);
        registry.holdWhilePressed("picture/3");
        registry.addHeldSwitch("blackout", 0, nullptr);
        registry.addHeldValue("tempo", 10, 170, 22, nullptr, true);
        registry.addHeldValue("strip/1", 0, 255, 0, nullptr);
        registry.addCommand("play", [this] { ++plays; });
        // The origin is read inside the callback, while the change is being reported, so
        // origins[i] belongs to heard[i].
        registry.listen([this](const ControlInfo& c, int v) {
            heard.emplace_back(c.name + "=" + std::to_string(v));
            origins.push_back(registry.origin());
        });
    }
    // An unknown name gives -1, which lies outside every range registered above, so a misspelt
    // name can't pass for a control at 0.
    int value(const char* name) const { return registry.value(name).value_or(-1); }
    ControlRegistry registry;
    int plays = 0;
    std::vector<std::string> heard;
    std::vector<ChangeOrigin> origins;
};

using Levels = std::array<std::uint8_t, DmxInChannels>;
// Builds a whole frame, not a change to the last one: a channel left out is at 0, which counts as
// a move if it stood higher before. Channels count from 1 and must not pass DmxInChannels, as the
// index is unchecked.
Levels with(std::initializer_list<std::pair<int, int>> channels) {
    Levels l{};
    for (const auto& [channel, level] : channels) l[static_cast<std::size_t>(channel - 1)] = static_cast<std::uint8_t>(level);
    return l;
}

TEST(DmxInSurface, EachKindOfControlFollowsItsChannelAndLossLetsGoWhatTheInputHolds) {
    Desk d;
    DmxInSurface surface(d.registry);
    surface.setBindings({{1, {"picture/3"}}, {2, {"blackout", true}}, {3, {"strip/1"}}, {4, {"tempo"}}, {5, {"play"}}});
    surface.take(with({{1, 200}, {3, 90}}));
    EXPECT_EQ(d.value("picture/3"), 0) << "the first frame only says where the channels stand";
    EXPECT_TRUE(d.heard.empty());

    // Channel 1 drops from 200 to 127 here so that 128 in the next frame is a real rise.
    surface.take(with({{1, 127}, {2, 0}, {3, 255}, {4, 255}, {5, 0}}));
    EXPECT_EQ(d.value("strip/1"), 255);
    EXPECT_EQ(d.value("tempo"), 10) << "up is more: the tempo bar's fast end";
    surface.take(with({{1, 128}, {2, 128}, {3, 0}, {4, 0}, {5, 200}}));
    EXPECT_EQ(d.value("picture/3"), 1) << "held at 128";
    EXPECT_EQ(d.value("blackout"), 1) << "a toggle flips on the rise";
    EXPECT_EQ(d.value("strip/1"), 0);
    EXPECT_EQ(d.value("tempo"), 170);
    EXPECT_EQ(d.plays, 1) << "a command runs on the rise";
    // Tempo runs downwards over 10 to 170: 170 - 128 * 160 / 255 is about 89.7, hence 90.
    surface.take(with({{1, 255}, {2, 255}, {4, 128}, {5, 255}}));
    EXPECT_EQ(d.plays, 1) << "not again while the channel stays up";
    EXPECT_EQ(d.value("tempo"), 90);
    surface.take(with({{1, 127}, {2, 0}, {5, 0}}));
    EXPECT_EQ(d.value("picture/3"), 0) << "let go below 128";
    EXPECT_EQ(d.value("blackout"), 1) << "a toggle stays until the next rise";
    // Channel 2 was at 0 in the frame before, so 200 is a second rise and flips blackout back.
    surface.take(with({{2, 200}}));
    EXPECT_EQ(d.value("blackout"), 0);
    for (const ChangeOrigin& o : d.origins) EXPECT_EQ(o, ChangeOrigin::DmxIn);

    // Lost while a picture is held: it lets go; the next frame starts afresh.
    surface.take(with({{1, 255}}));
    ASSERT_EQ(d.value("picture/3"), 1);
    surface.release();
    EXPECT_EQ(d.value("picture/3"), 0);
    // The same 255 as before the loss: release() must also forget the old levels, or this frame
    // would press the picture again.
    surface.take(with({{1, 255}}));
    EXPECT_EQ(d.value("picture/3"), 0) << "input back: a channel that stands high presses nothing";
}

TEST(DmxInSurface, LearnTakesTheTouchedControlThenTheChannelMovedWellAway) {
    Desk d;
    DmxInSurface surface(d.registry);
    surface.take(with({{7, 100}, {8, 50}}));
    surface.arm();
    // Channel 7 moves by 40, enough to bind if a control had been touched. Channel 8, left out,
    // falls from 50 to 0.
    surface.take(with({{7, 140}}));  // no control touched yet: nothing is bound
    EXPECT_TRUE(surface.armed());
    surface.controlChanged("blackout");
    // Distances count from where the channels stood at the touch, 140 and 0, so both have moved by
    // 10. Against the first frame they would be 50 and 40, and one would bind.
    EXPECT_FALSE(surface.take(with({{7, 150}, {8, 10}})).has_value()) << "moves of less than 32 are noise";
    const auto made = surface.take(with({{7, 150}, {8, 200}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->first, 8);
    EXPECT_EQ(made->second, (DmxInBinding{"blackout", true})) << "a switch that toggles on the desk toggles";
    EXPECT_FALSE(surface.armed());
    EXPECT_EQ(surface.bindings().at(8).control, "blackout");
}

TEST(DmxInFile, BindingsAreReadLineByLineAndEachFaultIsNamed) {
    const auto dir = test::testFolder("orv-dmxin");
    std::filesystem::create_directories(dir);
    const auto file = dir / "Orvy-dmxin.ini";
    {
        // The inner block closes the stream, so everything is on disk before the file is read.
        std::ofstream out(file);
        out << "[DmxIn]\n"
               "in:1=picture/3\n"
               "; a comment\n"
               "in:2=blackout,toggle\n"
               "in:0=play\n"             // 5
               "in:513=play\n"           // 6
               "in:07=play\n"            // 7
               "in:+7=play\n"            // 8
               "in:9=play,hold\n"        // 9
               "in:10=bad name\n"        // 10
               "garbage\n"               // 11
               "in:2=strip/1\n"          // 12: again, taken
               "[Other]\n"               // 13
               "in:3=play\n";            // 14
        // Each repeated header opens the section again after [Other]. The 256 channels from 20 to
        // 275 all drive one control, which is allowed.
        for (int c = 20; c < 276; ++c) out << "[DmxIn]\nin:" << c << "=strip/1\n";
    }
    const DmxInBindings read = ReadDmxInFile(file);
    EXPECT_FALSE(read.unreadable);
    EXPECT_EQ(read.byChannel.size(), 2u + 256u);
    EXPECT_EQ(read.byChannel.at(1), (DmxInBinding{"picture/3", false}));
    EXPECT_EQ(read.byChannel.at(2), (DmxInBinding{"strip/1", false}));
    EXPECT_FALSE(read.byChannel.contains(3));
    std::vector<int> lines;
    // The number follows a fixed prefix; size() counts its bytes, as substr does, so the Cyrillic
    // letters do no harm.
    for (const std::string& p : read.problems) lines.push_back(std::stoi(p.substr(std::string("строка ").size())));
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    // Written and read back the same; a file that is there but unreadable is never written over.
    ASSERT_EQ(WriteDmxInFile(file, read), "");
    EXPECT_EQ(ReadDmxInFile(file).byChannel, read.byChannel);
    // A folder under the file's name exists but can't be read as a file, whatever rights the test
    // runs with.
    const auto folder = dir / "a-folder";
    std::filesystem::create_directories(folder);
    const DmxInBindings none = ReadDmxInFile(folder);
    EXPECT_TRUE(none.unreadable);
    // An empty string means written, so any text here is the refusal.
    EXPECT_NE(WriteDmxInFile(folder, none), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv
