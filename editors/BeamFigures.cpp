/*
 * Works out X and Y levels for one channel pair, scene by scene over a BeamRange, and puts them in
 * the show image. makeFigure refuses ranges too short to divide by, then passes size and option to
 * one generator as M and W. Generators, step operations and RotateArea write through PairWriter,
 * which drops scenes outside the range; copyPair writes directly. Sinus turns an angle and a size
 * into a field point, and RotateXY finds that angle and size for an existing point first. No path
 * is kept here, so steps and rotations start from the levels the last edit left.
 */
#include "editors/BeamFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double Radian = std::numbers::pi / 180.0;

// Writes confined to the range: a figure whose phases would run past the
// last scene is cut there (short ranges), never written into the next scenes.
class PairWriter {
public:
    PairWriter(ShowImage& image, const BeamRange& r) : image_(image), r_(r) {}
    // Clamped to 0..255.
    void write(int scene, int x, int y) {
        if (inRange(scene)) image_.DataWriteXY(static_cast<std::uint8_t>(scene), x, y, static_cast<std::uint8_t>(r_.pair));
    }
    // Stored as bytes, as the round figures store them.
    void store(int scene, int x, int y) {
        // The mask wraps where write would clamp: 260 becomes 4 and -3 becomes 253, so a loop
        // shifted past one edge reappears at the opposite one.
        if (inRange(scene)) image_.DataWriteXY(static_cast<std::uint8_t>(scene), x & 0xFF, y & 0xFF, static_cast<std::uint8_t>(r_.pair));
    }

private:
    bool inRange(int scene) const { return scene >= r_.first && scene <= r_.last; }
    ShowImage& image_;
    // Held by reference, so the range must outlive the writer.
    const BeamRange& r_;
};

// Runs out along the diagonal and back. With M 200, W 0 and 32 scenes, d is 12 and the first 16
// scenes climb from 28 to 208. W parts the two runs: the outward one lies 2W higher in Y, the
// return one 2W further right in X.
void line(PairWriter& w, const BeamRange& r, int M, int W) {
    const int step = M / r.scenes();
    const int d = (2 * step) % 256;
    const int base = (256 - M) / 2;
    int xa = base + W, ya = base + W;
    // The outward run covers diff / 2 + 1 scenes.
    const int mid = r.diff() / 2 + r.first + 1;
    for (int s = r.first; s <= r.last; ++s) {
        if (s < mid) {
            w.write(s, xa - W, ya + W);
            xa += d;
            ya += d;
        } else if (s == mid) {
            // Takes back the step added after the last outward scene, so the return starts at the
            // same far end, only moved across to its own lane.
            xa = xa - d + 2 * W;
            ya = ya - d - 2 * W;
            w.write(s, xa - W, ya + W);
        } else {
            xa -= d;
            ya -= d;
            w.write(s, xa - W, ya + W);
        }
    }
}

// Up to the apex, down to the right, then back along the base. With M 200 and 32 scenes, c is 18,
// h is 9 and a is 11, so the path starts at (28, 29) and peaks at (127, 227). The base gets only
// the 9 steps left over; W lengthens them.
void triangle(PairWriter& w, const BeamRange& r, int M, int W) {
    const int c = (3 * (M / r.scenes())) % 256;
    const int h = c / 2;
    const int a = r.diff() <= 3 ? 1 : r.diff() / 3 + 1;
    int x = 127 - a * h, y = (256 - a * c) / 2;
    const int f = r.first;
    for (int s = f; s <= f + a; ++s, x += h, y += c) w.write(s, x, y);
    // The loop steps once past its last point. Undoing that lets the next side begin on the same
    // corner, whose scene is simply written twice.
    x -= h, y -= c;
    for (int s = f + a; s <= f + 2 * a; ++s, x += h, y -= c) w.write(s, x, y);
    x -= h, y += c;
    for (int s = f + 2 * a; s <= r.last; ++s, x -= c + W) w.write(s, x, y);
}

