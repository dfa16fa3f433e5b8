// The beam editor's 256 × 256 field: a white square, the grid and the path
// of pair 1 over the edit range. Mouse positions are handed on in field
// terms (X right, Y up, both clamped to 0..255).
#pragma once

#include <QPixmap>
#include <QWidget>

#include "editors/BeamFigures.h"

class BeamField : public QWidget {
    Q_OBJECT
public:
    BeamField(const orv::ShowImage& image, QWidget* parent = nullptr);

    void setRange(const orv::BeamRange& range) { range_ = range; }
    // ReturnEditXY: the path drawn again from the show image.
    void ReturnEditXY() { update(); }

    // Pixel position to field point: clamped, Y counted upwards.
    static orv::BeamPoint toField(QPoint pixel);

signals:
    void pressed(orv::BeamPoint at, Qt::MouseButton button);
    void moved(orv::BeamPoint at);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void GrideXY();

    const orv::ShowImage& image_;
    orv::BeamRange range_{};
    QPixmap grid_;  // white square and grid, drawn once
};
