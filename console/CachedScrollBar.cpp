#include "console/CachedScrollBar.h"

#include <QHash>
#include <QPainter>
#include <QStyle>

namespace {

// Everything a picture depends on. Compared and hashed as plain numbers: a
// key is made twice for every beat of every fader.
struct PictureKey {
    int orientation, minimum, maximum, pageStep, value, width, height, ratioPercent, backgroundRole;
    bool active;
    qint64 palette;
    const void* style;
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.orientation, k.minimum, k.maximum, k.pageStep, k.value, k.width, k.height, k.ratioPercent,
                      k.backgroundRole, k.active, k.palette, k.style);
}

// Shared by all bars; about 20 KB a picture. Emptied when full, which a
// console with faders of one or two lengths never reaches.
constexpr qsizetype MaxPictures = 1024;
QHash<PictureKey, QPixmap>& pictures() {
    static QHash<PictureKey, QPixmap> kept;
    return kept;
}

}  // namespace

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Pointed at, pressed or focused, it shows more than its value.
bool CachedScrollBar::pictureFits() const {
    return isVisible() && isEnabled() && !underMouse() && !isSliderDown() && !hasFocus();
}

static PictureKey keyOf(const CachedScrollBar& bar) {
    return {bar.orientation(),
            bar.minimum(),
            bar.maximum(),
            bar.pageStep(),
            bar.value(),
            bar.width(),
            bar.height(),
            qRound(bar.devicePixelRatioF() * 100),
            bar.backgroundRole(),
            bar.isActiveWindow(),
            bar.palette().cacheKey(),
            bar.style()};
}

// A new value gets its picture drawn the ordinary way, background and all,
// outside any paint event.
void CachedScrollBar::sliderChange(SliderChange change) {
    QScrollBar::sliderChange(change);
    if (!pictureFits()) return;
    const PictureKey key = keyOf(*this);
    auto& kept = pictures();
    if (kept.contains(key)) return;
    if (kept.size() >= MaxPictures) kept.clear();
    drawingPicture_ = true;
    kept.insert(key, grab());
    drawingPicture_ = false;
}

void CachedScrollBar::paintEvent(QPaintEvent* event) {
    if (!drawingPicture_ && pictureFits()) {
        const auto& kept = pictures();
        if (const auto it = kept.constFind(keyOf(*this)); it != kept.cend()) {
            QPainter(this).drawPixmap(0, 0, *it);
            return;
        }
    }
    QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
    QScrollBar::paintEvent(event);
}
