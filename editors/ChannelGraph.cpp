/*
 * Maps chart pixels to scenes and levels, and applies the edits to one channel in the show image.
 * Pen and ramp both write through setChannelLevel, which ignores scenes outside 0..255 before the
 * scene is narrowed to a byte.
 */
#include "editors/ChannelGraph.h"

#include <algorithm>
#include <cstdlib>

namespace orv {

int graphScene(const GraphView& v, int x) {
    const int s = (x / 2) / v.zoom.factor + v.firstScene();
    return std::clamp(s, v.firstScene(), std::min(v.lastScene(), 255));
}

int graphLevel(int y) { return 255 - std::clamp(y, 0, 255); }

int graphPercent(int level) { return (level * 100 + 254) / 255; }

std::uint8_t channelLevel(const ShowImage& image, int channel, int scene) {
    return image.DataRead(static_cast<std::uint8_t>(scene), static_cast<std::uint8_t>(channel));
}

void setChannelLevel(ShowImage& image, int channel, int scene, int level) {
    if (scene < 0 || scene > 255) return;
    image.DataWrite(static_cast<std::uint8_t>(scene), static_cast<std::uint8_t>(channel), level);
}

void penFill(ShowImage& image, int channel, int scene, int level) {
    for (int k = scene; k <= 254; ++k) setChannelLevel(image, channel, k, level);
}

// From level 10 at scene 0 to 25 at scene 4, the step is 15 / 4 = 3 and the scenes become 13, 16,
// 19, 22. Dragged leftwards, the ramp starts from the other end and it is the selected scene that
// is overwritten.
void lineRamp(ShowImage& image, int channel, int selected, int scene) {
    const int l1 = channelLevel(image, channel, selected);
    const int l2 = channelLevel(image, channel, scene);
    int d = std::abs(l2 - l1);
    const int n = std::abs(scene - selected);
    if (d > 0 && n > 0) d /= n;
    const int up = l1 < l2 ? d : (l1 > l2 ? -d : 0);
    if (scene > selected) {
        int v = l1;
        for (int k = selected + 1; k <= scene; ++k) setChannelLevel(image, channel, k, v += up);
    } else if (scene < selected) {
        int v = l2;
        for (int k = scene + 1; k <= selected; ++k) setChannelLevel(image, channel, k, v -= up);
    }
}

}  // namespace orv
