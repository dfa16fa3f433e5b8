// Fixture definitions from the open libraries: every one Debian installs
// is read, real fixtures' channels, offsets and capabilities come out as
// their files say, and hostile files are refused with a reason, quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "show/FixtureDefinition.h"
#include "show/XmlTree.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
// Only the FixtureLibraryFiles tests read this folder, and they skip when it is absent. The
// FixtureDefinitions tests build their text in memory and run everywhere.
const fs::path Installed = "/usr/share/qlcplus/fixtures";

// Refusals are collected instead of stopping at the first, so one run shows how many files fail
// and why.
TEST(FixtureLibraryFiles, EveryInstalledDefinitionIsRead) {
    if (!fs::is_directory(Installed)) GTEST_SKIP() << Installed << " is not there (package qlcplus-data)";
    std::size_t read = 0;
    std::vector<std::string> refused;
    for (const auto& entry : fs::recursive_directory_iterator(Installed)) {
        // Anything else lying in the tree is neither counted as read nor as refused.
        if (entry.path().extension() != ".qxf") continue;
        const FixtureRead r = readFixtureFile(entry.path());
        if (r.definition) ++read;
        else refused.push_back(entry.path().filename().string() + ": " + r.error);
    }
    // Without this floor an empty folder would pass, because nothing in it could be refused.
    EXPECT_GT(read, 1000u);
    std::string shown;
    // The message lists at most 20 refusals; the total is printed beside them.
    for (std::size_t i = 0; i < refused.size() && i < 20; ++i) shown += refused[i] + "\n";
    EXPECT_TRUE(refused.empty()) << refused.size() << " refused:\n" << shown;
}

// Real fixtures, as their files say: a moving head with fine pan and tilt,
// an RGBW PAR, a dimmer pack, a mode that orders channels its own way.
struct RealFixture {
    // Relative to Installed.
    const char* file;
    const char* maker;
    const char* model;
    const char* mode;
    std::vector<std::string> channels;  // the mode's, by offset
    // groups and fine run parallel to channels: entry k of each describes the channel at offset k.
    // All three need the same length, as the loop checks only the length of channels against the
    // file.
    std::vector<ChannelGroup> groups;
    std::vector<bool> fine;
};

TEST(FixtureLibraryFiles, RealFixturesComeOutAsTheirFilesSay) {
    if (!fs::is_directory(Installed)) GTEST_SKIP() << Installed << " is not there (package qlcplus-data)";
    using G = ChannelGroup;
    // A fine channel keeps the group of its coarse partner and differs only in the flag: "Pan
    // Fine" of the MAC 101 is G::Pan with fine true at offset 3. In the ALC4 mode the master
    // dimmer and the colour temperature come before the three colours.
    const RealFixture table[] = {
        {"Martin/Martin-MAC-101.qxf", "Martin", "MAC 101", "Basic",
         {"Shutter", "Dimmer", "Pan", "Pan Fine", "Tilt", "Tilt Fine", "Fixture Control", "Color Wheel Effect"},
         {G::Shutter, G::Intensity, G::Pan, G::Pan, G::Tilt, G::Tilt, G::Maintenance, G::Colour},
         {false, false, false, true, false, true, false, false}},
        {"Eurolite/Eurolite-LED-PARty-RGBW.qxf", "Eurolite", "LED PARty RGBW", "6 Channel",
         {"Red", "Green", "Blue", "White", "Dimmer", "Control"},
         {G::Colour, G::Colour, G::Colour, G::Colour, G::Intensity, G::Effect},
         {false, false, false, false, false, false}},
        {"Proel/Proel-Analogue-Dimmer-6Ch.qxf", "Proel", "Analogue Dimmer 6Ch", "6Ch Mode",
         {"Ch1 Dimmer", "Ch2 Dimmer", "Ch3 Dimmer", "Ch4 Dimmer", "Ch5 Dimmer", "Ch6 Dimmer"},
         std::vector<G>(6, G::Intensity), std::vector<bool>(6, false)},
        {"ADB/ADB-ALC4.qxf", "ADB", "ALC4", "Standard 5 Channels (CT Linear)",
         {"Master Dimmer", "CT Linear", "Red", "Green", "Blue"},
         {G::Intensity, G::Colour, G::Colour, G::Colour, G::Colour},
         {false, false, false, false, false}},
    };
    for (const RealFixture& f : table) {
        const FixtureRead r = readFixtureFile(Installed / f.file);
        // ASSERT rather than EXPECT, because the definition is dereferenced on the next line.
        ASSERT_TRUE(r.definition) << f.file << ": " << r.error;
        const FixtureDefinition& d = *r.definition;
        EXPECT_EQ(d.maker, f.maker);
        EXPECT_EQ(d.model, f.model);
        const FixtureMode* mode = d.mode(f.mode);
        ASSERT_TRUE(mode) << f.file << " " << f.mode;
        // The lengths must match before the loop, which indexes mode->channels by the expected
        // list.
        ASSERT_EQ(mode->channels.size(), f.channels.size()) << f.file;
        for (std::size_t k = 0; k < f.channels.size(); ++k) {
            // A mode holds indices into the definition's channel list, not channels, so an offset
            // is looked up in two steps: offset to index, then index to channel.
            const FixtureChannel& c = d.channels[static_cast<std::size_t>(mode->channels[k])];
            EXPECT_EQ(c.name, f.channels[k]) << f.file << " offset " << k;
            EXPECT_EQ(c.group, f.groups[k]) << f.file << " " << c.name;
            EXPECT_EQ(c.fine, f.fine[k]) << f.file << " " << c.name;
        }
    }
    // Capabilities with their ranges, names (entities resolved) and colours.
    const FixtureDefinition wash = *readFixtureFile(Installed / "Martin/Martin-MAC-250-Wash.qxf").definition;
    const FixtureChannel& shutter = wash.channels.front();
    ASSERT_GE(shutter.capabilities.size(), 3u);
    // Minimum and maximum are both inclusive DMX values. The third capability therefore covers 50
    // to 72, and its name must show "->" as plain characters, not as an XML entity.
    EXPECT_EQ(shutter.capabilities[2].minimum, 50);
    EXPECT_EQ(shutter.capabilities[2].maximum, 72);
    EXPECT_EQ(shutter.capabilities[2].name, "Strobe, fast -> slow");
    const FixtureChannel& wheel = wash.channels[2];
    EXPECT_EQ(wheel.group, G::Colour);
    EXPECT_EQ(wheel.capabilities[0].colour, "#ffffff");
    const FixtureRead par = readFixtureFile(Installed / "Eurolite/Eurolite-LED-PARty-RGBW.qxf");
    ASSERT_TRUE(par.definition);
    // Here the colour belongs to the channel itself, whereas the wheel above carries one on each
    // capability.
    EXPECT_EQ(par.definition->channels[0].colour, "#ff0000");
}

// Joins the pieces without escaping or checking them, so callers can pass broken XML on purpose.
// The plain DOCTYPE in the header has no declarations of its own and is accepted, as the last test
// in this file shows.
std::string definition(const std::string& channels, const std::string& modes) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE FixtureDefinition>\n<FixtureDefinition>"
           "<Manufacturer>Test</Manufacturer><Model>One</Model><Type>Dimmer</Type>" +
           channels + modes + "</FixtureDefinition>";
}

