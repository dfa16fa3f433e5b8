/*
 * Adds two fields to the common surface options group: where OSC listens and whose commands it
 * obeys. The service keeps the settings and judges the text; the fields only mirror it. When an
 * edit ends, the text goes to the service, and if that returns false, both fields are filled from
 * the service again and the reason is shown in the state label.
 */
#include "surfaces/OscOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/QtText.h"
#include "surfaces/OscService.h"

OscOptions::OscOptions(OscService& service, QWidget* parent)
    : SurfaceOptions(service,
                     {"GroupBoxOsc", "LabelOscState", "CheckBoxOsc", "SpinEditOscPort",
                      QStringLiteral("Управление по OSC"),
                      QStringLiteral("Принимать команды OSC (UDP) от планшета или пульта: /orvantis/<имя элемента>"),
                      QStringLiteral("Порт UDP")},
                     parent),
      service_(service) {
    // These three widgets come from the base class; the public names are second pointers to them,
    // not new widgets.
    CheckBoxOsc = switchBox_;
    SpinEditOscPort = portBox_;
    LabelOscState = state_;
    EditOscAddress = named(new QLineEdit(this), "EditOscAddress");
    EditOscAddress->setToolTip(QStringLiteral(
        "Где слушать: all — на всех сетях, loopback — только этот компьютер, или один адрес этого компьютера"));
    EditOscAllow = named(new QLineEdit(this), "EditOscAllow");
    EditOscAllow->setPlaceholderText(QStringLiteral("все"));
    EditOscAllow->setToolTip(QStringLiteral(
        "Чьи команды выполнять: адреса и сети через запятую (192.168.1.20, 192.168.1.0/24); пусто — всех"));
    grid()->addWidget(new QLabel(QStringLiteral("Слушать на адресе:"), this), 1, 0);
    grid()->addWidget(EditOscAddress, 1, 1);
    grid()->addWidget(new QLabel(QStringLiteral("Разрешённые отправители:"), this), 2, 0);
    grid()->addWidget(EditOscAllow, 2, 1);
    // editingFinished comes on Enter or loss of focus, so a half-typed address is not offered to
    // the service at each key.
    connect(EditOscAddress, &QLineEdit::editingFinished, this, [this] {
        if (!service_.setListenAddress(EditOscAddress->text()))
            refuse(EditOscAddress, QStringLiteral("Адрес не понят: all, loopback или адрес этого компьютера"));
    });
    connect(EditOscAllow, &QLineEdit::editingFinished, this, [this] {
        if (!service_.setAllowed(EditOscAllow->text()))
            refuse(EditOscAllow, QStringLiteral("Список не понят: адреса и сети через запятую"));
    });
    finish();
}

// The rejected text is replaced, not kept for correction; the operator is put back in the field to
// type it anew.
void OscOptions::refuse(QLineEdit* field, const QString& why) {
    followMore();  // the field shows what is in force again
    LabelOscState->setText(why);
    field->setFocus();
}

// setText does not emit editingFinished, so filling the fields here does not send the values back
// to the service.
void OscOptions::followMore() {
    EditOscAddress->setText(service_.listenAddress());
    EditOscAllow->setText(service_.allowed());
}
