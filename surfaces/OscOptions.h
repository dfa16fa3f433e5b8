// The group "OSC" on the options page: the switch, the port and the state.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QSpinBox;
class OscService;

class OscOptions : public QGroupBox {
    Q_OBJECT
public:
    OscOptions(OscService& service, QWidget* parent = nullptr);

    QCheckBox* CheckBoxOsc = nullptr;
    QSpinBox* SpinEditOscPort = nullptr;
    QLabel* LabelOscState = nullptr;

private:
    void follow();
    OscService& service_;
};
