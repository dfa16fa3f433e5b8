// The fader page "Фэйдера": 27 channel strips over a page bar, the selection
// and level buttons, the output-mode buttons and the 100 ms display refresh.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "console/NumberLabel.h"
#include "output/OutputControls.h"

class ColorShape;
class LevelColumn;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;
class SceneCommands;
namespace orv {
struct ConsoleState;
}
namespace orv {
class ConsoleCore;
class ControlRegistry;
class OutputEngine;
struct Console;
}  // namespace orv

class FaderPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int Strips = static_cast<int>(orv::StripCount);
    static constexpr int MaxOffset = 228;

    // What the page asks of the rest of the console.
    struct Hooks {
        std::function<void()> refresh;                       // a new page of strips: show it everywhere
        std::function<void(const QString&)> status;          // a short status-bar message
        std::function<bool()> inFront;                       // the page is the input page shown
        std::function<void()> transportFollows;              // the transport shows Stop when the show is not playing
        std::function<std::uint8_t(int)> rateForIndex;       // a rate bar's position as a fade rate (the rate page shows it)
        std::function<void(int)> editColour;                 // a name box was double-clicked: its channel's colour
    };

    // scenes gives the page its "Запомнить" and "Вернуть" pair.
    FaderPage(orv::Console& console, SceneCommands& scenes, Hooks hooks, QWidget* parent = nullptr);
    // The strips and the page bar show the console's fader bank, and set it
    // when the operator moves them.
    void bindControls(orv::ControlRegistry& registry);

    // Strip k (0-based here) shows channel P + k + 1.
    std::array<QLabel*, orv::StripCount> numberLabels{};   // Label01c..Label27c
    std::array<QScrollBar*, orv::StripCount> faders{};     // ScrollBar1..ScrollBar27
    std::array<NumberLabel*, orv::StripCount> outputLabels{};  // Label1..Label27, painted by the level column
    std::array<QLabel*, orv::StripCount> pictures{};       // Image1..Image27
    std::array<ColorShape*, orv::StripCount> swatches{};   // Shape1..Shape27
    std::array<QLineEdit*, orv::StripCount> nameBoxes{};   // Edit1..Edit27
    std::array<QScrollBar*, orv::StripCount> rateBars{};   // ScrollBarRate01..ScrollBarRate27
    std::array<QCheckBox*, orv::StripCount> checkBoxes{};  // CheckBox1..CheckBox27

    QLabel* LabelOpis = nullptr;
    QScrollBar* ScrolbarVertPos = nullptr;
    QToolButton* SpeedButtonOutLevel255 = nullptr;
    QToolButton* SpeedButtonOutLevel100 = nullptr;
    QToolButton* SpeedButtonLevel255 = nullptr;
    QToolButton* SpeedButtonOnVisCheck = nullptr;
    QToolButton* SpeedButtonOffVisCheck = nullptr;
    QToolButton* SpeedButtonOffAllCheck = nullptr;
    std::array<QToolButton*, 5> invertButtons{};  // SpeedButtonInv1, 6, 11, 16, 21
    QToolButton* SpeedButtonVis0 = nullptr;
    QToolButton* SpeedButtonVis127 = nullptr;
    QToolButton* SpeedButtonVis255 = nullptr;
    QToolButton* SpeedButtonAllScrl0 = nullptr;
    QToolButton* SpeedButtonOnScena = nullptr;
    QToolButton* SpeedButtonBlackOut = nullptr;
    QToolButton* SpeedButtonMacrosOut = nullptr;
    QTimer* TimerDataDmxToDsp = nullptr;

    int pageOffset() const { return offset_; }

    void ReturnScrollBars();
    // The whole page follows the show image (the full refresh's part).
    void refreshAll();
    void NamberDmx();
    void ReturnName();
    // A right-click on a strip's fader: the patched channel's capabilities.
    void offerStripCapabilities(int k);
    void ReturnRate();
    void CheckBoxToMemory();
    void CheckBoxFromMemory();
    void UpdateColorEditAll();
    void UstColorEditOne(int channel);
    void SaveEditAll();
    void TimerDataDmxToDspTimer();
    // The display clock's tick: the refresh, unless a measurement or a test
    // drives it by hand.
    void displayTick();
    void followDisplayClock(bool on) { followsDisplayClock_ = on; }
    void setLevels(std::uint8_t level);  // SpeedButtonVis0/127/255
    void invertGroup(int first);         // strips first..first+4, 1-based

    QColor nameColour(int k) const { return shownNameColour_[static_cast<std::size_t>(k)]; }

    // The rate bar of strip k moved; also reports the rate to the rate page.
    void rateBarChanged(int k, int index);

signals:
    // A name box was clicked (Edit1Click): typing a name must fire no key.
    void nameBoxClicked();

private:
    // The widgets (FaderPageLayout.cpp).
    void buildStrips();
    void buildButtons();
    static QString nameBoxStyle(const QColor& c);
    void checkBoxChanged(int k, bool checked);
    void pageShown(int position);
    void setAllVisibleFlags(std::uint8_t value);
    bool eventFilter(QObject* watched, QEvent* event) override;

    orv::Console& console_;
    orv::ConsoleCore& core_;
    orv::OutputEngine& engine_;
    orv::ConsoleState& states_;
    SceneCommands& scenes_;
    Hooks hooks_;
    QHBoxLayout* header_ = nullptr;
    LevelColumn* levelColumn_ = nullptr;  // paints the output levels in one pass
    int offset_ = 0;
    int refreshPhase_ = 1;
    bool followsDisplayClock_ = true;
    std::array<QColor, orv::StripCount> shownNameColour_{};
    std::array<int, orv::StripCount> shownGobo_ = filledWith(-1);  // picture index each strip shows

    static std::array<int, orv::StripCount> filledWith(int v) {
        std::array<int, orv::StripCount> a{};
        a.fill(v);
        return a;
    }
};
