// The menu's clearing of what the channels show: their names, name colours,
// gobo hints and separator colours. Each asks first.
#pragma once

#include <QObject>
#include <functional>

class ColorGroup;
struct MainMenu;
class Dialogs;
class QWidget;
namespace orv {
struct ColorEditData;
class ShowImage;
}  // namespace orv

class ChannelClearing : public QObject {
    Q_OBJECT
public:
    ChannelClearing(orv::ShowImage& image, orv::ColorEditData& colours, const ColorGroup& separatorColour, Dialogs& dialogs,
                    QWidget* dialogParent, std::function<void()> showNames, std::function<void()> refresh);

    // Its four items of the main menu run these.
    void connectMenu(const MainMenu& menu);

    void ClearNameChannelItemClick();
    void itemColorClick();
    void itemGrafHintClick();
    void itemColSplitClick();  // every separator takes the colour group's colour

private:
    orv::ShowImage& image_;
    orv::ColorEditData& colours_;
    const ColorGroup& separatorColour_;
    Dialogs& dialogs_;
    QWidget* dialogParent_;
    std::function<void()> showNames_;
    std::function<void()> refresh_;
};
