/*
 * Moves pictures between the show image's picture table and an editing buffer made up of scene 0
 * and the selection row. The read, save, choose and erase functions don't check for an open
 * session: begin has to run before them and end after, or they overwrite the show's own scene 0.
 */
#include "effects/StaticPictures.h"

namespace orv {

namespace {

void clearSelection(ShowImage& image) { image.fill(SelectOffset, SelectOffset + 256, 0); }

}  // namespace

void readPicture(ShowImage& image, std::size_t k) {
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<std::uint8_t>(i);
        const std::uint8_t flag = image.get(pictureFlagByte(k, c));
        image.set(selectByte(c), flag);
        // A level under a flag other than 1 is not carried over: with flag 0 and level 200 scene 0
        // gets 0, and saving the picture back then stores 0.
        image.set(sceneByte(0, c), flag == 1 ? image.get(pictureLevelByte(k, c)) : 0);
    }
}

void savePicture(ShowImage& image, std::size_t k) {
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<std::uint8_t>(i);
        image.set(pictureFlagByte(k, c), image.get(selectByte(c)));
        image.set(pictureLevelByte(k, c), image.get(sceneByte(0, c)));
    }
}

void chooseEditScene(ShowImage& image, int position) {
    // Position 0 gives scene 1 and 254 gives 255; 255 wraps to 0, the buffer itself, which then
    // keeps its levels.
    const auto source = static_cast<std::uint8_t>((position + 1) % 256);
    if (source != 0) writeScene(image, 0, readScene(image, source));
    clearSelection(image);
}

void eraseEditBuffer(ShowImage& image) {
    writeScene(image, 0, SceneRow{});
    clearSelection(image);
}

void eraseAllPictures(ShowImage& image) {
    image.fill(PictureOffset, SelectOffset, 0);
    eraseEditBuffer(image);
}

bool PictureEditSession::begin(ShowImage& image) {
    if (open_) return false;
    open_ = true;
    // The copies must be taken before scene 0 and the selection are cleared below.
    scene0_ = readScene(image, 0);
    for (int i = 0; i < 256; ++i) {
        rates_[static_cast<std::size_t>(i)] = image.get(rateByte(static_cast<std::uint8_t>(i)));
        selection_[static_cast<std::size_t>(i)] = image.get(selectByte(static_cast<std::uint8_t>(i)));
    }
    currentScene_ = image.currentScene();
    image.set(param::CurrentScene, 0);
    writeScene(image, 0, SceneRow{});
    clearSelection(image);
    return true;
}

void PictureEditSession::end(ShowImage& image) {
    if (!open_) return;
    open_ = false;
    writeScene(image, 0, scene0_);
    for (int i = 0; i < 256; ++i) {
        image.set(rateByte(static_cast<std::uint8_t>(i)), rates_[static_cast<std::size_t>(i)]);
        image.set(selectByte(static_cast<std::uint8_t>(i)), selection_[static_cast<std::size_t>(i)]);
    }
    image.set(param::CurrentScene, currentScene_);
}

void PictureEditSession::giveBackInto(ImageBytes& bytes) const {
    // Once closed, the saved rows are stale, so the bytes stay as they are.
    if (!open_) return;
    for (std::size_t i = 0; i < 256; ++i) {
        bytes[SceneOffset + i] = scene0_[i];
        bytes[RateOffset + i] = rates_[i];
        bytes[SelectOffset + i] = selection_[i];
    }
    bytes[param::CurrentScene] = currentScene_;
}

}  // namespace orv
