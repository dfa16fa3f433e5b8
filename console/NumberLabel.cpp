#include "console/NumberLabel.h"

#include <QEvent>
#include <QHash>
#include <QPainter>

namespace {

// One table a font, for the window thread's lifetime: 27 level labels
// showing a fade meet every level within seconds, each laid out once.
NumberLabel::LaidOut& tableFor(const QFont& font) {
    static QHash<QString, NumberLabel::LaidOut> tables;
    return tables[font.key()];
}

}  // namespace

NumberLabel::NumberLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NumberLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) laidOut_ = nullptr;
    QLabel::changeEvent(event);
}

void NumberLabel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), palette().brush(backgroundRole()));
    bool isNumber = false;
    const int number = text().toInt(&isNumber);
    if (!isNumber || number < 0 || number > 999 || frameWidth() != 0) {
        p.end();
        QLabel::paintEvent(event);
        return;
    }
    if (laidOut_ == nullptr) laidOut_ = &tableFor(font());
    auto [it, made] = laidOut_->try_emplace(number, text());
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
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawStaticText(QPointF(x, y), laid);
}
