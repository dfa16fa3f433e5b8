#include "console/OptionsPage.h"

#include <QGridLayout>
#include <QLabel>

#include "console/ColorGroup.h"
#include "console/Base.h"
#include "console/UsbStatusPanel.h"
#include "view3d/FixturePlacement.h"

OptionsPage::OptionsPage(TBaseForm& form, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetOptions"));
    usb = new UsbStatusPanel(this);
    colour = new ColorGroup(form, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(usb, 0, 0);
    layout->addWidget(colour, 0, 1);
    LabelKeySp = new QLabel(QStringLiteral("Клавиатура ?"), this);
    LabelKeySp->setObjectName(QStringLiteral("LabelKeySp"));
    layout->addWidget(LabelKeySp, 1, 0);
    LabelTickPriority = new QLabel(this);
    LabelTickPriority->setObjectName(QStringLiteral("LabelTickPriority"));
    LabelTickPriority->setToolTip(QStringLiteral("Приоритет потока, который 20 раз в секунду посылает кадр DMX"));
    layout->addWidget(LabelTickPriority, 1, 1);
    placement = new FixturePlacementGroup(form.fixtures(), [&form] { form.show3D(); }, this);
    layout->addWidget(placement, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
}
