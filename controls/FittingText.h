// Texts that must show whole in a room of fixed width (a column header, a
// caption on a button of the conveyor's grid): the font steps down, not
// below a readable size, until the text fits.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

// The font, at most `font`'s own size and at least minimumPoints, that fits
// text into room pixels (the smallest one when none does).
inline QFont fittingFont(QFont font, const QString& text, int room, qreal minimumPoints = 7.0) {
    for (qreal size = font.pointSizeF(); size >= minimumPoints; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) return font;
    }
    font.setPointSizeF(minimumPoints);
    return font;
}

// The text as it shows in room: whole when it fits by the same measure that
// chose the font (Qt's own cutting judges width otherwise, and would cut a
// text that fits exactly), else cut short with "…".
inline QString fittedText(const QFont& font, const QString& text, int room) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
}
