// The pages "Плавность" and "Уровни" of the settings page control: fade
// rate for the selected channels and the cross-fade mode; manual mode, the
// level-all bar and blackout.
#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class TBaseForm;

class RatePage : public QWidget {
    Q_OBJECT
public:
    explicit RatePage(TBaseForm& form, QWidget* parent = nullptr);

    QScrollBar* ScrollBarRateLeuel = nullptr;
    QLabel* LabelRate = nullptr;
    QGroupBox* RadioGroupRate = nullptr;
    std::array<QRadioButton*, 3> rateModes{};  // "Фейдера", "Автомат", "Выкл"

    // Converts a rate index into its rate and shows its text; returns the rate.
    std::uint8_t TabRate(int index);
    void ScrollBarRateLeuelChange(int index);

private:
    TBaseForm& form_;
};

class LevelsPage : public QWidget {
    Q_OBJECT
public:
    explicit LevelsPage(TBaseForm& form, QWidget* parent = nullptr);

    QCheckBox* CheckBoxManual = nullptr;
    QLabel* LabelLevelAll = nullptr;
    QScrollBar* ScrollBarLevelAll = nullptr;
    QCheckBox* CheckBoxBlackOut = nullptr;

    void ScrollBarLevelAllChange(int level);
    void CheckBoxBlackOutClick(bool checked);

private:
    TBaseForm& form_;
};
