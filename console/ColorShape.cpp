/*
 * Fills the whole widget; a partly transparent colour blends with what lies beneath.
 */
#include "console/ColorShape.h"

#include <QPainter>

void ColorShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
}
