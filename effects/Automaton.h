// Running-light automata: two four-channel machines that step through an
// eight-step pattern on their own beat and lay four levels over the output.
// Plain state and arithmetic; the beat timers and controls live in the page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "show/ShowImage.h"

namespace orv {

using AutomatonLevels = std::array<std::uint8_t, 4>;

inline constexpr int AutomatonPrograms = 4;
inline constexpr int AutomatonSteps = 8;
inline constexpr int AutomatonTempMin = 5;
inline constexpr int AutomatonTempMax = 50;
inline constexpr int AutomatonChannelMax = 250;

// Where one automaton keeps its settings in the show image.
struct AutomatonSettings {
    std::size_t temp, channel, mode, bright, dark;
    // The pass counter wraps to 0 above passLimit; the pattern runs backwards
    // while the counter is at or above reverseFrom.
    std::uint8_t passLimit, reverseFrom;
};

inline constexpr std::array<AutomatonSettings, 2> Automata = {{
    {param::Avtomat1Temp, param::Avtomat1Channel, param::Avtomat1Mode, param::Avtomat1Bright, param::Avtomat1Dark, 20, 10},
    {param::Avtomat2Temp, param::Avtomat2Channel, param::Avtomat2Mode, param::Avtomat2Bright, param::Avtomat2Dark, 24, 12},
}};

// The four levels of program 1..4 at step 0..7: each is bright or dark.
AutomatonLevels programLevels(int program, std::uint8_t step, std::uint8_t bright, std::uint8_t dark);

// Beat interval in ms of a stored tempo t: t × t, a stored 0 counts as 20.
int automatonIntervalMs(std::uint8_t storedTemp);

// The running state of one automaton; not saved with the show.
struct AutomatonRun {
    std::uint8_t step = 0;
    std::uint8_t pass = 0;
    AutomatonLevels levels{};

    // One step: count a pass when leaving step 3, move forwards or backwards,
    // then take the program's levels with bright and dark as they are now.
    void advance(const AutomatonSettings& s, int program, std::uint8_t bright, std::uint8_t dark);
    // True when the last advance moved backwards.
    bool backwards = false;
};

}  // namespace orv
