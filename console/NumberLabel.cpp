#include "console/NumberLabel.h"

#include <QPainter>

void NumberLabel::paintEvent(QPaintEvent* event) {
    bool isNumber = false;
    const int number = text().toInt(&isNumber);
    if (!isNumber || number < 0 || number > 999 || frameWidth() != 0) {
        QLabel::paintEvent(event);
        return;
    }
    auto [it, made] = laidOut_.try_emplace(number, text());
    QStaticText& laid = it->second;
    if (made) {
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font());
    }
    const QSizeF size = laid.size();
    const QRect box = contentsRect();
    const Qt::Alignment a = alignment();
    qreal x = box.left();
    if (a & Qt::AlignRight) x = box.right() + 1 - size.width();
    else if (a & Qt::AlignHCenter) x = box.left() + (box.width() - size.width()) / 2;
    qreal y = box.top();
    if (a & Qt::AlignBottom) y = box.bottom() + 1 - size.height();
    else if (a & Qt::AlignVCenter) y = box.top() + (box.height() - size.height()) / 2;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawStaticText(QPointF(x, y), laid);
}
