// A scroll bar that keeps its drawn picture for each value it shows, for
// the faders a playing show moves on every beat. Drawing a scroll bar
// through the style costs far more than copying a picture of it. It fills
// its own background with the painter it draws with (Qt would open a second
// one), so a picture never depends on what lies beneath. A new value
// repaints only where the new picture differs from the one shown: the
// handle's old and new places. While the pointer is over it, it is pressed
// or has the focus, it draws as usual.
#pragma once

#include <QScrollBar>
#include <optional>

class CachedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Everything a picture depends on.
    struct PictureKey {
        int orientation, minimum, maximum, pageStep, value, width, height, ratioPercent, backgroundRole;
        bool active;
        qint64 palette;
        const void* style;
        bool operator==(const PictureKey&) const = default;
    };

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pictureFits() const;
    PictureKey key() const;

    bool drawingPicture_ = false;
    // The picture on screen once the pending repaint is done, when it is a kept one.
    std::optional<PictureKey> shown_;
};
