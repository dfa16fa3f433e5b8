// The readable files beside a show (the rig, the cues, input bindings) are
// read a line at a time: each line's number from 1 and its text without
// the spaces around it.
//
// Thread: any; plain functions.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orv {

inline std::string_view trimmedText(std::string_view s) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// fn(number, line) for every line of text, trimmed.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        fn(++number, trimmedText(text.substr(at, end - at)));
        at = end + 1;
    }
}

}  // namespace orv
