/*
 * Decodes each output frame into the values the stage view draws, for fixtures 1 to 34. Type and
 * position are left alone, and so are the PAR cans' pan, tilt and width. The refresh flag goes up
 * only after the last table write, and the view polls it through takeRefresh.
 */
#include "view3d/StageFeed.h"

namespace orv {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// The colour wheel of fixtures 7..12, by twenties of the wheel value.
constexpr Rgb Wheel[10] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 0},     {0, 0, 255},     {255, 0, 255},
                           {255, 0, 0},     {0, 255, 255}, {127, 127, 255}, {255, 255, 127}, {127, 255, 255}};

// The sixteen PAR cans' fixed colours, by i mod 8.
constexpr Rgb Pars[8] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 0, 255},
                         {0, 255, 255}, {0, 120, 255},   {255, 255, 255}, {127, 255, 127}};

std::uint8_t inverted(std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); }

}  // namespace

// xorshift32: the tick's own generator.
std::uint8_t StageFeed::randomLevel() {
    // These shifts never turn a non-zero state into zero, where the generator would stick, so the
    // seed must not be zero.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<std::uint8_t>(random_ % 255);
}

void StageFeed::frameReady(const Frame& F) {
    FixtureTable& t = table_;
    const auto colour = [&t](std::size_t d, Rgb c) {
        t.set(d, Dev::Red, c.r);
        t.set(d, Dev::Green, c.g);
        t.set(d, Dev::Blue, c.b);
    };
    for (std::size_t k = 0; k < 6; ++k) {  // fixtures 1..6, 14 channels each
        const std::size_t d = 1 + k, c = 14 * k;
        t.set(d, Dev::RotX, F[21 + c]);
        t.set(d, Dev::RotY, F[22 + c]);
        // The channels run red, blue, green and are inverted: 0 gives full colour.
        colour(d, {inverted(F[23 + c]), inverted(F[25 + c]), inverted(F[24 + c])});
        t.set(d, Dev::Bright, inverted(F[18 + c]));
        t.set(d, Dev::Wide, static_cast<std::uint8_t>(F[19 + c] / 4));
    }
    for (std::size_t k = 0; k < 6; ++k) {  // fixtures 7..12, 15 channels each
        const std::size_t d = 7 + k, c = 15 * k;
        t.set(d, Dev::RotX, F[105 + c]);
        t.set(d, Dev::RotY, F[106 + c]);
        t.set(d, Dev::Bright, F[102 + c]);
        t.set(d, Dev::Wide, 20);
        const int w = F[103 + c];
        // Up to 200 each colour spans twenty values: 21 and 40 both give entry 1, 200 gives entry
        // 9, the last. From 201 the colour is redrawn every frame.
        if (w >= 201) colour(d, {randomLevel(), randomLevel(), randomLevel()});
        else colour(d, Wheel[w <= 20 ? 0 : (w - 1) / 20]);
    }
    const std::uint8_t strobe = strobe_.load(std::memory_order_relaxed);
    for (std::size_t k = 0; k < 6; ++k) {  // fixtures 13..18, 10 channels each
        const std::size_t d = 13 + k, c = 10 * k;
        t.set(d, Dev::RotX, F[195 + c]);
        t.set(d, Dev::RotY, F[196 + c]);
        colour(d, {inverted(F[193 + c]), inverted(F[191 + c]), inverted(F[192 + c])});
        t.set(d, Dev::Wide, 20);
        const int v = F[194 + c];
        // 11..127 doubles to 22..254, which still fits the byte; 128..252 follows the strobe.
        t.set(d, Dev::Bright, static_cast<std::uint8_t>(v < 11 ? 0 : v <= 127 ? 2 * v : v <= 252 ? strobe : 255));
    }
    for (std::size_t i = 0; i < 16; ++i) {  // fixtures 19..34, the PAR cans
        t.set(19 + i, Dev::Bright, F[1 + i]);
        colour(19 + i, Pars[i % 8]);
    }
    // Release pairs with the acquire in takeRefresh, so a view that sees the flag also sees this
    // frame's relaxed writes.
    refresh_.store(true, std::memory_order_release);
}

}  // namespace orv
