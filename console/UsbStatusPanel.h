// The group "Состояние шины USB ": what the interface listing found, the
// working drive's space and the operator's DEMO switch.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;

class UsbStatusPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit UsbStatusPanel(QWidget* parent = nullptr);

    QLabel* LabelKolvoUSB = nullptr;
    QLabel* LabelTipFtdi = nullptr;
    QLabel* LabelUSBnomber = nullptr;
    // The interface's state in full: found or not, opened or refused, and why.
    QLabel* LabelInterfaceState = nullptr;
    QLabel* LabelDiskFree = nullptr;
    QLabel* LabelDiskSize = nullptr;
    QCheckBox* CheckBoxNoUSBconnect = nullptr;
};
