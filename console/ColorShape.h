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
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_ = Qt::transparent;
};
