// The page "Цвет канала": name colours of the fader page's name boxes,
// separator colours and type pictures per channel.
#pragma once

#include <QWidget>
#include <functional>

class ColorShape;
class QLabel;
class QScrollBar;
class QToolButton;
namespace orv {
struct ColorEditData;
}

class ChannelColourPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int NoChannel = 1000;

    // showChannel: the fader page shows the channel's new colours.
    ChannelColourPage(orv::ColorEditData& colours, std::function<void(int channel)> showChannel, QWidget* parent = nullptr);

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

    orv::ColorEditData& colours_;
    std::function<void(int)> showChannel_;
    int editChannel_ = 0;
};
