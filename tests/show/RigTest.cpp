// The rig: fixtures patched one after another, what patching writes into
// the show's names and the colour-edit file, refusals, the rig's file
// beside the show, and the library whose own folders override the system's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "show/ChannelNames.h"
#include "show/FixtureLibrary.h"
#include "show/GoboHints.h"
#include "show/Rig.h"
#include "tests/TestFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Shared by all the tests below, which count on its shape: Standard takes five channels (offsets 0
// to 4) and Basic takes two. Channels are given both by Preset and by Group, and the Cyrillic
// model name takes UTF-8 through the rig file and the library. Changing a mode's length shifts the
// channel numbers expected further down.
const char* const SpotXml =
    "<?xml version=\"1.0\"?><!DOCTYPE FixtureDefinition><FixtureDefinition>"
    "<Manufacturer>Acme</Manufacturer><Model>Spot Длинное Имя</Model><Type>Moving Head</Type>"
    "<Channel Name=\"Dimmer\" Preset=\"IntensityDimmer\"/>"
    "<Channel Name=\"Pan\" Preset=\"PositionPan\"/><Channel Name=\"Pan Fine\" Preset=\"PositionPanFine\"/>"
    "<Channel Name=\"Colour wheel\"><Group Byte=\"0\">Colour</Group>"
    "<Capability Min=\"0\" Max=\"9\" Res1=\"#ffffff\">White</Capability>"
    "<Capability Min=\"10\" Max=\"19\" Res1=\"#ff0000\">Red</Capability></Channel>"
    "<Channel Name=\"Gobo\"><Group Byte=\"0\">Gobo</Group></Channel>"
    "<Mode Name=\"Standard\"><Channel Number=\"0\">Dimmer</Channel><Channel Number=\"1\">Pan</Channel>"
    "<Channel Number=\"2\">Pan Fine</Channel><Channel Number=\"3\">Colour wheel</Channel><Channel Number=\"4\">Gobo</Channel></Mode>"
    "<Mode Name=\"Basic\"><Channel Number=\"0\">Dimmer</Channel><Channel Number=\"1\">Gobo</Channel></Mode>"
    "</FixtureDefinition>";

// Relies on SpotXml staying readable, since the result is dereferenced directly.
FixtureDefinition spot() { return *readFixtureDefinition(SpotXml).definition; }

TEST(Rig, TwoFixturesWriteTheirNamesColoursAndHintsAndAnOverlapIsRefused) {
    const FixtureDefinition d = spot();
    Rig rig;
    // Two fixtures of five channels from 10 take 10 to 14 and 15 to 19. An empty string means the
    // patch was accepted; otherwise it holds the reason.
    ASSERT_EQ(rig.add(d, *d.mode("Standard"), 10, 2), "");
    ShowImage image;
    // Channels 9 and 20 are the neighbours just outside the patched range, where an error of one
    // would show.
    saveName(image, 9, "Keep me");
    saveName(image, 20, "Keep me too");
    ColorEditData colours = ColorEditData::defaults();
    rig.apply(image, colours);
    // A name is the fixture's number, or its label once it has one, followed by the channel's
    // name.
    EXPECT_EQ(loadName(image, 10), "1 Dimmer");
    EXPECT_EQ(loadName(image, 12), "1 Pan Fine");
    EXPECT_EQ(loadName(image, 15), "2 Dimmer");
    EXPECT_EQ(loadName(image, 18), "2 Colour wheel") << "cut to 16 bytes";
    EXPECT_EQ(loadName(image, 9), "Keep me") << "a channel outside the rig is left alone";
    EXPECT_EQ(loadName(image, 20), "Keep me too");
    // One colour per fixture, alternating; the separator at each fixture's first channel.
    EXPECT_EQ(colours.nameRed[10], colours.nameRed[14]);
    // Compared as whole colours, since two fixtures may share one component and still look
    // different.
    EXPECT_NE(std::tuple(colours.nameRed[10], colours.nameGreen[10], colours.nameBlue[10]),
              std::tuple(colours.nameRed[15], colours.nameGreen[15], colours.nameBlue[15]));
    EXPECT_NE(colours.separatorRed[10] + colours.separatorGreen[10], 0);
    EXPECT_NE(colours.separatorRed[15] + colours.separatorGreen[15], 0);
    // Channel 11 is the second of its fixture, so it gets no separator.
    EXPECT_EQ(colours.separatorRed[11] + colours.separatorGreen[11] + colours.separatorBlue[11], 0);
    EXPECT_EQ(colours.goboHint[10], HintIntensity);
    EXPECT_EQ(colours.goboHint[11], HintPan);
    EXPECT_EQ(colours.goboHint[12], HintPanFine);
    EXPECT_EQ(colours.goboHint[13], HintColourWheel);
    EXPECT_EQ(colours.goboHint[14], HintGoboWheel);

    // Basic at 19 would need 19 and 20, and 19 is the last channel of the second fixture.
    EXPECT_NE(rig.add(d, *d.mode("Basic"), 19, 1).find("канал 19 уже занят"), std::string::npos);
    // Two Standard fixtures from 250 would run to 259. The first alone would end at 254, yet
    // neither is placed, as the size check below confirms.
    EXPECT_NE(rig.add(d, *d.mode("Standard"), 250, 2).find("не помещается"), std::string::npos);
    EXPECT_EQ(rig.fixtures().size(), 2u) << "a refused patch places nothing";
    ASSERT_EQ(rig.add(d, *d.mode("Basic"), 254, 1), "");
    // A label of the operator's, a character the code page lacks as "?".
    rig.relabel(0, "Spot ♥");
    rig.apply(image, colours);
    EXPECT_EQ(loadName(image, 10), "Spot ? Dimmer");
    EXPECT_EQ(loadName(image, 254), "3 Dimmer");
    // Removed: its channels are free, their names stay.
    rig.remove(0);
    // Removing frees the channels in the rig only; the names already written into the image are
    // not touched.
    EXPECT_EQ(rig.at(10), nullptr);
    EXPECT_EQ(loadName(image, 10), "Spot ? Dimmer");
    // Accepted only because channels 10 and 11 are free again.
    EXPECT_EQ(rig.add(d, *d.mode("Basic"), 10, 1), "");
}

