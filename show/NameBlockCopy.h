// Copies the names of a row of channels onto the next fixtures of the same
// kind, numbering each copy by its first character and marking the fixtures
// apart with separator colours.
#pragma once

#include "show/ColorEdit.h"
#include "show/ShowImage.h"

namespace orv {

struct NameCopyRequest {
    int first = 1;   // F, 1..254
    int last = 10;   // L, 1..255
    int dest = 11;   // D, 1..254
    int repeat = 1;  // R, 1..8
    int digit = 2;   // n, 1..8
    bool numberNames = true;
    bool markFirst = true;
};

struct NameCopyResult {
    bool refused = false;  // the first copy would end past channel 255
    int dest = 0;          // D and n after the copies, as the boxes then show them
    int digit = 0;
};

inline constexpr int DestMax = 254;
inline constexpr int DigitMax = 8;

// A later copy that would run past channel 255 is cut short at 255: nothing
// is ever written past the name table or the per-channel arrays.
NameCopyResult nameBlockCopy(ShowImage& image, ColorEditData& colours, NameCopyRequest request);

}  // namespace orv
