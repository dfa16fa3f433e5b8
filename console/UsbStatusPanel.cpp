/*
 * Builds the USB status group as one column of labels with the DEMO check box beneath them. The
 * labels start without text, and code that holds the panel fills them through its public pointers.
 * Qt parentage owns the widgets, so those pointers must not outlive the panel.
 */
#include "console/UsbStatusPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
}  // namespace

UsbStatusPanel::UsbStatusPanel(QWidget* parent) : QGroupBox(QStringLiteral("Состояние шины USB "), parent) {
    setObjectName(QStringLiteral("GroupBoxUSB"));
    LabelKolvoUSB = makeLabel(this, "LabelKolvoUSB");
    LabelTipFtdi = makeLabel(this, "LabelTipFtdi");
    LabelUSBnomber = makeLabel(this, "LabelUSBnomber");
    LabelInterfaceState = makeLabel(this, "LabelInterfaceState");
    // Without wrapping, a long state text would raise the label's minimum width and push the whole
    // panel wider.
    LabelInterfaceState->setWordWrap(true);
    LabelDiskFree = makeLabel(this, "LabelDiskFree");
    LabelDiskSize = makeLabel(this, "LabelDiskSize");
    CheckBoxNoUSBconnect = new QCheckBox(QStringLiteral("Работа в DEMO режиме"), this);
    CheckBoxNoUSBconnect->setObjectName(QStringLiteral("CheckBoxNoUSBconnect"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelKolvoUSB);
    layout->addWidget(LabelTipFtdi);
    layout->addWidget(LabelUSBnomber);
    layout->addWidget(LabelInterfaceState);
    layout->addWidget(LabelDiskFree);
    layout->addWidget(LabelDiskSize);
    layout->addWidget(CheckBoxNoUSBconnect);
    // The stretch takes up spare height, keeping the rows together at the top.
    layout->addStretch();
}
