// The page "Цвет канала": name colours of the fader page's name boxes,
// separator colours and type pictures per channel.
#pragma once

#include <QWidget>

class ColorShape;
class QLabel;
class QScrollBar;
class QToolButton;
class TBaseForm;

class ChannelColourPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int NoChannel = 1000;

    explicit ChannelColourPage(TBaseForm& form, QWidget* parent = nullptr);

    QScrollBar* ScrollBar31 = nullptr;  // red
    QScrollBar* ScrollBar32 = nullptr;  // green
    QScrollBar* ScrollBar33 = nullptr;  // blue
    ColorShape* ShapeCltrey = nullptr;
    QLabel* LabelEditColor = nullptr;
    QToolButton* SpeedButton21 = nullptr;  // "OFF"
    QScrollBar* ScrollBar35 = nullptr;     // channel for the picture and separator colour
    QScrollBar* ScrollBar36 = nullptr;     // picture index
    QToolButton* SpeedButton22 = nullptr;  // "setColor"

    int colourEditChannel() const { return editChannel_; }
    // Makes channel c the one the three bars colour (double-click on its name box).
    void UpdateScrollRGBtxt(int channel);

private:
    void colourBarChanged(int component, int value);
    void showGoboLabel();

    TBaseForm& form_;
    int editChannel_ = 0;
};
