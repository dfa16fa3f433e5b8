// The group "Вход DMX (OLA)" on the options page: the switch, the universe,
// the mode, the state, "Обучение DMX" and the bindings with a button that
// removes one.
#pragma once

#include "surfaces/SurfaceOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class DmxInService;

class DmxInOptions : public SurfaceOptions {
    Q_OBJECT
public:
    DmxInOptions(DmxInService& service, QWidget* parent = nullptr);

    QCheckBox* CheckBoxDmxIn = nullptr;
    QSpinBox* SpinEditDmxInUniverse = nullptr;
    QComboBox* ComboBoxDmxInMode = nullptr;
    QLabel* LabelDmxInState = nullptr;
    QPushButton* ButtonDmxInLearn = nullptr;
    QPushButton* ButtonDmxInRemove = nullptr;
    QListWidget* ListDmxIn = nullptr;

private:
    void followMore() override;
    void choose();
    DmxInService& service_;
};
