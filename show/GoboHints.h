// The console's pictures for what a channel does (the fader page's gobo
// hint, kept per channel in the colour-edit file): the named functions
// first, then numbered gobos, colour-wheel slots and parameters.
#pragma once

#include <cstdint>

namespace orv {

enum GoboSymbol : std::uint8_t {
    HintIntensity, HintRed, HintGreen, HintBlue, HintWhite, HintAmber, HintUltraViolet, HintCyan, HintMagenta, HintYellow,
    HintColourWheel, HintGoboWheel, HintGoboRotation, HintPrism, HintPrismRotation, HintPan, HintTilt, HintPanFine,
    HintTiltFine, HintSpeed, HintStrobe, HintShutter, HintFocus, HintZoom, HintIris, HintFrost, HintReset, HintLamp,
    HintMacro, HintEffect, HintFog, HintFan, HintColourTemperature, HintDimmerCurve, HintLaser,
    HintNamedCount
};
inline constexpr std::uint8_t NoGoboHint = 255;

}  // namespace orv
