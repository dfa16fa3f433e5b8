// Editing the sequence of scenes and copying levels inside the show image.
#pragma once

#include <array>
#include <cstdint>

#include "show/ShowImage.h"

namespace orv {

using SceneRow = std::array<std::uint8_t, SceneSize>;

SceneRow readScene(const ShowImage& image, std::uint8_t scene);
void writeScene(ShowImage& image, std::uint8_t scene, const SceneRow& row);

// A new scene after the current one, holding a copy of it; the scenes above
// move up one place (the last one is lost). Nothing happens on scene 255.
void InsertNewScena(ShowImage& image);
// The current scene goes; the scenes above move down one place and the freed
// scene 255 is left empty.
void DeleteScena(ShowImage& image);

// Channels F..L+1 of one scene onto T.., upwards, so an overlapping target
// above the source repeats the source's first values. A step whose source or
// target lies past channel 255 is dropped: nothing lands in the next scene.
void blockCopy(ShowImage& image, std::uint8_t scene, int first, int last, int target);

}  // namespace orv