// Steps per side for the four-sided figures. A diff of 31 gives 8, leaving 7 steps for the last
// side; on very short ranges the later sides fall beyond the range and PairWriter drops them.
int quadSide(const BeamRange& r) { return r.diff() < 5 ? 1 : r.diff() < 9 ? 2 : r.diff() / 4 + 1; }

// Up, right, down and back left, centred on the field. With M 200 and 32 scenes, d is 24 and a is
// 8, so the corners lie at 32 and 224. W stretches only the closing side.
void square(PairWriter& w, const BeamRange& r, int M, int W) {
    const int d = (4 * ((M / r.scenes()) % 256)) % 256;
    const int a = quadSide(r);
    int x = (256 - a * d) / 2, y = x;
    const int f = r.first;
    for (int s = f; s <= f + a; ++s, y += d) w.write(s, x, y);
    y -= d;
    for (int s = f + a; s <= f + 2 * a; ++s, x += d) w.write(s, x, y);
    x -= d;
    for (int s = f + 2 * a; s <= f + 3 * a; ++s, y -= d) w.write(s, x, y);
    y += d;
    for (int s = f + 3 * a; s <= r.last; ++s, x -= d + W) w.write(s, x, y);
}

// Same sides as square, but the second and fourth run diagonally downwards, so the two cross.
void bowTie(PairWriter& w, const BeamRange& r, int M, int W) {
    const int d = (4 * ((M / r.scenes()) % 256)) % 256;
    const int a = quadSide(r);
    int x = (256 - a * d) / 2, y = x;
    const int f = r.first;
    for (int s = f; s <= f + a; ++s, y += d) w.write(s, x, y);
    y -= d;
    for (int s = f + a; s <= f + 2 * a; ++s, x += d, y -= d) w.write(s, x, y);
    x -= d, y += d;
    for (int s = f + 2 * a; s <= f + 3 * a; ++s, y += d) w.write(s, x, y);
    y -= d;
    for (int s = f + 3 * a; s <= r.last; ++s, x -= d + W, y -= d + W) w.write(s, x, y);
}

// Sweeps W + 1 rows from the bottom up. W 3 puts them at Y 32, 96, 160 and 224, and the step grows
// with the row count so that the same scenes cover more rows.
void snake(PairWriter& w, const BeamRange& r, int M, int W) {
    const int q = M / r.diff();
    const int step = (q * (W + 1)) % 256;
    const int row = 256 / (W + 1);
    int y = 128 / (W + 1), x = (256 - M) / 2;
    bool right = true;
    for (int s = r.first; s <= r.last; ++s) {
        w.write(s, x, y);
        if (right) {
            x += step;
            // A step that would leave the field is undone and spent on moving up a row, so X stays
            // put for that scene.
            if (x > 255) x -= step, right = false, y += row;
        } else {
            x -= step;
            if (x < 0) x += step, right = true, y += row;
        }
    }
}

// The whole turn is about 50 × W degrees, less what the division drops: W 7 over a diff of 31
// gives steps of 11 and 341 degrees in all.
void circle(PairWriter& w, const BeamRange& r, int M, int W) {
    const int step = (W * 50) / r.diff();
    int angle = 0;
    for (int s = r.first; s <= r.last; ++s, angle += step) {
        std::uint8_t x = 0, y = 0;
        Sinus(angle, M, x, y);
        w.store(s, x, y);
    }
}

// Two loops of half size, one above the other. The upper starts at its lowest point and the lower
// at its highest, so both start at the centre: for M 200, at Y 128 and 127. The scene they share
// keeps the lower loop's point.
void eight(PairWriter& w, const BeamRange& r, int M, int W) {
    const int radius = M / 2, h = radius / 2;
    const int step = (W * 100) / r.diff();
    const int half = r.diff() / 2;
    std::uint8_t x = 0, y = 0;
    int angle = 180;
    for (int s = r.first; s <= r.first + half; ++s, angle += step) {
        Sinus(angle, radius, x, y);
        w.store(s, x, y + h);
    }
    angle = 0;
    for (int s = r.first + half; s <= r.last; ++s, angle += step) {
        Sinus(angle, radius, x, y);
        w.store(s, x, y - h);
    }
}

