// A fixture's definition as the open fixture libraries keep it (the QLC+
// definition format, .qxf, which the Open Fixture Library exports too):
// maker, model and type; its channels, each with its group (intensity,
// colour, gobo, pan, tilt …), whether it is the fine byte of a 16-bit pair,
// and what its value ranges do; and its modes, each the channels in DMX
// order. Read through the safe XML reader (show/XmlTree.h); a definition
// that does not hold together (a mode naming a channel it lacks, more
// channels than a universe) is refused with the reason.
//
// Thread: any; plain functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class ChannelGroup : std::uint8_t {
    Intensity, Colour, Gobo, Pan, Tilt, Shutter, Speed, Prism, Effect, Maintenance, Beam, Nothing,
};
// "intensity", "colour", … as the rig's readers and the console's hints name them.
std::string_view channelGroupName(ChannelGroup group);

struct FixtureCapability {
    int minimum = 0, maximum = 255;
    std::string name;    // "White (fast)", UTF-8
    std::string colour;  // "#rrggbb" where the definition gives one
};

struct FixtureChannel {
    std::string name;
    ChannelGroup group = ChannelGroup::Nothing;
    bool fine = false;   // the low byte of a 16-bit pair
    std::string colour;  // an intensity channel's own colour ("#ff0000" for red), where known
    std::vector<FixtureCapability> capabilities;
};

struct FixtureMode {
    std::string name;
    std::vector<int> channels;  // by offset (0, 1, …): an index into the definition's channels
};

struct FixtureDefinition {
    std::string maker, model, type;
    std::vector<FixtureChannel> channels;
    std::vector<FixtureMode> modes;
    const FixtureMode* mode(std::string_view name) const;
};

inline constexpr std::size_t MaxFixtureChannels = 512;

struct FixtureRead {
    std::optional<FixtureDefinition> definition;
    std::string error;  // why it was refused
};
FixtureRead readFixtureDefinition(std::string_view xml);
// At most 1 MB; a file that is no regular file, or bigger, is refused unread.
FixtureRead readFixtureFile(const std::filesystem::path& path);

}  // namespace orv