TEST(Rig, TheRigFileComesBackAndABadLineIsNamedWhileTheRestIsPlaced) {
    const auto dir = test::testFolder("orv-rig");
    fs::create_directories(dir);
    const FixtureDefinition d = spot();
    // Takes the place of the library: the rig file names a fixture by maker and model, and this
    // turns the pair back into a definition, or nullopt when it is unknown.
    const FindDefinition find = [&d](const std::string& maker, const std::string& model) -> std::optional<FixtureDefinition> {
        if (maker == d.maker && model == d.model) return d;
        return std::nullopt;
    };
    Rig rig;
    ASSERT_EQ(rig.add(d, *d.mode("Standard"), 1, 2), "");
    // A semicolon separates the fields and a line break ends the record, so either would damage
    // the file. Each becomes a space, which is why "Left; spot" comes back with two spaces.
    rig.relabel(1, "Left; spot\nnext");
    // The suffix is added to the whole file name and does not replace .orv.
    const fs::path file = rigFileOf(dir / "Demo.orv");
    EXPECT_EQ(file.filename(), "Demo.orv.rig");
    ASSERT_EQ(writeRigFile(file, rig), "");
    const RigRead back = readRigFile(file, find);
    EXPECT_TRUE(back.problems.empty());
    ASSERT_EQ(back.rig.fixtures().size(), 2u);
    // The first fixture fills 1 to 5, so the second starts at 6.
    EXPECT_EQ(back.rig.fixtures()[1].first, 6);
    EXPECT_EQ(back.rig.labelOf(1), "Left  spot next") << "no separator or line break comes in through a label";

    // A list made in a spreadsheet: one bad line of each kind; the rest is placed.
    const RigRead imported = readRigText("# my rig\n"
                                         "20;Acme;Spot Длинное Имя;Basic;A\n"
                                         "21;Acme;Spot Длинное Имя;Basic;overlaps\n"
                                         "30;Nobody;Nothing;Basic\n"
                                         "40;Acme;Spot Длинное Имя;Turbo\n"
                                         "0;Acme;Spot Длинное Имя;Basic\n"
                                         "just words\n"
                                         "50;Acme;Spot Длинное Имя;Standard;\n",
                                         find);
    // Placed are the lines for 20 and 50, the latter with an empty label. Refused are an overlap
    // at 21 (the first takes 20 and 21), an unknown fixture, an unknown mode, channel 0 and a line
    // without fields.
    ASSERT_EQ(imported.rig.fixtures().size(), 2u);
    EXPECT_EQ(imported.rig.fixtures()[0].first, 20);
    EXPECT_EQ(imported.rig.labelOf(0), "A");
    EXPECT_EQ(imported.rig.fixtures()[1].first, 50);
    ASSERT_EQ(imported.problems.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(imported.problems[i].substr(0, std::string("строка ").size() + 1), "строка " + std::to_string(i + 3));
    EXPECT_TRUE(readRigFile(dir / "none.rig", find).rig.empty()) << "a show without a rig";
    fs::remove_all(dir);
}

// Both files describe the same maker and model under different file names, so the override must go
// by what the definition says, not by its path.
TEST(FixtureLibrary, TheUsersOwnDefinitionOverridesTheSystemsAndABrokenOneIsListed) {
    const auto dir = test::testFolder("orv-library");
    fs::create_directories(dir / "system" / "Acme");
    fs::create_directories(dir / "own");
    std::ofstream(dir / "system" / "Acme" / "Acme-Spot.qxf") << SpotXml;
    std::string own = SpotXml;
    // Replacing zero characters inserts: the user's copy gains a mode "Mine" that the system's
    // copy lacks, which tells the two apart.
    own.replace(own.find("<Mode Name=\"Basic\">"), 0, "<Mode Name=\"Mine\"><Channel Number=\"0\">Gobo</Channel></Mode>");
    std::ofstream(dir / "own" / "spot.qxf") << own;
    std::ofstream(dir / "own" / "broken.qxf") << "<FixtureDefinition><Manufacturer>";
    // The order of the folders decides which definition wins. The last one does not exist, and it
    // must neither stop the scan nor appear among the refused.
    FixtureLibrary library({dir / "system", dir / "own", dir / "missing"});
    EXPECT_EQ(library.makers(), (std::vector<std::string>{"Acme"}));
    // One entry, although two files supply this model.
    EXPECT_EQ(library.models("Acme"), (std::vector<std::string>{"Spot Длинное Имя"}));
    const auto d = library.definition("Acme", "Spot Длинное Имя");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->mode("Mine")) << "the user's own folder comes later and wins";
    ASSERT_EQ(library.refused().size(), 1u);
    EXPECT_EQ(library.refused()[0].first.filename(), "broken.qxf");
    EXPECT_FALSE(library.definition("Acme", "Other"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv
