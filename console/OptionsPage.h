// The input page "Опции": interface state and the window colour group.
#pragma once

#include <QWidget>

class ColorGroup;
class FixturePlacementGroup;
class QLabel;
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
};
