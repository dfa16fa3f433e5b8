#include "console/OptionsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "console/UsbStatusPanel.h"

OptionsPage::OptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetOptions"));
    usb = new UsbStatusPanel(this);

    GroupBoxColor = new QGroupBox(QStringLiteral("Цвет формы"), this);
    GroupBoxColor->setObjectName(QStringLiteral("GroupBoxColor"));
    CheckBoxColorAvto = new QCheckBox(QStringLiteral("Менять цвет автоматически"), GroupBoxColor);
    CheckBoxColorAvto->setObjectName(QStringLiteral("CheckBoxColorAvto"));
    auto* colour = new QVBoxLayout(GroupBoxColor);
    colour->addWidget(CheckBoxColorAvto);
    colour->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(usb, 0, 0);
    layout->addWidget(GroupBoxColor, 0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}
