// The input page "Опции": interface state and the window colour group.
#pragma once

#include <QWidget>
#include <functional>

namespace orv {
class FixtureTable;
class ShowImage;
}  // namespace orv
class ColorGroup;
class FixturePlacementGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class UsbStatusPanel;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    // The options (the interface, OLA, the colour, the fixtures and a tab
    // for every outside surface) are taller than the fader page: they
    // scroll within the page ("ScrollOptions", which this makes and
    // returns), so the window fits a laptop's screen and keeps its size
    // whichever surfaces are on.
    QWidget* inScrollArea(QWidget* parent);
    struct Hooks {
        std::function<void(const QColor&)> paintWindow;  // the main window's background
        std::function<void()> show3D;                    // "показать 3D"
        std::function<void()> showDmxMonitor;            // "Монитор DMX"
    };
    OptionsPage(orv::ShowImage& image, orv::FixtureTable& fixtures, Hooks hooks, QWidget* parent = nullptr);

    UsbStatusPanel* usb = nullptr;
    ColorGroup* colour = nullptr;
    QLabel* LabelKeySp = nullptr;  // the last key's code
    QLabel* LabelTickPriority = nullptr;  // what priority the output tick got
    FixturePlacementGroup* placement = nullptr;
    // The network output through OLA.
    QCheckBox* CheckBoxOla = nullptr;
    class QToolButton* SpeedButtonDmxMonitor = nullptr;  // "Монитор DMX": what the interface is sent
    class QToolButton* SpeedButtonFixtures = nullptr;    // "Приборы": the rig's patch window
    QSpinBox* SpinEditOlaUniverse = nullptr;
    QLabel* LabelOlaStatus = nullptr;

    // An outside surface's settings (the browser remote, OSC, MIDI) join
    // the page here, each on a tab of its own named by the group's title.
    void addSurfaceGroup(QGroupBox* group);

private:
    class QGridLayout* grid_ = nullptr;
    class QTabWidget* surfaces_ = nullptr;
};
