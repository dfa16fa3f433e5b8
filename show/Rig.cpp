/*
 * Keeps a list of fixtures that share no channel, writes their names, colours and hints into a
 * show, and carries the list to and from a text file. A file goes through readRigFile, readRigText
 * and Rig::add, so its lines meet the same range and overlap checks as fixtures placed directly.
 * The list stays sorted by first channel; automatic labels and alternating colours come from a
 * fixture's position in it, so adding or removing one can change those of the fixtures after it.
 * Methods that can refuse return a message.
 */
#include "show/Rig.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "show/AtomicFile.h"
#include "show/ChannelNames.h"
#include "show/GoboHints.h"
#include "show/TextLines.h"

namespace orv {

namespace {

// Name colours alternating along the rig (the first as the console's own
// default), and the separator that marks where a fixture starts.
constexpr std::uint8_t NameColours[2][3] = {{230, 238, 245}, {255, 236, 190}};
constexpr std::uint8_t StartSeparator[3] = {255, 140, 0};

// Lowers s alone, so what must be given in lower case: "rot" is found in "Gobo Rotation", while
// "Rot" would not be found in anything.
bool contains(const std::string& s, std::string_view what) {
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(what) != std::string::npos;
}

std::string trimmed(std::string_view s) { return std::string(trimmedText(s)); }

// One field of the file: no separator or line break can come in through a name.
std::string field(const std::string& s) {
    std::string out;
    for (const char c : s) out += (c == ';' || c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

}  // namespace

// The group picks the case, then the colour or words in the name narrow it down. Colours are
// compared exactly, in lower-case hex, and come before the name tests: a channel with colour
// "#ff0000" is red even if its name contains "macro".
std::uint8_t goboHintOf(const FixtureChannel& c) {
    const std::string& n = c.name;
    switch (c.group) {
        case ChannelGroup::Intensity: return HintIntensity;
        case ChannelGroup::Colour:
            if (c.colour == "#ff0000") return HintRed;
            if (c.colour == "#00ff00") return HintGreen;
            if (c.colour == "#0000ff") return HintBlue;
            if (c.colour == "#ffffff") return HintWhite;
            if (c.colour == "#ffbf00") return HintAmber;
            if (c.colour == "#8000ff") return HintUltraViolet;
            if (c.colour == "#00ffff") return HintCyan;
            if (c.colour == "#ff00ff") return HintMagenta;
            if (c.colour == "#ffff00") return HintYellow;
            if (contains(n, "temp") || contains(n, "cto") || contains(n, "ctc")) return HintColourTemperature;
            if (contains(n, "macro")) return HintMacro;
            return HintColourWheel;
        case ChannelGroup::Gobo: return contains(n, "rot") ? HintGoboRotation : HintGoboWheel;
        case ChannelGroup::Pan: return c.fine ? HintPanFine : HintPan;
        case ChannelGroup::Tilt: return c.fine ? HintTiltFine : HintTilt;
        case ChannelGroup::Shutter: return contains(n, "strob") ? HintStrobe : HintShutter;
        case ChannelGroup::Speed: return HintSpeed;
        case ChannelGroup::Prism: return contains(n, "rot") ? HintPrismRotation : HintPrism;
        case ChannelGroup::Effect: return contains(n, "macro") ? HintMacro : HintEffect;
        case ChannelGroup::Maintenance: return contains(n, "lamp") ? HintLamp : HintReset;
        case ChannelGroup::Beam:
            // The first word found wins, so a name with both "zoom" and "focus" gives HintZoom. A
            // beam channel with none of the three words falls to HintFocus.
            if (contains(n, "zoom")) return HintZoom;
            if (contains(n, "iris")) return HintIris;
            if (contains(n, "frost")) return HintFrost;
            return HintFocus;
        case ChannelGroup::Nothing: return NoGoboHint;
    }
    return NoGoboHint;
}

// At most one fixture can match, because add refuses overlaps. The pointer leads into fixtures_
// and must not be kept across add or remove, which move the elements.
const RigFixture* Rig::at(int channel) const {
    for (const RigFixture& f : fixtures_)
        if (channel >= f.first && channel <= f.last()) return &f;
    return nullptr;
}

const FixtureChannel* Rig::channel(int channel) const {
    const RigFixture* f = at(channel);
    // The offset counts from the fixture's first channel: channel 13 of a fixture that starts at
    // 11 is channels[2].
    return f ? &f->channels[static_cast<std::size_t>(channel - f->first)] : nullptr;
}

// All checks run before the first fixture is stored, so a refusal leaves the rig as it was. An
// empty string means the fixtures were placed.
std::string Rig::add(const FixtureDefinition& definition, const FixtureMode& mode, int first, int count) {
    const int width = static_cast<int>(mode.channels.size());
    if (count < 1 || width < 1) return "нечего ставить";
    if (first < 1 || first > RigChannels) return "первый канал не 1..255";
    // Three fixtures of 10 channels from 226 end at 226 + 30 - 1 = 255 and fit; from 227 they
    // would end at 256 and are refused.
    const int last = first + width * count - 1;
    if (last > RigChannels)
        return "не помещается: " + std::to_string(count) + " × " + std::to_string(width) + " каналов с " + std::to_string(first) +
               " доходят до " + std::to_string(last) + ", а каналов 255";
    // Tests each channel of the run and not just its ends, since a narrow fixture may lie wholly
    // inside it.
    for (int c = first; c <= last; ++c)
        if (const RigFixture* taken = at(c))
            return "канал " + std::to_string(c) + " уже занят: " + taken->maker + " " + taken->model + " с канала " +
                   std::to_string(taken->first);
    for (int k = 0; k < count; ++k) {
        RigFixture f;
        f.first = first + k * width;
        f.maker = definition.maker;
        f.model = definition.model;
        f.mode = mode.name;
        // The mode lists indexes into the definition's channels. The channels are copied, so the
        // rig does not need the definition afterwards.
        for (const int i : mode.channels) f.channels.push_back(definition.channels[static_cast<std::size_t>(i)]);
        fixtures_.push_back(std::move(f));
    }
    // Restores the channel order that labelOf and apply count by. First channels are distinct, so
    // there are no ties to settle.
    std::sort(fixtures_.begin(), fixtures_.end(), [](const RigFixture& a, const RigFixture& b) { return a.first < b.first; });
    return "";
}

void Rig::remove(std::size_t index) {
    if (index < fixtures_.size()) fixtures_.erase(fixtures_.begin() + static_cast<std::ptrdiff_t>(index));
}

// An empty label brings the automatic number back. A separator inside becomes a space, "A;B"
// turning into "A B", so the label still fits one field of the file.
void Rig::relabel(std::size_t index, std::string label) {
    if (index < fixtures_.size()) fixtures_[index].label = field(trimmed(label));
}

std::string Rig::labelOf(std::size_t index) const {
    if (index >= fixtures_.size()) return "";
    return fixtures_[index].label.empty() ? std::to_string(index + 1) : fixtures_[index].label;
}

void Rig::apply(ShowImage& image, ColorEditData& colours) const {
    for (std::size_t n = 0; n < fixtures_.size(); ++n) {
        const RigFixture& f = fixtures_[n];
        const std::string label = labelOf(n);
        const std::uint8_t* name = NameColours[n % 2];
        for (std::size_t k = 0; k < f.channels.size(); ++k) {
            // Stays within 1..255, because add refuses a run past RigChannels; the narrowing to
            // one byte below relies on that.
            const auto c = static_cast<std::size_t>(f.first) + k;
            saveName(image, static_cast<std::uint8_t>(c), label + " " + f.channels[k].name);
            colours.nameRed[c] = name[0];
            colours.nameGreen[c] = name[1];
            colours.nameBlue[c] = name[2];
            const bool start = k == 0;
            // The zeros matter too: they clear a separator left inside this fixture's channels by
            // an earlier patch or edit.
            colours.separatorRed[c] = start ? StartSeparator[0] : 0;
            colours.separatorGreen[c] = start ? StartSeparator[1] : 0;
            colours.separatorBlue[c] = start ? StartSeparator[2] : 0;
            colours.goboHint[c] = goboHintOf(f.channels[k]);
        }
    }
}

// A line that fails is added to the problems with its number and skipped; the lines after it are
// still read.
RigRead readRigText(const std::string& text, const FindDefinition& find) {
    RigRead read;
    forEachLine(text, [&](int number, std::string_view read_line) {
        const std::string line(read_line);
        if (line.empty() || line.front() == '#') return;
        const auto problem = [&](const std::string& what) { read.problems.push_back("строка " + std::to_string(number) + ": " + what); };
        std::vector<std::string> fields;
        // Empty fields are kept, so "1;A;B;C;" gives five fields, the last one empty, and
        // "1;A;B;C" gives four. Both leave the automatic label.
        for (std::size_t from = 0;;) {
            const std::size_t semi = line.find(';', from);
            fields.push_back(trimmed(std::string_view(line).substr(from, semi == std::string::npos ? std::string::npos : semi - from)));
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        if (fields.size() < 4 || fields.size() > 5) {
            problem("ожидалось «канал;производитель;модель;режим;метка»");
            return;
        }
        int first = 0;
        const auto [p, err] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), first);
        // The whole field must be consumed, which refuses "12a". from_chars does accept a minus
        // sign, so "-3" is caught by the range test.
        if (err != std::errc() || p != fields[0].data() + fields[0].size() || first < 1 || first > RigChannels) {
            problem("первый канал не 1..255");
            return;
        }
        const std::optional<FixtureDefinition> definition = find(fields[1], fields[2]);
        if (!definition) {
            problem("прибор «" + fields[1] + " " + fields[2] + "» не найден в библиотеке");
            return;
        }
        const FixtureMode* mode = definition->mode(fields[3]);
        if (!mode) {
            problem("у прибора нет режима «" + fields[3] + "»");
            return;
        }
        // One line is one fixture. When two lines overlap, the earlier one keeps its place and the
        // later one becomes a problem.
        if (const std::string refused = read.rig.add(*definition, *mode, first, 1); !refused.empty()) {
            problem(refused);
            return;
        }
        // add has sorted the list, so the new fixture need not be the last; its first channel,
        // unique in the rig, finds it.
        if (fields.size() == 5 && !fields[4].empty())
            for (std::size_t i = 0; i < read.rig.fixtures().size(); ++i)
                if (read.rig.fixtures()[i].first == first) read.rig.relabel(i, fields[4]);
    });
    return read;
}

RigRead readRigFile(const std::filesystem::path& path, const FindDefinition& find) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // On an error file_size returns the largest possible value, so a file whose size cannot be
    // learnt is refused here as well.
    if (status.type() != std::filesystem::file_type::regular || std::filesystem::file_size(path, ec) > (1u << 20)) {
        RigRead read;
        read.problems.push_back("файл не читается или больше 1 МБ");
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RigRead read;
        read.problems.push_back("файл не читается");
        return read;
    }
    return readRigText(std::string(std::istreambuf_iterator<char>(in), {}), find);
}

std::string rigText(const Rig& rig) {
    std::string text = "# first channel;maker;model;mode;label\n";
    // Each line has all five fields, with nothing after the last ';' when the label is empty, so a
    // reload numbers that fixture automatically again.
    for (const RigFixture& f : rig.fixtures())
        text += std::to_string(f.first) + ";" + field(f.maker) + ";" + field(f.model) + ";" + field(f.mode) + ";" + field(f.label) + "\n";
    return text;
}

std::string writeRigFile(const std::filesystem::path& path, const Rig& rig) {
    const std::string text = rigText(rig);
    // The bytes are passed as a view of text, which has to live until the call returns.
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::filesystem::path rigFileOf(const std::filesystem::path& show) {
    std::filesystem::path rig = show;
    // += appends to the file name itself, where / would add a folder level and replace_extension
    // would drop ".orv".
    rig += ".rig";
    return rig;
}

}  // namespace orv
