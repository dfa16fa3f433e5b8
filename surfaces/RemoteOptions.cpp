#include "surfaces/RemoteOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include "controls/QtText.h"
#include "surfaces/QrImage.h"
#include "surfaces/RemoteService.h"

RemoteOptions::RemoteOptions(RemoteService& service, QWidget* parent)
    : QGroupBox(QStringLiteral("Пульт в браузере"), parent), service_(service) {
    setObjectName(QStringLiteral("GroupBoxRemote"));
    CheckBoxRemote = named(new QCheckBox(QStringLiteral("Пульт в браузере"), this), "CheckBoxRemote");
    CheckBoxRemote->setToolTip(QStringLiteral("Управление с телефона или планшета в этой же сети"));
    CheckBoxRemote->setFocusPolicy(Qt::TabFocus);
    SpinEditRemotePort = named(new QSpinBox(this), "SpinEditRemotePort");
    SpinEditRemotePort->setRange(1024, 65535);
    SpinEditRemotePort->setToolTip(QStringLiteral("Порт"));
    SpinEditRemotePort->setKeyboardTracking(false);
    LabelRemoteState = named(new QLabel(this), "LabelRemoteState");
    LabelRemoteAddress = named(new QLabel(this), "LabelRemoteAddress");
    LabelRemoteAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelRemoteAddress->setWordWrap(true);
    LabelRemoteAddress->setToolTip(QStringLiteral("Адрес пульта с ключом доступа: откройте его в браузере"));
    ImageRemoteQr = named(new QLabel(this), "ImageRemoteQr");
    ImageRemoteQr->setToolTip(QStringLiteral("Наведите камеру телефона"));
    ButtonRemoteKey = named(new QPushButton(QStringLiteral("Новый ключ"), this), "ButtonRemoteKey");
    ButtonRemoteKey->setToolTip(QStringLiteral("Сделать новый ключ: открытые страницы со старым ключом отключатся"));
    ButtonRemoteKey->setFocusPolicy(Qt::TabFocus);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBoxRemote, 0, 0);
    grid->addWidget(SpinEditRemotePort, 0, 1);
    grid->addWidget(LabelRemoteState, 1, 0, 1, 2);
    grid->addWidget(LabelRemoteAddress, 2, 0, 1, 2);
    grid->addWidget(ButtonRemoteKey, 3, 0);
    grid->addWidget(ImageRemoteQr, 0, 2, 4, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(0, 1);

    connect(CheckBoxRemote, &QCheckBox::toggled, &service_, &RemoteService::setEnabled);
    connect(SpinEditRemotePort, &QSpinBox::valueChanged, &service_, &RemoteService::setPort);
    connect(ButtonRemoteKey, &QPushButton::clicked, &service_, &RemoteService::makeNewKey);
    connect(&service_, &RemoteService::changed, this, &RemoteOptions::follow);
    follow();
}

void RemoteOptions::follow() {
    CheckBoxRemote->setChecked(service_.enabled());
    SpinEditRemotePort->setValue(service_.port());
    LabelRemoteState->setText(service_.stateText());
    const bool on = service_.listening();
    const QString address = on ? service_.address() : QString();
    if (LabelRemoteAddress->text() != address) {
        LabelRemoteAddress->setText(address);
        ImageRemoteQr->setPixmap(on ? QPixmap::fromImage(qrImage(address, 3)) : QPixmap());
    }
    ImageRemoteQr->setVisible(on);
    LabelRemoteAddress->setVisible(on);
}
