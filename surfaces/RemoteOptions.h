// The group "Пульт в браузере" on the options page: the switch, the port,
// the address to open with its key as text and as a QR code, and a button
// for a new key.
#pragma once

#include "surfaces/SurfaceOptions.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class RemoteService;

class RemoteOptions : public SurfaceOptions {
    Q_OBJECT
public:
    RemoteOptions(RemoteService& service, QWidget* parent = nullptr);

    QCheckBox* CheckBoxRemote = nullptr;
    QSpinBox* SpinEditRemotePort = nullptr;
    QLabel* LabelRemoteState = nullptr;
    QLabel* LabelRemoteAddress = nullptr;
    QLabel* ImageRemoteQr = nullptr;
    QPushButton* ButtonRemoteKey = nullptr;

private:
    void followMore() override;
    RemoteService& service_;
};
