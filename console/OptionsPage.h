// The input page "Опции": interface state and the window colour group.
#pragma once

#include <QWidget>

class ColorGroup;
class FixturePlacementGroup;
class QCheckBox;
class QLabel;
class QSpinBox;
class TBaseForm;
class UsbStatusPanel;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionsPage(TBaseForm& form, QWidget* parent = nullptr);

    UsbStatusPanel* usb = nullptr;
    ColorGroup* colour = nullptr;
    QLabel* LabelKeySp = nullptr;  // the last key's code
    QLabel* LabelTickPriority = nullptr;  // what priority the output tick got
    FixturePlacementGroup* placement = nullptr;
    // The network output through OLA.
    QCheckBox* CheckBoxOla = nullptr;
    QSpinBox* SpinEditOlaUniverse = nullptr;
    QLabel* LabelOlaStatus = nullptr;
};
