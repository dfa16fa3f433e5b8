// Fade rates: eight steps from a 15-second fade to none, stored per channel as
// the level units an output may move per tick.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orv {

inline constexpr std::array<std::uint8_t, 8> RateForIndex = {1, 2, 4, 8, 20, 50, 100, 255};
inline constexpr std::array<std::string_view, 8> RateLabel = {"15", "7", "3", "2", "1", "0,5", "0,2", "no"};

constexpr int rateIndex(std::uint8_t rate) {
    if (rate <= 1) return 0;
    if (rate == 2) return 1;
    if (rate <= 4) return 2;
    if (rate <= 8) return 3;
    if (rate <= 20) return 4;
    if (rate <= 50) return 5;
    if (rate <= 100) return 6;
    return 7;
}

}  // namespace orv
