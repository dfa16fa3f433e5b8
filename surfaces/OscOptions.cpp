#include "surfaces/OscOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
    EditOscAddress = named(new QLineEdit(this), "EditOscAddress");
    EditOscAddress->setToolTip(QStringLiteral(
        "Где слушать: all — на всех сетях, loopback — только этот компьютер, или один адрес этого компьютера"));
    EditOscAllow = named(new QLineEdit(this), "EditOscAllow");
    EditOscAllow->setPlaceholderText(QStringLiteral("все"));
    EditOscAllow->setToolTip(QStringLiteral(
        "Чьи команды выполнять: адреса и сети через запятую (192.168.1.20, 192.168.1.0/24); пусто — всех"));
    LabelOscState = named(new QLabel(this), "LabelOscState");
    LabelOscState->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBoxOsc, 0, 0);
    grid->addWidget(SpinEditOscPort, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Слушать на адресе:"), this), 1, 0);
    grid->addWidget(EditOscAddress, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Разрешённые отправители:"), this), 2, 0);
    grid->addWidget(EditOscAllow, 2, 1);
    grid->addWidget(LabelOscState, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    connect(CheckBoxOsc, &QCheckBox::toggled, &service_, &OscService::setEnabled);
    connect(SpinEditOscPort, &QSpinBox::valueChanged, &service_, &OscService::setPort);
    connect(EditOscAddress, &QLineEdit::editingFinished, this, [this] {
        if (!service_.setListenAddress(EditOscAddress->text()))
            refuse(EditOscAddress, QStringLiteral("Адрес не понят: all, loopback или адрес этого компьютера"));
    });
    connect(EditOscAllow, &QLineEdit::editingFinished, this, [this] {
        if (!service_.setAllowed(EditOscAllow->text()))
            refuse(EditOscAllow, QStringLiteral("Список не понят: адреса и сети через запятую"));
    });
    connect(&service_, &OscService::changed, this, &OscOptions::follow);
    follow();
}

void OscOptions::refuse(QLineEdit* field, const QString& why) {
    follow();  // the field shows what is in force again
    LabelOscState->setText(why);
    field->setFocus();
}

void OscOptions::follow() {
    CheckBoxOsc->setChecked(service_.enabled());
    SpinEditOscPort->setValue(service_.port());
    EditOscAddress->setText(service_.listenAddress());
    EditOscAllow->setText(service_.allowed());
    LabelOscState->setText(service_.stateText());
}
