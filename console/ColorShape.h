// A filled rectangle without outline: the beat lamp, colour swatches.
#pragma once

#include <QColor>
#include <QWidget>

class ColorShape : public QWidget {
    Q_OBJECT
public:
    explicit ColorShape(QWidget* parent = nullptr) : QWidget(parent) {}
    QColor color() const { return color_; }
    void setColor(const QColor& c) {
        if (c == color_) return;
        color_ = c;
        // An opaque colour covers the whole shape: what lies beneath needs
        // no repainting when the lamp blinks.
        setAttribute(Qt::WA_OpaquePaintEvent, c.alpha() == 255);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_ = Qt::transparent;
};
