// The graph editor's zoom: a position 0..3 and the pair it stands for.
#pragma once

namespace orv {

struct GraphZoom {
    int position = 3;
    int factor = 8;  // pixels per scene
    int scenes = 32;  // scenes in view
};

constexpr GraphZoom graphZoomAt(int position) {
    constexpr GraphZoom table[] = {{0, 1, 256}, {1, 2, 128}, {2, 4, 64}, {3, 8, 32}};
    return table[position < 0 ? 0 : (position > 3 ? 3 : position)];
}

// A newly opened show: as many scenes in view as it has, at most zoom 3.
constexpr GraphZoom graphZoomForShow(int lastScene) {
    return graphZoomAt(lastScene == 0 ? 3 : 256 / lastScene);
}

}  // namespace orv
