// The rig: fixtures patched from a library, one after another on the
// show's 255 channels, and what patching writes into what the console
// already has: each channel's name ("<label> <channel name>", 16 bytes of
// Windows-1251), a name colour per fixture alternating along the rig, the
// separator colour at each fixture's first channel, and each channel's
// picture (the gobo hint) by its group. Kept beside the show in a readable
// file (Demo.orv → Demo.orv.rig): "first channel;maker;model;mode;label"
// a line, '#' starting a comment.
//
// Thread: the window's (or the player's); plain data.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "show/ColorEdit.h"
#include "show/FixtureDefinition.h"
#include "show/ShowImage.h"

namespace orv {

inline constexpr int RigChannels = 255;

struct RigFixture {
    int first = 1;  // 1..255
    std::string maker, model, mode;
    std::string label;  // empty: the fixture's number in the rig
    std::vector<FixtureChannel> channels;  // the mode's, by offset
    int last() const { return first + static_cast<int>(channels.size()) - 1; }
};

class Rig {
public:
    const std::vector<RigFixture>& fixtures() const { return fixtures_; }
    bool empty() const { return fixtures_.empty(); }
    // The fixture patched on this channel, if any.
    const RigFixture* at(int channel) const;
    // Places `count` fixtures of this mode one after another from `first`;
    // an overlap with another fixture or a run past channel 255 places
    // nothing and says why.
    std::string add(const FixtureDefinition& definition, const FixtureMode& mode, int first, int count);
    void remove(std::size_t index);
    void relabel(std::size_t index, std::string label);
    // The label shown: the operator's, or the fixture's number (1-based, in channel order).
    std::string labelOf(std::size_t index) const;

    // Names, colours and hints of every patched channel; others untouched.
    void apply(ShowImage& image, ColorEditData& colours) const;
    // The capabilities of a patched channel ("0–3 White (fast)" …), for a strip's hint.
    const FixtureChannel* channel(int channel) const;

private:
    std::vector<RigFixture> fixtures_;  // by first channel
};

// "Red" for a fixture's channel: the console's picture for it.
std::uint8_t goboHintOf(const FixtureChannel& channel);

// Finds a definition by maker and model (the library).
using FindDefinition = std::function<std::optional<FixtureDefinition>(const std::string& maker, const std::string& model)>;

struct RigRead {
    Rig rig;
    std::vector<std::string> problems;  // "строка 3: …"
};
// A missing file is an empty rig; at most 1 MB.
RigRead readRigFile(const std::filesystem::path& path, const FindDefinition& find);
RigRead readRigText(const std::string& text, const FindDefinition& find);
std::string rigText(const Rig& rig);
std::string writeRigFile(const std::filesystem::path& path, const Rig& rig);
// The show's rig file: Demo.orv → Demo.orv.rig.
std::filesystem::path rigFileOf(const std::filesystem::path& show);

}  // namespace orv
