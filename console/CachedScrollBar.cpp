#include "console/CachedScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <utility>

#include "console/BoundedCache.h"
#include "console/ChangedArea.h"

using PictureKey = CachedScrollBar::PictureKey;

// Compared and hashed as plain numbers: a key is made twice for every beat of
// every fader.
size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.orientation, k.minimum, k.maximum, k.pageStep, k.value, k.width, k.height, k.ratioPercent,
                      k.backgroundRole, k.active, k.palette, k.style);
}

namespace {

// Shared by all bars; about 16 KB a picture. Kept as images: a new value
// compares its picture with the old one pixel by pixel.
BoundedCache<PictureKey, QImage, 1024>& pictures() {
    static BoundedCache<PictureKey, QImage, 1024> kept;
    return kept;
}

// The two pictures show one bar at two values.
bool sameBar(PictureKey a, const PictureKey& b) {
    a.value = b.value;
    return a == b;
}

}  // namespace

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Pointed at, pressed or focused, it shows more than its value.
bool CachedScrollBar::pictureFits() const {
    return isVisible() && isEnabled() && !underMouse() && !isSliderDown() && !hasFocus();
}

PictureKey CachedScrollBar::key() const {
    return {orientation(),
            minimum(),
            maximum(),
            pageStep(),
            value(),
            width(),
            height(),
            qRound(devicePixelRatioF() * 100),
            backgroundRole(),
            isActiveWindow(),
            palette().cacheKey(),
            style()};
}

// A new value gets its picture drawn the ordinary way, background and all,
// outside any paint event, and then repaints where it differs from the
// picture shown.
void CachedScrollBar::sliderChange(SliderChange change) {
    const std::optional<PictureKey> before = std::exchange(shown_, std::nullopt);
    if (!pictureFits()) {
        QScrollBar::sliderChange(change);
        return;
    }
    const PictureKey now = key();
    const QImage& after = pictures().findOrMake(now, [this] {
        drawingPicture_ = true;
        QImage picture = grab().toImage();
        drawingPicture_ = false;
        return picture;
    });
    shown_ = now;  // a repaint pending from before covers any other change
    const QImage* old = before ? pictures().find(*before) : nullptr;
    if (change == SliderValueChange && old && sameBar(*before, now))
        update(knownChangedArea(*old, after, orientation()));
    else
        QScrollBar::sliderChange(change);
}

void CachedScrollBar::paintEvent(QPaintEvent* event) {
    if (!drawingPicture_ && pictureFits()) {
        const PictureKey now = key();
        if (const QImage* picture = pictures().find(now)) {
            QPainter(this).drawImage(0, 0, *picture);
            if ((QRegion(rect()) - event->region()).isEmpty()) shown_ = now;
            return;
        }
    }
    if (!drawingPicture_) shown_.reset();
    QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
    QScrollBar::paintEvent(event);
}
