// The group "Позиционирование приборов " on the page "Опции": places the
// fixtures of the 3D view and sets their type; nothing is written unless
// "Enable Record" is ticked.
#pragma once

#include <QGroupBox>
#include <array>
#include <functional>

#include "view3d/FixtureTable.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QToolButton;

class FixturePlacementGroup : public QGroupBox {
    Q_OBJECT
public:
    FixturePlacementGroup(orv::FixtureTable& table, std::function<void()> show3D, QWidget* parent = nullptr);

    QScrollBar* ScrollBarNomberDev = nullptr;
    QLabel* LabelNomberPosDevice = nullptr;
    QScrollBar* ScrollBarXdev = nullptr;
    QScrollBar* ScrollBarYdev = nullptr;
    QScrollBar* ScrollBarZdev = nullptr;
    QCheckBox* CheckBoxFixX = nullptr;
    QCheckBox* CheckBoxFixY = nullptr;
    QCheckBox* CheckBoxFixZ = nullptr;
    QCheckBox* CheckBoxEnableRecord = nullptr;
    std::array<QToolButton*, 4> typeButtons{};  // HEAD, SCAN, PAR, OFF
    QScrollBar* ScrollBarRotatx = nullptr;
    QScrollBar* ScrollBaRotaty = nullptr;
    QScrollBar* ScrollBarWide = nullptr;
    QToolButton* SpeedButton3Don = nullptr;

    int fixture() const;
    // Loads the position sliders from the chosen fixture (unless fixed).
    void selectFixture();

private:
    bool recording() const;

    orv::FixtureTable& table_;
};
