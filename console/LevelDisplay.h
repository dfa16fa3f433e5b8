// How the fader page shows output levels: DMX numbers or percent, and which
// labels a slow refresh updates.
#pragma once

#include <cstdint>

namespace orv {

// ⌈v × 100 / 255⌉: 1 → 1, 127 → 50, 128 → 51, 255 → 100.
constexpr int levelPercent(std::uint8_t v) { return (v * 100 + 254) / 255; }

// Slow refresh: phase 1..9, each refreshes labels 3n − 2 .. 3n.
constexpr int nextRefreshPhase(int phase) { return phase + 1 >= 10 ? 1 : phase + 1; }

}  // namespace orv
