/*
 * Splits an INI text into lines and answers or edits settings by searching those lines afresh on
 * each call. A lookup goes from findSection, which yields a half-open range of line indexes, to
 * findKey inside that range; entries walks the range itself. No position is kept between calls, so
 * an edit cannot leave a stale one behind. text() joins bodies and endings again, which returns an
 * unedited text byte for byte.
 */
#include "show/IniText.h"
#include "show/TextLines.h"

#include <algorithm>
#include <cctype>

namespace orv {

namespace {

std::string_view trimmed(std::string_view s) { return trimmedText(s); }

// The size test comes first because std::equal reads b for the whole length of a. The unsigned
// char parameters keep std::tolower defined for bytes above 127, such as Cyrillic ones.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The section a header line opens, if the line is a header.
std::optional<std::string_view> headerOf(std::string_view body) {
    const std::string_view t = trimmed(body);
    // Two characters are the least a header can have, so "[]" opens a section with an empty name
    // and size() - 2 cannot wrap.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return trimmed(t.substr(1, t.size() - 2));
}

std::optional<std::string_view> keyOf(std::string_view body) {
    const std::string_view t = trimmed(body);
    if (t.empty() || t.front() == ';') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trimmed(t.substr(0, eq));
}

}  // namespace

IniText::IniText(std::string_view text, std::string_view newline) : newline_(newline) {
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view body = text.substr(0, nl);
        std::string ending;
        if (nl != std::string_view::npos) {
            ending = "\n";
            // A '\r' is part of the ending only directly before '\n'; one at the end of an
            // unterminated last line stays in the body.
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                ending = "\r\n";
            }
            text.remove_prefix(nl + 1);
        } else {
            text = {};
        }
        lines_.push_back({std::string(body), std::move(ending)});
    }
    if (!lines_.empty() && !lines_.front().ending.empty()) newline_ = lines_.front().ending;
}

std::optional<IniText::Range> IniText::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto header = headerOf(lines_[i].body);
        if (!header || !sameName(*header, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !headerOf(lines_[end].body)) ++end;
        // With the header at index 4 and the next header at 7 this is [5, 7); a section with no
        // lines gives first == last.
        return Range{i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::findKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.first; i < range.last; ++i)
        if (const auto k = keyOf(lines_[i].body); k && sameName(*k, key)) return i;
    return std::nullopt;
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const auto at = findKey(*range, key);
    if (!at) return std::nullopt;
    const std::string_view body = lines_[*at].body;
    // findKey accepted this line, so '=' is there. The cut is at the first one: "A=b=c" has the
    // value "b=c".
    return std::string(trimmed(body.substr(body.find('=') + 1)));
}

std::vector<std::pair<std::string, std::string>> IniText::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> all;
    const auto range = findSection(section);
    if (!range) return all;
    for (std::size_t i = range->first; i < range->last; ++i)
        if (const auto k = keyOf(lines_[i].body)) {
            const std::string_view body = lines_[i].body;
            all.emplace_back(std::string(trimmed(*k)), std::string(trimmed(body.substr(body.find('=') + 1))));
        }
    return all;
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + singleLine(value);
    auto range = findSection(section);
    if (!range) {
        // A file that ends without a line break gets one before the new section.
        if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = newline_;
        lines_.push_back({"[" + std::string(section) + "]", newline_});
        // An empty range past the new header: no key is found in it, and the insertion below lands
        // at the end.
        range = Range{lines_.size(), lines_.size()};
    }
    if (const auto at = findKey(*range, key)) {
        // Keep the key as the file spells it.
        const std::string_view body = lines_[*at].body;
        // The right side is built as a new string before the assignment replaces the text that
        // body views. The line keeps its own ending.
        lines_[*at].body = std::string(body.substr(0, body.find('='))) + "=" + singleLine(value);
        return;
    }
    // After the section's last setting, ahead of blank lines or comments that
    // may belong to the next section.
    std::size_t at = range->last;
    while (at > range->first && !keyOf(lines_[at - 1].body)) --at;
    // An unterminated line must be closed first, or the new setting would run on in the same line.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(line), newline_});
}

void IniText::erase(std::string_view section, std::string_view key) {
    // Erasing shifts the later indexes, so section and key are looked up again after each removal.
    // The loop works on the first section of that name, the one value() reads.
    while (const auto range = findSection(section)) {
        const auto at = findKey(*range, key);
        if (!at) return;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    }
}

std::string IniText::text() const {
    std::string out;
    for (const Line& line : lines_) out += line.body + line.ending;
    return out;
}

std::string singleLine(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

}  // namespace orv