// Loops in the order upper left, upper right, lower right, lower left, each run counterclockwise
// because the angle falls. A boundary scene belongs to two loops and keeps the later one's point.
void fourLoops(PairWriter& w, const BeamRange& r, int M, int W) {
    const int radius = M / 2, h = radius / 2;
    const int step = (W * 150) / r.diff();
    const int q = r.diff() / 4;
    struct Loop {
        int angle, from, to, dx, dy;
    };
    const int f = r.first;
    const Loop loops[] = {{90, f, f + q, -h, h}, {180, f + q, f + 2 * q, h, h},
                          {270, f + 2 * q, f + 3 * q, h, -h}, {0, f + 3 * q, r.last, -h, -h}};
    for (const Loop& l : loops) {
        int angle = l.angle;
        for (int s = l.from; s <= l.to; ++s, angle -= step) {
            std::uint8_t x = 0, y = 0;
            Sinus(angle, radius, x, y);
            w.store(s, x + l.dx, y + l.dy);
        }
    }
}

void spiral(PairWriter& w, const BeamRange& r, int M, int W) {
    const int step = (W * 250) / r.diff();
    // Truncation keeps size from going below 0: M 200 over a diff of 31 shrinks by 6 and ends at
    // 14. When M is smaller than diff the shrink is 0 and the path stays a circle.
    const int shrink = (M / r.diff()) % 256;
    int size = M, angle = 0;
    for (int s = r.first; s <= r.last; ++s, angle += step, size -= shrink) {
        std::uint8_t x = 0, y = 0;
        Sinus(angle, size & 0xFF, x, y);
        w.store(s, x, y);
    }
}

}  // namespace

BeamPoint beamPoint(const ShowImage& image, int pair, int scene) {
    const auto s = static_cast<std::uint8_t>(scene);
    return {image.DataRead(s, static_cast<std::uint8_t>(pair + 1)), image.DataRead(s, static_cast<std::uint8_t>(pair + 2))};
}

// Size is the full width, hence the halving. Positive offsets count from 127 and negative ones
// from 128, so size 255 at angle 0 gives Y 127 + 128 = 255 without overflowing the byte.
void Sinus(int angle, int size, std::uint8_t& outX, std::uint8_t& outY) {
    const double a = angle * Radian;
    const int s = static_cast<int>(std::ceil(std::sin(a) * size / 2));
    const int c = static_cast<int>(std::ceil(std::cos(a) * size / 2));
    outX = static_cast<std::uint8_t>(s >= 0 ? 127 + s : 128 + s);
    outY = static_cast<std::uint8_t>(c >= 0 ? 127 + c : 128 + c);
}

namespace {
// Pulls a level towards 127, leaving 0 and 255 where they are. At 127 the first test raises it to
// 128 and the second brings it back.
int smaller(int v) {
    if (v <= 127 && v != 0) ++v;
    if (v > 127 && v != 255) --v;
    return v;
}
int bigger(int v) {
    if (v <= 127 && v != 0) --v;
    if (v > 127 && v != 255) ++v;
    return v;
}
}  // namespace

void ButtonRepeat(ShowImage& image, const BeamRange& r, int op) {
    PairWriter w(image, r);
    for (int s = r.first; s <= r.last; ++s) {
        BeamPoint p = beamPoint(image, r.pair, s);
        switch (op) {
            case 1: if (p.x != 255) ++p.x; break;
            case 2: if (p.x != 0) --p.x; break;
            case 3: if (p.y != 255) ++p.y; break;
            case 4: if (p.y != 0) --p.y; break;
            case 5: p.x = 255 - p.x; break;
            case 6: p.y = 255 - p.y; break;
            case 7: p = {smaller(p.x), smaller(p.y)}; break;
            case 8: p = {bigger(p.x), bigger(p.y)}; break;
            default: return;
        }
        w.write(s, p.x, p.y);
    }
}

