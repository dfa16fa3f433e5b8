#include "editors/BeamField.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int FieldSize = 256;
}

BeamField::BeamField(const orv::ShowImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("PaintBoxXY"));
    setFixedSize(FieldSize, FieldSize);
    setMouseTracking(true);  // moves report the position with or without a button
    setAttribute(Qt::WA_OpaquePaintEvent);
    GrideXY();
}

// Black lines at 127, grey ones every 16 on either side.
void BeamField::GrideXY() {
    grid_ = QPixmap(FieldSize, FieldSize);
    grid_.fill(Qt::white);
    QPainter p(&grid_);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (int i = 1; i <= 7; ++i)
        for (int k : {127 + 16 * i, 127 - 16 * i}) {
            p.drawLine(k, 0, k, 255);
            p.drawLine(0, k, 255, k);
        }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(127, 0, 127, 255);
    p.drawLine(0, 127, 255, 127);
}

orv::BeamPoint BeamField::toField(QPoint pixel) {
    const int x = std::clamp(pixel.x(), 0, 255);
    const int y = std::clamp(pixel.y(), 0, 255);
    return {x, 255 - y};
}

// The path: a lime square on the first point, dark green squares joined by
// blue lines on the others, and a red square on the last.
void BeamField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, grid_);
    p.setPen(QPen(Qt::blue, 1));
    const auto at = [this](int s) {
        const orv::BeamPoint b = orv::beamPoint(image_, range_.pair, s);
        return QPoint(b.x, 255 - b.y);
    };
    QPoint last = at(range_.first);
    p.fillRect(last.x() - 4, last.y() - 4, 8, 8, QColor(0, 255, 0));
    for (int s = range_.first + 1; s <= range_.last; ++s) {
        const QPoint next = at(s);
        p.fillRect(next.x() - 3, next.y() - 3, 6, 6, QColor(0, 128, 0));
        p.drawLine(last, next);
        last = next;
    }
    p.fillRect(last.x() - 3, last.y() - 3, 6, 6, QColor(255, 0, 0));
}

void BeamField::mousePressEvent(QMouseEvent* event) { emit pressed(toField(event->position().toPoint()), event->button()); }
void BeamField::mouseMoveEvent(QMouseEvent* event) { emit moved(toField(event->position().toPoint())); }
void BeamField::mouseReleaseEvent(QMouseEvent*) { emit released(); }
