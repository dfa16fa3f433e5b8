/*
 * Compares two pictures pixel by pixel and turns the differences into a region of few rectangles.
 * One pass over the rows notes, for each place along the bar, how far the differences reach across
 * it; a second pass joins neighbouring places into rectangles. Pictures that cannot be compared
 * this way give one rectangle over the whole widget. knownChangedArea puts a cache in front, so a
 * pair met again costs only a lookup.
 */
#include "console/ChangedArea.h"

#include "console/BoundedCache.h"

#include <QtMath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Stretches apart by no more than this many pixels become one rectangle:
// one larger rectangle costs less to send than two small ones.
constexpr int JoinGap = 4;

// Image pixels divided by the ratio give widget coordinates, rounded up so that a partly covered
// edge is included: 31 pixels at ratio 2 become 16.
QRect everywhere(const QImage& after) {
    const double ratio = after.devicePixelRatio();
    return {0, 0, qCeil(after.width() / ratio), qCeil(after.height() / ratio)};
}

}  // namespace

QRegion changedArea(const QImage& before, const QImage& after, Qt::Orientation along) {
    // The loop below reads each pixel as one 32-bit number and uses pixel positions as widget
    // coordinates, which holds only at depth 32 and ratio 1.
    if (before.size() != after.size() || before.format() != after.format() || after.depth() != 32 ||
        before.devicePixelRatio() != after.devicePixelRatio() || after.devicePixelRatio() != 1.0)
        return everywhere(after);
    const int w = after.width(), h = after.height();
    const bool horizontal = along == Qt::Horizontal;
    const int length = horizontal ? w : h, across = horizontal ? h : w;
    // For each place along the bar, the first and last place across it that differ.
    std::vector<int> first(static_cast<std::size_t>(length), across), last(static_cast<std::size_t>(length), -1);
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const std::uint32_t*>(after.constScanLine(y));
        // Equal rows are skipped whole, which leaves the pixel loop only the rows that differ.
        if (std::memcmp(a, b, static_cast<std::size_t>(w) * sizeof(std::uint32_t)) == 0) continue;
        for (int x = 0; x < w; ++x) {
            if (a[x] == b[x]) continue;
            const auto at = static_cast<std::size_t>(horizontal ? x : y);
            const int side = horizontal ? y : x;
            first[at] = std::min(first[at], side);
            last[at] = std::max(last[at], side);
        }
    }
    QRegion changed;
    for (int start = 0; start < length;) {
        // A last of -1 was never raised, so nothing differs at this place.
        if (last[static_cast<std::size_t>(start)] < 0) {
            ++start;
            continue;
        }
        int end = start, lo = across, hi = -1, gap = 0;
        // Runs on over up to JoinGap equal places. Differences at 10 and 15 have four equal places
        // between them and join; at 10 and 16 there are five, and two rectangles result. end stays
        // on the last differing place, so a trailing gap is not covered.
        for (int i = start; i < length && gap <= JoinGap; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (last[at] < 0) {
                ++gap;
                continue;
            }
            gap = 0;
            end = i;
            lo = std::min(lo, first[at]);
            hi = std::max(hi, last[at]);
        }
        changed += horizontal ? QRect(start, lo, end - start + 1, hi - lo + 1) : QRect(lo, start, hi - lo + 1, end - start + 1);
        start = end + 1;
    }
    return changed;
}

namespace {

// The pair is ordered: the same two pictures the other way round make a second entry.
struct PicturePair {
    qint64 before, after;
    Qt::Orientation along;
    bool operator==(const PicturePair&) const = default;
};

size_t qHash(const PicturePair& p, size_t seed = 0) { return qHashMulti(seed, p.before, p.after, p.along); }

}  // namespace

QRegion knownChangedArea(const QImage& before, const QImage& after, Qt::Orientation along) {
    // Entries go only when the whole cache is emptied. The region is returned by value, so a
    // caller's copy survives that.
    static BoundedCache<PicturePair, QRegion, 16384> known;
    return known.findOrMake({before.cacheKey(), after.cacheKey(), along},
                            [&] { return changedArea(before, after, along); });
}
