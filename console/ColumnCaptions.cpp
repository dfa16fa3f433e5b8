#include "console/ColumnCaptions.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int Gap = 4;    // pixels between two captions at least
constexpr int Slack = 10; // how far a caption's middle may stand beside its narrow column
}  // namespace

ColumnCaptions::ColumnCaptions(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ColumnCaptions::setColumns(std::vector<Column> columns) {
    columns_ = std::move(columns);
    for (const Column& c : columns_)
        for (QWidget* w : {c.from, c.to}) w->installEventFilter(this);
    update();
}

bool ColumnCaptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) update();
    return QLabel::eventFilter(watched, event);
}

// Where each caption goes in this font: over its column, as aligned there,
// moved inside the header where it would stand out of it.
std::vector<ColumnCaptions::Placed> ColumnCaptions::place(const QFont& font) const {
    const QFontMetrics metrics(font);
    std::vector<Placed> placed;
    for (const Column& c : columns_) {
        // Through the window both share (the columns are no children of the header).
        const QWidget* top = window();
        const int left = mapFrom(top, c.from->mapTo(top, QPoint(0, 0))).x();
        const int right = mapFrom(top, c.to->mapTo(top, QPoint(c.to->width(), 0))).x();
        const int width = metrics.horizontalAdvance(c.caption);
        int x = left;
        if (c.align & Qt::AlignRight) x = right - width;
        else if (c.align & Qt::AlignHCenter) x = (left + right - width) / 2;
        x = std::clamp(x, 0, std::max(0, this->width() - width));
        placed.push_back({c.caption, QRect(x, 0, width, height()), left, right});
    }
    // A caption wider than its column gives way to the left, where its
    // neighbour's column has room to spare.
    for (std::size_t i = placed.size(); i-- > 1;) {
        QRect& before = placed[i - 1].at;
        const int limit = placed[i].at.left() - Gap - before.width();
        if (before.left() > limit) before.moveLeft(limit);
    }
    return placed;
}

// The largest font, down to 7 pixels, in which the captions stand apart
// within the header, and where they stand in it.
std::vector<ColumnCaptions::Placed> ColumnCaptions::fitted(QFont& font) const {
    font = this->font();
    std::vector<Placed> placed = place(font);
    // Each caption stands over its own column: its middle within it, or
    // beside a column narrower than its caption by a few pixels.
    const auto fits = [](const std::vector<Placed>& p) {
        for (const Placed& c : p)
            if (c.at.left() < 0 || c.at.center().x() < c.left - Slack || c.at.center().x() > c.right + Slack) return false;
        return true;
    };
    for (int pixels = QFontInfo(font).pixelSize() - 1; !fits(placed) && pixels >= 7; --pixels) {
        font.setPixelSize(pixels);
        placed = place(font);
    }
    return placed;
}

std::vector<QRect> ColumnCaptions::captionRects() const {
    QFont font;
    std::vector<QRect> rects;
    for (const Placed& p : fitted(font)) rects.push_back(p.at);
    return rects;
}

void ColumnCaptions::paintEvent(QPaintEvent* event) {
    if (columns_.empty()) return QLabel::paintEvent(event);
    QFont font;
    const std::vector<Placed> placed = fitted(font);
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(palette().color(foregroundRole()));
    for (const Placed& p : placed) painter.drawText(p.at, Qt::AlignLeft | Qt::AlignVCenter, p.caption);
}
