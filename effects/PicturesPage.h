// The page "Стат. картины": the sixteen picture check boxes. While a box is
// checked, the output tick lays that picture over the show.
#pragma once

#include <QWidget>
#include <array>

#include "output/OutputControls.h"

class QCheckBox;
class QGroupBox;

class PicturesPage : public QWidget {
    Q_OBJECT
public:
    PicturesPage(orv::OutputControls& controls, QWidget* parent = nullptr);

    QGroupBox* GroupBoxChasers = nullptr;
    std::array<QCheckBox*, 16> pictures{};  // CheckBoxChs1..8, Space, Z, X, C, V, B, N, M
    QCheckBox* CheckBoxFlashOn = nullptr;   // the keyboard's flash keys (key preview)

private:
    orv::OutputControls& controls_;
};
