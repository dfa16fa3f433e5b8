// An INI file kept as its own lines, so that a program can change the keys it
// owns and leave every comment, unknown section and unknown key as it found
// them. Section and key names compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class IniText {
public:
    IniText() = default;
    // Lines end in "\r\n" or "\n"; each keeps its own ending when written
    // back, and added lines end like the file's first line (newline in a
    // file without one).
    explicit IniText(std::string_view text, std::string_view newline = "\r\n");

    // The trimmed value of the first such key in the first such section.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Every key of a section with its trimmed value, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    // Changes the first such key, or adds it at the end of the section (the
    // section itself at the end of the file when there is none).
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of that key in that section.
    void erase(std::string_view section, std::string_view key);

    std::string text() const;

private:
    struct Line {
        std::string body;    // without its line ending
        std::string ending;  // "\r\n", "\n" or "" for an unterminated last line
    };
    // Index range [first, last) of the lines under a section header, header excluded.
    struct Range {
        std::size_t first, last;
    };
    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;

    std::vector<Line> lines_;
    std::string newline_;
};

// Text is what a settings line may hold: line breaks inside it dropped, so
// that a name can never add a setting.
std::string singleLine(std::string_view value);

}  // namespace orv
