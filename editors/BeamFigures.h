// The beam editor's arithmetic: the path of one X/Y channel pair across a
// range of scenes, its step operations, hit test and copy, and the nine
// figure generators and the rotation. Integer and byte rules follow the
// console's drawing exactly, since the levels are what the fixtures get.
// Everything writes through the show image's own operations, and only into
// scenes of the range and the pair's two channels.
#pragma once

#include <cstdint>

#include "show/ShowImage.h"

namespace orv {

// An edit range: 0-based scenes first..last inclusive, on the pair whose X
// channel is pair + 1 and Y channel pair + 2 (pair 0..253).
struct BeamRange {
    int first = 0;
    int last = 31;
    int pair = 0;
    int scenes() const { return last - first + 1; }
    int diff() const { return last - first; }
};

struct BeamPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BeamPoint&) const = default;
};

BeamPoint beamPoint(const ShowImage& image, int pair, int scene);

// Polar to field: angle in degrees (0 up, clockwise), size a byte.
void Sinus(int angle, int size, std::uint8_t& outX, std::uint8_t& outY);

// Step operations 1..8: right, left, up, down, horizontal and vertical
// mirror, smaller, bigger.
void ButtonRepeat(ShowImage& image, const BeamRange& r, int op);

// Hit test: the lowest-numbered scene whose point lies within ±3 of (x, y);
// `found` is returned unchanged where none does.
int SearchScena(const ShowImage& image, const BeamRange& r, int x, int y, int found);

// Pair 1's points of the range into another pair.
void copyPair(ShowImage& image, const BeamRange& r, int toPair);

enum class Figure { Line, Triangle, Square, BowTie, Snake, Circle, Eight, FourLoops, Spiral };

// False (nothing written) when the figure needs more than one scene: the
// snake and the round figures divide by the range's length.
bool needsTwoScenes(Figure figure);
bool makeFigure(ShowImage& image, const BeamRange& r, Figure figure, int size, int option);

void RotateXY(int x, int y, int angle, std::uint8_t& outX, std::uint8_t& outY);
void RotateArea(ShowImage& image, const BeamRange& r, int angle);

}  // namespace orv
