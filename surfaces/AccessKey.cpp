/*
 * Makes random access keys and compares secrets without stopping at the first difference.
 */
#include "surfaces/AccessKey.h"

#include <sys/random.h>

#include <array>
#include <cstdint>

namespace orv {

std::string makeAccessKey() {
    std::array<std::uint8_t, 16> bits{};
    std::size_t got = 0;
    while (got < bits.size()) {
        // One call may deliver fewer bytes than asked for, so the loop goes on from got.
        const ssize_t n = ::getrandom(bits.data() + got, bits.size() - got, 0);
        // A failure gives an empty string, never a partly random key.
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    for (const std::uint8_t b : bits) {
        // High half first: 0xa7 gives "a7", so 16 bytes make 32 digits.
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

bool keysMatch(std::string_view given, std::string_view key) { return isAccessKey(key) && secretsMatch(given, key); }

bool secretsMatch(std::string_view given, std::string_view expected) {
    // A length mismatch sets a bit that the later ORs cannot clear.
    unsigned char diff = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>((i < given.size() ? given[i] : 0) ^ expected[i]);
    // Without the empty check, an empty given value would match an empty expected one.
    return !expected.empty() && diff == 0;
}

}  // namespace orv
