// The page "Стат. картины": the sixteen picture check boxes. While a box is
// checked, the output tick lays that picture over the show.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "controls/ControlNames.h"

class QCheckBox;
class QGroupBox;
struct ControlStates;

// Picture k's box is named orv::pictureControlName(k).
using orv::pictureControlName;

class PicturesPage : public QWidget {
    Q_OBJECT
public:
    // The boxes show and set the picture states and the keyboard switch.
    explicit PicturesPage(ControlStates& states, QWidget* parent = nullptr);

    QGroupBox* GroupBoxChasers = nullptr;
    std::array<QCheckBox*, 16> pictures{};  // CheckBoxChs1..8, Space, Z, X, C, V, B, N, M
    QCheckBox* CheckBoxFlashOn = nullptr;   // the keyboard's flash keys (key preview)
};
