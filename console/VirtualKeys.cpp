/*
 * Turns the code of a physical key into the Windows virtual-key code by scanning one fixed table
 * of pairs. Several keys may share a virtual code, as 37 and 105 both give 17, so the table can't
 * be turned round to find the key.
 */
#include "console/VirtualKeys.h"

#include <array>
#include <utility>

namespace orv {

namespace {

// X11 key codes (evdev code + 8) of a PC keyboard.
constexpr std::array<std::pair<int, int>, 67> Keycodes = {{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
    {20, 189}, {21, 187},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {65, 32}, {37, 17}, {105, 17},
    // numeric pad: 0..9, then "*", "+", "-", ".", "/"
    {90, 96}, {87, 97}, {88, 98}, {89, 99}, {83, 100}, {84, 101}, {85, 102}, {79, 103}, {80, 104}, {81, 105},
    {63, 106}, {86, 107}, {82, 109}, {91, 110}, {106, 111},
    // Enter, Escape, Tab, Backspace, Shift, Alt, arrows
    {36, 13}, {9, 27}, {23, 9}, {22, 8}, {50, 16}, {62, 16}, {64, 18}, {113, 37}, {111, 38}, {114, 39}, {116, 40},
}};

}  // namespace

int virtualKeyFromKeycode(int keycode) {
    // The first match wins. Code 24 gives 'Q', that is 81: for capital letters and digits the
    // virtual code is the ASCII code.
    for (const auto& [code, vk] : Keycodes)
        if (code == keycode) return vk;
    return 0;
}

}  // namespace orv
