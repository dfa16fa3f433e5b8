// The page "Стат. картины": the sixteen picture check boxes. While a box is
// checked, the output tick lays that picture over the show.
#pragma once

#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
struct ControlStates;

// The objectName of picture k's check box (0..15): "CheckBoxChs1" .. "CheckBoxChsM".
std::string pictureControlName(int picture);

class PicturesPage : public QWidget {
    Q_OBJECT
public:
    // The boxes show and set the picture states and the keyboard switch.
    explicit PicturesPage(ControlStates& states, QWidget* parent = nullptr);

    QGroupBox* GroupBoxChasers = nullptr;
    std::array<QCheckBox*, 16> pictures{};  // CheckBoxChs1..8, Space, Z, X, C, V, B, N, M
    QCheckBox* CheckBoxFlashOn = nullptr;   // the keyboard's flash keys (key preview)
};
