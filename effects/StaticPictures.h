// Static pictures: sixteen channel masks with levels in the show image's
// picture table, and the editing session that borrows scene 0, the rate row,
// the current scene and the selection row while a picture is being edited.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "show/SceneEditing.h"
#include "show/ShowImage.h"

namespace orv {

// Keys of the pictures 0..15, as the check boxes and editor buttons show them.
inline constexpr std::array<const char*, PictureCount> PictureKeys = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                                     " ", "Z", "X", "C", "V", "B", "N", "M"};

// Picture k into the editing buffer: its flag row becomes the selection row,
// scene 0 takes its level where the selection byte is 1 and 0 elsewhere.
void readPicture(ShowImage& image, std::size_t k);
// The selection row and all 256 levels of scene 0 into picture k.
void savePicture(ShowImage& image, std::size_t k);
// Scene position + 1 (modulo 256) into scene 0; the selection is cleared.
void chooseEditScene(ShowImage& image, int position);
// Scene 0 and the selection row to 0.
void eraseEditBuffer(ShowImage& image);
// The whole picture table, scene 0 and the selection row to 0.
void eraseAllPictures(ShowImage& image);

class PictureEditSession {
public:
    bool isOpen() const { return open_; }

    // Saves scene 0, the rate row, the current scene and the selection row,
    // then makes scene 0 an empty buffer, the current scene 0 and clears the
    // selection. Refused (false, nothing saved) while already open: a second
    // borrow would save the buffer over the show's own scene 0.
    bool begin(ShowImage& image);
    // Puts everything borrowed back.
    void end(ShowImage& image);
    // The show as it is outside the editor: a copy of the image with the
    // borrowed parts given back (for every write of the show to disk).
    void giveBackInto(ImageBytes& bytes) const;

private:
    bool open_ = false;
    SceneRow scene0_{};
    std::array<std::uint8_t, 256> rates_{};
    std::uint8_t currentScene_ = 0;
    std::array<std::uint8_t, 256> selection_{};
};

}  // namespace orv
