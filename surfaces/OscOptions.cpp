#include "surfaces/OscOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "controls/QtText.h"
#include "surfaces/OscService.h"

OscOptions::OscOptions(OscService& service, QWidget* parent) : QGroupBox(QStringLiteral("OSC"), parent), service_(service) {
    setObjectName(QStringLiteral("GroupBoxOsc"));
    CheckBoxOsc = named(new QCheckBox(QStringLiteral("Управление по OSC"), this), "CheckBoxOsc");
    CheckBoxOsc->setToolTip(QStringLiteral("Принимать команды OSC (UDP) от планшета или пульта: /orvantis/<имя элемента>"));
    CheckBoxOsc->setFocusPolicy(Qt::TabFocus);
    SpinEditOscPort = named(new QSpinBox(this), "SpinEditOscPort");
    SpinEditOscPort->setRange(1024, 65535);
    SpinEditOscPort->setKeyboardTracking(false);
    SpinEditOscPort->setToolTip(QStringLiteral("Порт UDP"));
    LabelOscState = named(new QLabel(this), "LabelOscState");
    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBoxOsc, 0, 0);
    grid->addWidget(SpinEditOscPort, 0, 1);
    grid->addWidget(LabelOscState, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    connect(CheckBoxOsc, &QCheckBox::toggled, &service_, &OscService::setEnabled);
    connect(SpinEditOscPort, &QSpinBox::valueChanged, &service_, &OscService::setPort);
    connect(&service_, &OscService::changed, this, &OscOptions::follow);
    follow();
}

void OscOptions::follow() {
    CheckBoxOsc->setChecked(service_.enabled());
    SpinEditOscPort->setValue(service_.port());
    LabelOscState->setText(service_.stateText());
}
