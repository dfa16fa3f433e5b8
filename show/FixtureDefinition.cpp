/*
 * Reads a fixture definition from XML into channels and modes, and refuses one that does not hold
 * together. readFixtureFile checks the file's type and size before handing its text to
 * readFixtureDefinition, which builds the result in a local definition and passes it on only after
 * the last check; an early return carries an error and no definition. Channels are read in full
 * first, through channelOf, because modes refer to them by index.
 */
#include "show/FixtureDefinition.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>

#include "show/XmlTree.h"

namespace orv {

namespace {

// One table serves both directions: channelOf looks up file, the spelling in definitions, and
// channelGroupName gives out shown.
struct GroupName {
    std::string_view file, shown;
    ChannelGroup group;
};
constexpr std::array<GroupName, 12> Groups{{
    {"Intensity", "intensity", ChannelGroup::Intensity},
    {"Colour", "colour", ChannelGroup::Colour},
    {"Gobo", "gobo", ChannelGroup::Gobo},
    {"Pan", "pan", ChannelGroup::Pan},
    {"Tilt", "tilt", ChannelGroup::Tilt},
    {"Shutter", "shutter", ChannelGroup::Shutter},
    {"Speed", "speed", ChannelGroup::Speed},
    {"Prism", "prism", ChannelGroup::Prism},
    {"Effect", "effect", ChannelGroup::Effect},
    {"Maintenance", "maintenance", ChannelGroup::Maintenance},
    {"Beam", "beam", ChannelGroup::Beam},
    {"Nothing", "nothing", ChannelGroup::Nothing},
}};

// The colours an intensity channel may stand for, by the names definitions use.
struct NamedColour {
    std::string_view name, rgb;
};
// channelOf also matches these as prefixes of a channel's name and takes the first hit. No name
// here begins another; a longer one that did would have to stand before the shorter.
constexpr std::array<NamedColour, 12> Colours{{
    {"Red", "#ff0000"}, {"Green", "#00ff00"}, {"Blue", "#0000ff"}, {"White", "#ffffff"},
    {"Amber", "#ffbf00"}, {"UV", "#8000ff"}, {"Cyan", "#00ffff"}, {"Magenta", "#ff00ff"},
    {"Yellow", "#ffff00"}, {"Lime", "#bfff00"}, {"Indigo", "#4b0082"}, {"WarmWhite", "#ffd6aa"},
}};

// Exact match, case included; an unknown name gives an empty view, which callers take as no
// colour.
std::string_view colourOf(std::string_view name) {
    for (const NamedColour& c : Colours)
        if (c.name == name) return c.rgb;
    return {};
}

// Takes a number only if it fills the whole text, so "5 " is refused. Negative numbers pass and
// are caught by the callers' range checks.
std::optional<int> number(const std::string& text) {
    int v = 0;
    const auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || err != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// A newer definition names a preset instead of a group: "IntensityRed",
// "PositionPanFine", "ColorWheel", "GoboIndex", "ShutterStrobeSlowFast" …
void fromPreset(std::string_view preset, FixtureChannel& c) {
    c.fine = preset.ends_with("Fine");
    if (preset.starts_with("Intensity")) {
        // Nine is the length of "Intensity". "IntensityRedFine" leaves "RedFine", then "Red"
        // without the suffix, which gives Colour with #ff0000; a rest that names no colour stays
        // Intensity with the colour empty.
        const std::string_view rest = preset.substr(9);
        const std::string_view base = c.fine ? rest.substr(0, rest.size() - 4) : rest;
        const std::string_view rgb = colourOf(base);
        c.group = rgb.empty() ? ChannelGroup::Intensity : ChannelGroup::Colour;
        c.colour = std::string(rgb);
    } else if (preset.starts_with("Position")) {
        // A position preset naming neither Tilt nor YAxis counts as Pan.
        c.group = preset.find("Tilt") != std::string_view::npos || preset.find("YAxis") != std::string_view::npos
                      ? ChannelGroup::Tilt
                      : ChannelGroup::Pan;
    } else if (preset.starts_with("Speed")) c.group = ChannelGroup::Speed;
    else if (preset.starts_with("Color")) c.group = ChannelGroup::Colour;
    else if (preset.starts_with("Gobo")) c.group = ChannelGroup::Gobo;
    else if (preset.starts_with("Shutter")) c.group = ChannelGroup::Shutter;
    else if (preset.starts_with("Beam")) c.group = ChannelGroup::Beam;
    else if (preset.starts_with("Prism")) c.group = ChannelGroup::Prism;
    else if (preset.starts_with("Effect")) c.group = ChannelGroup::Effect;
    else if (preset.starts_with("Maintenance") || preset.starts_with("Reset")) c.group = ChannelGroup::Maintenance;
    else c.group = ChannelGroup::Nothing;
}

// The preset gives a first value, the child elements override it, and the channel's name fills in
// a colour only if both left it empty. On refusal the reason goes into error and nothing is
// returned.
std::optional<FixtureChannel> channelOf(const XmlElement& e, std::string& error) {
    FixtureChannel c;
    c.name = e.attribute("Name");
    if (c.name.empty()) {
        error = "канал без имени";
        return std::nullopt;
    }
    if (e.has("Preset")) fromPreset(e.attribute("Preset"), c);
    for (const XmlElement& part : e.children) {
        if (part.name == "Group") {
            for (const GroupName& g : Groups)
                if (g.file == part.text) c.group = g.group;
            // A Group element decides this anew, even where the preset's name ended in Fine: any
            // Byte other than "1" clears it.
            c.fine = part.attribute("Byte") == "1";
        } else if (part.name == "Colour") {  // an intensity channel's colour, older files
            if (const std::string_view rgb = colourOf(part.text); !rgb.empty()) {
                c.colour = std::string(rgb);
                // Only Intensity is moved; a channel of another group keeps it and just gains the
                // colour.
                if (c.group == ChannelGroup::Intensity) c.group = ChannelGroup::Colour;
            }
        } else if (part.name == "Capability") {
            FixtureCapability cap;
            const auto lo = number(part.attribute("Min")), hi = number(part.attribute("Max"));
            // A range of one value, such as 5..5, is allowed. One bad range refuses the channel
            // and with it the whole definition.
            if (!lo || !hi || *lo < 0 || *hi > 255 || *lo > *hi) {
                error = "канал «" + c.name + "»: диапазон не 0..255";
                return std::nullopt;
            }
            cap.minimum = *lo;
            cap.maximum = *hi;
            cap.name = part.text;
            const std::string& colour = part.has("Color") ? part.attribute("Color") : part.attribute("Res1");
            // The form is judged by length and the leading '#' alone; anything else leaves the
            // capability without a colour.
            if (colour.size() == 7 && colour[0] == '#') cap.colour = colour;
            c.capabilities.push_back(std::move(cap));
        }
    }
    // The group's colour follows the channel's name where the file says no more ("Red", "Green dimmer").
    if (c.colour.empty() && (c.group == ChannelGroup::Intensity || c.group == ChannelGroup::Colour))
        for (const NamedColour& n : Colours)
            if (c.name.starts_with(n.name)) {
                // "Green dimmer" gets #00ff00 here and moves from Intensity to Colour.
                c.colour = std::string(n.rgb);
                c.group = ChannelGroup::Colour;
                break;
            }
    return c;
}

}  // namespace

std::string_view channelGroupName(ChannelGroup group) {
    for (const GroupName& g : Groups)
        if (g.group == group) return g.shown;
    return "nothing";
}

// Null if no mode has this name. The pointer leads into modes, so it holds only while the
// definition lives and modes is unchanged.
const FixtureMode* FixtureDefinition::mode(std::string_view name) const {
    for (const FixtureMode& m : modes)
        if (m.name == name) return &m;
    return nullptr;
}

FixtureRead readFixtureDefinition(std::string_view xml) {
    FixtureRead read;
    const XmlResult tree = readXml(xml);
    if (!tree.ok()) {
        read.error = "XML: " + tree.error;
        return read;
    }
    const XmlElement& root = tree.root;
    if (root.name != "FixtureDefinition") {
        read.error = "не определение прибора (корень «" + root.name.substr(0, 40) + "»)";
        return read;
    }
    FixtureDefinition d;
    for (const char* field : {"Manufacturer", "Model", "Type"}) {
        const XmlElement* e = root.child(field);
        // Manufacturer and Model share their first letter, so the second tells them apart; what is
        // left is Type.
        std::string& into = field[0] == 'M' && field[1] == 'a' ? d.maker : field[0] == 'M' ? d.model : d.type;
        if (e) into = e->text;
    }
    // FixtureLibrary files definitions under maker and model, so both are required; type may stay
    // empty.
    if (d.maker.empty() || d.model.empty()) {
        read.error = "нет производителя или модели";
        return read;
    }
    for (const XmlElement& e : root.children) {
        if (e.name != "Channel") continue;
        // Checked before adding, so 512 channels pass and the 513th refuses the definition.
        if (d.channels.size() >= MaxFixtureChannels) {
            read.error = "больше 512 каналов";
            return read;
        }
        auto c = channelOf(e, read.error);
        if (!c) return read;
        d.channels.push_back(std::move(*c));
    }
    // A second pass over the children, so a mode may stand before the channels it names.
    for (const XmlElement& e : root.children) {
        if (e.name != "Mode") continue;
        FixtureMode m;
        m.name = e.attribute("Name");
        std::vector<std::pair<int, int>> placed;  // offset, channel
        for (const XmlElement& c : e.children) {
            if (c.name != "Channel") continue;
            const auto offset = number(c.attribute("Number"));
            const auto found = std::find_if(d.channels.begin(), d.channels.end(), [&c](const FixtureChannel& ch) { return ch.name == c.text; });
            if (found == d.channels.end()) {
                read.error = "режим «" + m.name + "» называет канал «" + c.text.substr(0, 40) + "», которого нет";
                return read;
            }
            if (!offset || *offset < 0 || *offset >= static_cast<int>(MaxFixtureChannels)) {
                read.error = "режим «" + m.name + "»: номер канала не 0..511";
                return read;
            }
            placed.emplace_back(*offset, static_cast<int>(found - d.channels.begin()));
        }
        std::sort(placed.begin(), placed.end());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // After sorting, the offset at place i must be i: offsets 0, 2 fail at place 1 and 0,
            // 1, 1 at place 2, so gaps and duplicates are both caught.
            if (placed[i].first != static_cast<int>(i)) {
                read.error = "режим «" + m.name + "»: номера каналов не подряд с 0";
                return read;
            }
            m.channels.push_back(placed[i].second);
        }
        if (m.channels.empty()) continue;  // a mode of no channels patches nothing
        d.modes.push_back(std::move(m));
    }
    if (d.modes.empty()) {
        read.error = "нет ни одного режима";
        return read;
    }
    read.definition = std::move(d);
    return read;
}

FixtureRead readFixtureFile(const std::filesystem::path& path) {
    FixtureRead read;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() != std::filesystem::file_type::regular) {
        read.error = "не обычный файл";
        return read;
    }
    // file_size reports failure through ec, which is therefore tested after the call in the same
    // condition.
    if (std::filesystem::file_size(path, ec) > MaxXmlBytes || ec) {
        read.error = "больше 1 МБ";
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.error = "не читается";
        return read;
    }
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return readFixtureDefinition(text);
}

}  // namespace orv
