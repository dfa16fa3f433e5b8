// A scroll bar that keeps its drawn picture for each value it shows, for
// the faders a playing show moves on every beat. Drawing a scroll bar
// through the style costs far more than copying a picture of it. It fills
// its own background with the painter it draws with (Qt would open a second
// one), so a picture never depends on what lies beneath. While the pointer
// is over it, it is pressed or has the focus, it draws as usual.
#pragma once

#include <QScrollBar>

class CachedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pictureFits() const;

    bool drawingPicture_ = false;
};
