// The group "OSC" on the options page: the switch, the port, where it
// listens, which senders it obeys, and the state.
#pragma once

#include "surfaces/SurfaceOptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class OscService;

class OscOptions : public SurfaceOptions {
    Q_OBJECT
public:
    OscOptions(OscService& service, QWidget* parent = nullptr);

    QCheckBox* CheckBoxOsc = nullptr;
    QSpinBox* SpinEditOscPort = nullptr;
    QLineEdit* EditOscAddress = nullptr;
    QLineEdit* EditOscAllow = nullptr;
    QLabel* LabelOscState = nullptr;

private:
    void followMore() override;
    void refuse(QLineEdit* field, const QString& why);
    OscService& service_;
};
