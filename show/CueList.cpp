/*
 * Turns cue text into a list in time order and back, and finds the cue that applies at a given
 * frame. readCueFile checks the file and passes its content to readCueText, which keeps the good
 * lines, notes a problem for the bad ones and sorts at the end. inForce and next stop at the first
 * later cue, so the cues must be sorted, at the same rate, before either is asked.
 */
#include "show/CueList.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "show/AtomicFile.h"
#include "show/TextLines.h"

namespace orv {

namespace {

// The whole text must be the number: "12x", an empty text and a value too big for int all give
// nothing. A minus sign is accepted, so callers check the range.
std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    const auto [p, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || err != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// With cues at frames 10, 20 and 20, frame 20 gives the second cue at 20, frame 15 the one at 10
// and frame 5 null. The pointer leads into cues and must not be kept across a change to the list.
const Cue* CueList::inForce(std::int64_t frame, TimecodeRate rate) const {
    const Cue* found = nullptr;
    for (const Cue& c : cues) {
        if (frameNumber(c.at, rate) > frame) break;
        found = &c;
    }
    return found;
}

const Cue* CueList::next(std::int64_t frame, TimecodeRate rate) const {
    for (const Cue& c : cues)
        if (frameNumber(c.at, rate) > frame) return &c;
    return nullptr;
}

void CueList::sortBy(TimecodeRate rate) {
    std::stable_sort(cues.begin(), cues.end(), [rate](const Cue& a, const Cue& b) { return frameNumber(a.at, rate) < frameNumber(b.at, rate); });
}

CueList readCueText(const std::string& text, TimecodeRate rate, int lastScene) {
    CueList list;
    std::int64_t latest = -1;
    forEachLine(text, [&](int number, std::string_view line) {
        if (line.empty() || line.front() == '#') return;
        const auto problem = [&](const std::string& what) { list.problems.push_back("строка " + std::to_string(number) + ": " + what); };
        const std::size_t space = line.find(' ');
        const auto time = parseTimecode(line.substr(0, space == std::string_view::npos ? line.size() : space), rate);
        if (!time) {
            problem("время не ЧЧ:ММ:СС:КК при " + std::string(timecodeRateName(rate)) + " к/с");
            return;
        }
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trimmedText(line.substr(space + 1));
        const std::size_t gap = rest.find(' ');
        const std::string_view word = rest.substr(0, gap);
        const std::string_view argument = gap == std::string_view::npos ? std::string_view{} : trimmedText(rest.substr(gap + 1));
        Cue cue;
        cue.at = *time;
        // A stop with an argument matches no branch here and is refused by the last one.
        if (word == "stop" && argument.empty()) {
            cue.kind = Cue::Kind::Stop;
        } else if (word == "scene") {
            const auto n = wholeNumber(argument);
            if (!n || *n < 0 || *n > lastScene) {
                problem("сцены " + std::string(argument.substr(0, 8)) + " нет (последняя " + std::to_string(lastScene) + ")");
                return;
            }
            cue.value = *n;
        } else if (word == "conveyor") {
            cue.kind = Cue::Kind::Conveyor;
            const auto n = wholeNumber(argument);
            if (!n || *n < 1 || *n > 20) {
                problem("запись конвейера не 1..20");
                return;
            }
            cue.value = *n;
        } else {
            problem("ожидалось scene N, conveyor N или stop");
            return;
        }
        const std::int64_t frame = frameNumber(cue.at, rate);
        // Only a notice: the cue is kept and the final sort places it. latest holds the highest
        // frame so far, so after frames 10 and 30 both 20 and 25 are reported.
        if (frame < latest) problem("не по порядку времени: взята на своё место");
        latest = std::max(latest, frame);
        list.cues.push_back(cue);
    });
    list.sortBy(rate);
    return list;
}

CueList readCueFile(const std::filesystem::path& path, TimecodeRate rate, int lastScene) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    CueList list;
    // If the size cannot be read, file_size returns the largest value, so that case is refused
    // here too.
    if (status.type() != std::filesystem::file_type::regular || std::filesystem::file_size(path, ec) > (1u << 20)) {
        list.problems.push_back("файл не читается или больше 1 МБ");
        return list;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        list.problems.push_back("файл не читается");
        return list;
    }
    return readCueText(std::string(std::istreambuf_iterator<char>(in), {}), rate, lastScene);
}

// Writes only the cues, so comments and refused lines of a file read earlier are not carried over.
// readCueText skips the heading because of its '#'.
std::string cueText(const CueList& list) {
    std::string text = "# HH:MM:SS:FF scene N | conveyor N | stop\n";
    for (const Cue& c : list.cues) {
        text += timecodeText(c.at);
        switch (c.kind) {
            case Cue::Kind::Scene: text += " scene " + std::to_string(c.value) + "\n"; break;
            case Cue::Kind::Conveyor: text += " conveyor " + std::to_string(c.value) + "\n"; break;
            case Cue::Kind::Stop: text += " stop\n"; break;
        }
    }
    return text;
}

std::string writeCueFile(const std::filesystem::path& path, const CueList& list) {
    const std::string text = cueText(list);
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Appends to the full name instead of replacing the extension, so shows that differ only in
// extension keep separate cue files.
std::filesystem::path cueFileOf(const std::filesystem::path& show) {
    std::filesystem::path cues = show;
    cues += ".cues";
    return cues;
}

}  // namespace orv
