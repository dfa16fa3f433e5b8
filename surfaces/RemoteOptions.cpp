/*
 * Adds the remote's address, its QR code and a key button to the switch, port and state widgets of
 * SurfaceOptions. The constructor lays them out and passes clicks to the service, while
 * followMore() brings the address and picture in line with whether the service listens.
 */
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
    : SurfaceOptions(service,
                     {"GroupBoxRemote", "LabelRemoteState", "CheckBoxRemote", "SpinEditRemotePort",
                      QStringLiteral("Пульт в браузере"), QStringLiteral("Управление с телефона или планшета в этой же сети"),
                      QStringLiteral("Порт")},
                     parent),
      service_(service) {
    CheckBoxRemote = switchBox_;
    SpinEditRemotePort = portBox_;
    LabelRemoteState = state_;
    LabelRemoteAddress = named(new QLabel(this), "LabelRemoteAddress");
    LabelRemoteAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelRemoteAddress->setWordWrap(true);
    LabelRemoteAddress->setToolTip(QStringLiteral("Адрес пульта с ключом доступа: откройте его в браузере"));
    ImageRemoteQr = named(new QLabel(this), "ImageRemoteQr");
    ImageRemoteQr->setToolTip(QStringLiteral("Наведите камеру телефона"));
    ButtonRemoteKey = named(new QPushButton(QStringLiteral("Новый ключ"), this), "ButtonRemoteKey");
    ButtonRemoteKey->setToolTip(QStringLiteral("Сделать новый ключ: открытые страницы со старым ключом отключатся"));
    ButtonRemoteKey->setFocusPolicy(Qt::TabFocus);
    grid()->addWidget(LabelRemoteAddress, 1, 0, 1, 2);
    grid()->addWidget(ButtonRemoteKey, 2, 0);
    connect(ButtonRemoteKey, &QPushButton::clicked, &service_, &RemoteService::makeNewKey);
    finish();
    // Placed last, so that rowCount() covers the rows already in the grid and the picture spans
    // them beside the two text columns.
    grid()->addWidget(ImageRemoteQr, 0, 2, grid()->rowCount(), 1, Qt::AlignRight | Qt::AlignTop);
}

void RemoteOptions::followMore() {
    const bool on = service_.listening();
    const QString address = on ? service_.address() : QString();
    // The address holds host, port and key, so a change in one of them redraws the code, and
    // otherwise it isn't encoded again. When the service stops, the empty address clears both the
    // text and the picture.
    if (LabelRemoteAddress->text() != address) {
        LabelRemoteAddress->setText(address);
        ImageRemoteQr->setPixmap(on ? QPixmap::fromImage(qrImage(address, 3)) : QPixmap());
    }
    // Outside the comparison on purpose: if the service is off at first, both texts are empty and
    // the branch is skipped, yet the labels must still be hidden.
    ImageRemoteQr->setVisible(on);
    LabelRemoteAddress->setVisible(on);
}
