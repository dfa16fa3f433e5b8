#include "console/NumberLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include "console/BoundedCache.h"

namespace {

// Everything a picture depends on.
struct Look {
    QString text;
    int width, height, alignment, left, top, right, bottom, ratioPercent, foregroundRole, backgroundRole;
    bool enabled;
    qint64 palette;
    int font;
    const void* style;
    bool operator==(const Look&) const = default;
};

size_t qHash(const Look& l, size_t seed = 0) {
    return qHashMulti(seed, l.text, l.width, l.height, l.alignment, l.left, l.top, l.right, l.bottom, l.ratioPercent,
                      l.foregroundRole, l.backgroundRole, l.enabled, l.palette, l.font, l.style);
}

// A small number for each font a label has shown: cheaper to compare and
// hash on every repaint than the font's description.
int fontNumber(const QFont& font) {
    static QHash<QString, int> numbers;
    const QString key = font.key();
    const auto found = numbers.constFind(key);
    return found != numbers.cend() ? *found : *numbers.insert(key, static_cast<int>(numbers.size()));
}

// For the window thread's lifetime: 27 level labels showing a fade meet every
// level within seconds. About 2 KB a picture.
BoundedCache<Look, QImage, 4096>& pictures() {
    static BoundedCache<Look, QImage, 4096> kept;
    return kept;
}

}  // namespace

NumberLabel::NumberLabel(const QString& text, QWidget* parent) : QLabel(text, parent), fontNumber_(fontNumber(font())) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NumberLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fontNumber_ = fontNumber(font());
    QLabel::changeEvent(event);
}

// A short plain text laid out in the contents rectangle; anything else is
// drawn by the label itself each time.
bool NumberLabel::keepsPictures() const {
    const QString& shown = text();
    return !shown.isEmpty() && shown.size() <= 4 && !shown.startsWith(QLatin1Char('<')) && frameWidth() == 0 &&
           margin() == 0 && indent() < 0 && !wordWrap() && pixmap().isNull();
}

// The background, then the text as a plain label draws it.
QImage NumberLabel::drawPicture() const {
    const QBrush background = palette().brush(backgroundRole());
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, background.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setFont(font());
    p.fillRect(rect(), background);
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
    return picture;
}

// The kept picture for what the label shows now.
const QImage& NumberLabel::picture() {
    const QMargins m = contentsMargins();
    const Look look{text(),
                    width(),
                    height(),
                    static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                    m.left(),
                    m.top(),
                    m.right(),
                    m.bottom(),
                    qRound(devicePixelRatioF() * 100),
                    foregroundRole(),
                    backgroundRole(),
                    isEnabled(),
                    palette().cacheKey(),
                    fontNumber_,
                    style()};
    return pictures().findOrMake(look, [this] { return drawPicture(); });
}

QImage NumberLabel::keptPicture() { return keepsPictures() ? picture() : QImage(); }

void NumberLabel::drawOn(QPainter& painter, QPoint at) {
    if (keepsPictures()) {
        painter.drawImage(at, picture());
        return;
    }
    render(&painter, at, QRegion(), {});  // its paint fills its own background
}

void NumberLabel::paintEvent(QPaintEvent* event) {
    if (!keepsPictures()) {
        QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
        QLabel::paintEvent(event);
        return;
    }
    QPainter(this).drawImage(0, 0, picture());
}