// Files that would cost the console or reach outside: each refused with
// its reason, all of them within a second.
TEST(FixtureDefinitions, HostileFilesAreRefusedWithAReasonQuickly) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + std::string(10, '&') + "\">";
    laughs += "]><FixtureDefinition>&lol9;</FixtureDefinition>";
    std::string many = "<Channel Name=\"c0\"/>";
    // The names c0 to c9999 all differ, so a repeated name cannot be the cause of the refusal. At
    // about 23 bytes each the channels come to some 230 KB, well below the 1 MB limit, which
    // leaves the limit of 512 channels as the one that is hit.
    for (int i = 1; i < 10000; ++i) many += "<Channel Name=\"c" + std::to_string(i) + "\"/>";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // a piece of the reason given
    };
    // Each text should fail for the reason beside it and no other. Several, such as the range past
    // 255 and the 10,000 channels, have no mode either, so the table also fixes the order of the
    // checks: trouble in the channels is reported before a missing mode. The gap case numbers its
    // channels 0 and 2, leaving offset 1 empty.
    const Case cases[] = {
        {"billion laughs", laughs, "DOCTYPE"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE f [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><FixtureDefinition>&x;</FixtureDefinition>",
         "DOCTYPE"},
        {"an entity of its own without a DOCTYPE", definition("<Channel Name=\"&x;\"/>", ""), "сущность"},
        {"50 MB", definition(std::string(50u << 20, ' '), ""), "1 МБ"},
        {"cut", definition("<Channel Name=\"Dimmer\"><Group>Intensity</Gr", ""), "XML"},
        {"a mode naming a missing channel",
         definition("<Channel Name=\"Dimmer\"/>", "<Mode Name=\"1\"><Channel Number=\"0\">Red</Channel></Mode>"), "Red"},
        {"a mode with a gap", definition("<Channel Name=\"A\"/><Channel Name=\"B\"/>",
                                        "<Mode Name=\"1\"><Channel Number=\"0\">A</Channel><Channel Number=\"2\">B</Channel></Mode>"),
         "подряд"},
        {"10,000 channels", definition(many, ""), "512"},
        {"another root", "<Workspace/>", "не определение"},
        {"no mode", definition("<Channel Name=\"A\"/>", ""), "режим"},
        {"a range past 255", definition("<Channel Name=\"A\"><Capability Min=\"0\" Max=\"300\">x</Capability></Channel>", ""),
         "0..255"},
    };
    // Started after the texts are built, so that only reading them is timed.
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        const FixtureRead r = readFixtureDefinition(c.text);
        EXPECT_FALSE(r.definition) << c.what;
        // Matches a piece of the message, so the wording around it may change freely.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The definition declares Pan, Tilt fine and Blue as indices 0, 1 and 2, while the mode numbers
// them 2, 1 and 0 and lists them in yet another order. Sorted by number, offset 0 is Blue (index
// 2), offset 1 is Tilt fine (1) and offset 2 is Pan (0), which gives {2, 1, 0}.
TEST(FixtureDefinitions, AModeOrdersItsChannelsByNumberAndTheGroupsComeFromEitherForm) {
    const FixtureRead r = readFixtureDefinition(definition(
        "<Channel Name=\"Pan\" Preset=\"PositionPan\"/><Channel Name=\"Tilt fine\"><Group Byte=\"1\">Tilt</Group></Channel>"
        "<Channel Name=\"Blue\"><Group Byte=\"0\">Intensity</Group><Colour>Blue</Colour></Channel>",
        "<Mode Name=\"m\"><Channel Number=\"2\">Pan</Channel><Channel Number=\"0\">Blue</Channel>"
        "<Channel Number=\"1\">Tilt fine</Channel></Mode>"));
    ASSERT_TRUE(r.definition) << r.error;
    const FixtureDefinition& d = *r.definition;
    EXPECT_EQ(d.modes[0].channels, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(d.channels[0].group, ChannelGroup::Pan);
    EXPECT_EQ(d.channels[1].group, ChannelGroup::Tilt);
    // Byte="1" in the Group element marks the fine half, while Pan above gets its group from the
    // Preset attribute alone.
    EXPECT_TRUE(d.channels[1].fine);
    // The file says Intensity, but the Colour element beside it moves the channel to the colour
    // group and supplies #0000ff.
    EXPECT_EQ(d.channels[2].group, ChannelGroup::Colour);
    EXPECT_EQ(d.channels[2].colour, "#0000ff");
}

}  // namespace
}  // namespace orv
