#include "surfaces/AccessKey.h"

#include <sys/random.h>

#include <array>
#include <cstdint>

namespace orv {

std::string makeAccessKey() {
    std::array<std::uint8_t, 16> bits{};
    std::size_t got = 0;
    while (got < bits.size()) {
        const ssize_t n = ::getrandom(bits.data() + got, bits.size() - got, 0);
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    for (const std::uint8_t b : bits) {
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

bool keysMatch(std::string_view given, std::string_view key) {
    if (!isAccessKey(key) || given.size() != key.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ key[i]);
    return diff == 0;
}

std::optional<std::string_view> keyFromCookies(std::string_view header) {
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == AccessKeyCookie) return pair.substr(eq + 1);
    }
    return std::nullopt;
}

}  // namespace orv
