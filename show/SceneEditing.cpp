/*
 * Edits scenes as rows of the show image, one byte per channel. Inserting and deleting shift the
 * rows behind the current scene by one and adjust the current and last scene numbers to match,
 * while the block copy stays within one row. The table has a fixed 256 rows, so an insertion drops
 * the old row 255 and a deletion leaves that row zeroed.
 */
#include "show/SceneEditing.h"

namespace orv {

SceneRow readScene(const ShowImage& image, std::uint8_t scene) {
    SceneRow row{};
    for (std::size_t c = 0; c < SceneSize; ++c) row[c] = image.get(sceneByte(scene, static_cast<std::uint8_t>(c)));
    return row;
}

void writeScene(ShowImage& image, std::uint8_t scene, const SceneRow& row) {
    for (std::size_t c = 0; c < SceneSize; ++c) image.set(sceneByte(scene, static_cast<std::uint8_t>(c)), row[c]);
}

void InsertNewScena(ShowImage& image) {
    const std::uint8_t current = image.currentScene();
    if (current == 255) return;
    const auto s = static_cast<std::uint8_t>(current + 1);
    image.set(param::CurrentScene, s);
    // From the top down, channels 1..255 only: each row's index-0 byte stays put.
    for (int r = 254; r >= s - 1; --r) {
        // Going down, each row is read before it is overwritten. With current scene 3, s is 4 and
        // the final pass copies row 3 to row 4, so the new scene starts as a copy of the current
        // one.
        const auto from = static_cast<std::uint8_t>(r);
        const auto to = static_cast<std::uint8_t>(r + 1);
        for (int c = 1; c <= ChannelCount; ++c) {
            const auto ch = static_cast<std::uint8_t>(c);
            image.set(sceneByte(to, ch), image.get(sceneByte(from, ch)));
        }
    }
    if (image.lastScene() != 255) image.set(param::LastScene, static_cast<std::uint8_t>(image.lastScene() + 1));
}

void DeleteScena(ShowImage& image) {
    const std::uint8_t s = image.currentScene();
    for (int r = s; r < 255; ++r)
        writeScene(image, static_cast<std::uint8_t>(r), readScene(image, static_cast<std::uint8_t>(r + 1)));
    writeScene(image, 255, SceneRow{});
    // Compared before the last scene number drops: deleting scene 5 of 5 leaves both numbers at 4,
    // while deleting 2 of 5 stays on 2, which now holds the old row 3.
    if (s > 0 && s >= image.lastScene()) image.set(param::CurrentScene, static_cast<std::uint8_t>(s - 1));
    if (image.lastScene() > 0) image.set(param::LastScene, static_cast<std::uint8_t>(image.lastScene() - 1));
}

void blockCopy(ShowImage& image, std::uint8_t scene, int first, int last, int target) {
    for (int k = 0; k <= last - first + 1; ++k) {
        const int src = first + k;
        const int dst = target + k;
        // Skips the pair instead of ending the loop, so with a target of -2 the first two bytes
        // are dropped and the third lands on index 0.
        if (src > 255 || dst > 255 || src < 0 || dst < 0) continue;
        image.set(sceneByte(scene, static_cast<std::uint8_t>(dst)), image.get(sceneByte(scene, static_cast<std::uint8_t>(src))));
    }
}

}  // namespace orv