int SearchScena(const ShowImage& image, const BeamRange& r, int x, int y, int found) {
    for (int s = r.last; s >= r.first; --s) {
        const BeamPoint p = beamPoint(image, r.pair, s);
        if (p.x >= x - 3 && p.x <= x + 3 && p.y >= y - 3 && p.y <= y + 3) found = s;
    }
    return found;
}

// Both levels are read before either is written, so a target pair that overlaps the source by one
// channel still gets the original values.
void copyPair(ShowImage& image, const BeamRange& r, int toPair) {
    for (int s = r.first; s <= r.last; ++s) {
        const BeamPoint p = beamPoint(image, r.pair, s);
        image.DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(toPair + 1), p.x);
        image.DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(toPair + 2), p.y);
    }
}

bool needsTwoScenes(Figure figure) {
    return figure == Figure::Snake || figure == Figure::Circle || figure == Figure::Eight ||
           figure == Figure::FourLoops || figure == Figure::Spiral;
}

bool makeFigure(ShowImage& image, const BeamRange& r, Figure figure, int size, int option) {
    // A negative diff is refused because scenes() could be 0. With a single scene the straight
    // figures still work, since they divide by scenes(), which is then 1.
    if (r.diff() < 0 || (r.diff() == 0 && needsTwoScenes(figure))) return false;
    PairWriter w(image, r);
    switch (figure) {
        case Figure::Line: line(w, r, size, option); break;
        case Figure::Triangle: triangle(w, r, size, option); break;
        case Figure::Square: square(w, r, size, option); break;
        case Figure::BowTie: bowTie(w, r, size, option); break;
        case Figure::Snake: snake(w, r, size, option); break;
        case Figure::Circle: circle(w, r, size, option); break;
        case Figure::Eight: eight(w, r, size, option); break;
        case Figure::FourLoops: fourLoops(w, r, size, option); break;
        case Figure::Spiral: spiral(w, r, size, option); break;
    }
    return true;
}

// Takes the point's angle and distance from the centre and places it again through Sinus. asin
// covers only half a turn, so the lower half is measured from 180 with dx negated. Rounding can
// move a point even at angle 0: (200, 60) gives angle 133 and size 199, and comes back as (200,
// 61).
void RotateXY(int x, int y, int angle, std::uint8_t& outX, std::uint8_t& outY) {
    double dx = x < 128 ? x - 128 : x - 127;
    double dy = 0;
    int base = 0;
    if (y < 128) {
        dy = y - 128;
        base = 180;
    } else {
        dy = y - 127;
    }
    dx /= 128.0;
    dy /= 128.0;
    const double r = std::min(1.0, std::sqrt(dx * dx + dy * dy));  // dx and dy are never 0
    const double u = std::clamp(dy > 0 ? dx / r : -dx / r, -1.0, 1.0);
    const double a0 = std::asin(u) / Radian;
    const int size = static_cast<int>(std::ceil(r * 255));
    const int turned = static_cast<int>(std::ceil(angle + a0 + base));
    Sinus(turned, size, outX, outY);
}

// Rotates in place, so the rounding of repeated calls adds up.
void RotateArea(ShowImage& image, const BeamRange& r, int angle) {
    PairWriter w(image, r);
    for (int s = r.first; s <= r.last; ++s) {
        const BeamPoint p = beamPoint(image, r.pair, s);
        std::uint8_t x = 0, y = 0;
        RotateXY(p.x, p.y, angle, x, y);
        w.write(s, x, y);
    }
}

}  // namespace orv
