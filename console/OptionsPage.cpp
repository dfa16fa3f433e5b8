#include "console/OptionsPage.h"

#include <QGridLayout>

#include "console/ColorGroup.h"
#include "console/UsbStatusPanel.h"

OptionsPage::OptionsPage(TBaseForm& form, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetOptions"));
    usb = new UsbStatusPanel(this);
    colour = new ColorGroup(form, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(usb, 0, 0);
    layout->addWidget(colour, 0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
}
