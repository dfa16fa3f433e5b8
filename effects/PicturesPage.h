// The page "Стат. картины": the sixteen picture check boxes. While a box is
// checked, the output tick lays that picture over the show.
#pragma once

#include "controls/Observed.h"

#include <QWidget>
#include <array>
#include <string>

#include "controls/ControlNames.h"

class QCheckBox;
class QGroupBox;

// Picture k's box is named orv::pictureControlName(k).
using orv::pictureControlName;

class PicturesPage : public QWidget {
    Q_OBJECT
public:
    // The boxes show and set the picture states and the keyboard switch.
    // pictures: the 16 pictures laid over the show; keyboard: the window sees keys first.
    PicturesPage(std::array<orv::Flag, 16>& pictures, orv::Flag& keyboard, QWidget* parent = nullptr);

    QGroupBox* GroupBoxChasers = nullptr;
    std::array<QCheckBox*, 16> pictures{};  // CheckBoxChs1..8, Space, Z, X, C, V, B, N, M
    QCheckBox* CheckBoxFlashOn = nullptr;   // the keyboard's flash keys (key preview)
};
