// The pages "Плавность" and "Уровни" of the settings page control: fade
// rate for the selected channels and the cross-fade mode; manual mode, the
// level-all bar and blackout.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

namespace orv {
class ShowImage;
}  // namespace orv
namespace orv {
struct ConsoleState;
}
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

// What the two pages ask of the fader page: the selection boxes written into
// the image first, and the faders or their rate bars shown again after.
struct SelectionHooks {
    std::function<void()> selectionToImage;
    std::function<void()> showLevels;
    std::function<void()> showRates;
};

class RatePage : public QWidget {
    Q_OBJECT
public:
    // The mode buttons show and set the crossfade state.
    RatePage(orv::ShowImage& image, orv::ConsoleState& states, SelectionHooks hooks, QWidget* parent = nullptr);

    QScrollBar* ScrollBarRateLeuel = nullptr;
    QLabel* LabelRate = nullptr;
    QGroupBox* RadioGroupRate = nullptr;
    std::array<QRadioButton*, 3> rateModes{};  // "Фейдера", "Автомат", "Выкл"

    // Converts a rate index into its rate and shows its text; returns the rate.
    std::uint8_t TabRate(int index);
    void ScrollBarRateLeuelChange(int index);

private:
    orv::ShowImage& image_;
    SelectionHooks hooks_;
};

class LevelsPage : public QWidget {
    Q_OBJECT
public:
    LevelsPage(orv::ShowImage& image, orv::ConsoleState& states, SelectionHooks hooks, QWidget* parent = nullptr);

    QCheckBox* CheckBoxManual = nullptr;
    QLabel* LabelLevelAll = nullptr;
    QScrollBar* ScrollBarLevelAll = nullptr;
    QCheckBox* CheckBoxBlackOut = nullptr;

    void ScrollBarLevelAllChange(int level);

private:
    orv::ShowImage& image_;
    orv::ConsoleState& states_;
    SelectionHooks hooks_;
};
