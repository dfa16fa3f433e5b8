// The input page "Опции": interface state and the window colour group.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class UsbStatusPanel;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    UsbStatusPanel* usb = nullptr;
    QGroupBox* GroupBoxColor = nullptr;
    QCheckBox* CheckBoxColorAvto = nullptr;
};
