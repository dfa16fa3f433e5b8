/*
 * Lets the operator choose a block of channel names and copy it elsewhere. The constructor builds
 * the fields and connects them so that the last channel never stays below the first and, while the
 * link box is checked, the destination is pushed past the block. A click on the button gathers the
 * fields into one request for orv::nameBlockCopy(), then either reports a refusal or writes the
 * returned destination and digit back into the fields.
 */
#include "console/NameCopyGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "controls/Dialogs.h"
#include "show/NameBlockCopy.h"

namespace {

QSpinBox* spin(QWidget* parent, const char* name, int min, int max, int value, const QString& hint = {}) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range comes before the value: setValue() clamps to the range in force, which is 0 to 99
    // in a new spin box.
    s->setRange(min, max);
    s->setValue(value);
    s->setToolTip(hint);
    return s;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    // Each box made here starts checked, so the link between last channel and destination is on
    // from the beginning.
    c->setChecked(true);
    return c;
}

}  // namespace

NameCopyGroup::NameCopyGroup(orv::ShowImage& image, orv::ColorEditData& colours, Dialogs& dialogs, Hooks hooks,
                             QWidget* parent)
    : QGroupBox(QStringLiteral("Имен "), parent), image_(image), colours_(colours), dialogs_(dialogs), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("GroupBoxNameCopy"));
    SpinEditNameFirst = spin(this, "SpinEditNameFirst", 1, 254, 1, QStringLiteral("Номер канала от которого начинается копирование "));
    SpinEditNameLast = spin(this, "SpinEditNameLast", 1, 255, 10, QStringLiteral("Номер канала до которого продолжается копирование "));
    // Starts at 11, right after the initial block 1 to 10, so the linked rule already holds before
    // any signal is connected.
    SpinEditNameFrom = spin(this, "SpinEditNameFrom", 1, 254, 11,
                            QStringLiteral("Номер канала в который начинается копирование отмеченного блока"));
    SpinEditRepeatName = spin(this, "SpinEditRepeatName", 1, 8, 1);
    SpinEditFifsrtDigit = spin(this, "SpinEditFifsrtDigit", 1, 8, 2);
    CheckBoxNamePlus = check(this, "CheckBoxNamePlus", QStringLiteral("+ Namber Name"));
    CheckBoxbEGcH = check(this, "CheckBoxbEGcH", QStringLiteral("Отмечать первый канал"));
    CheckBoxTogmame = check(this, "CheckBoxTogmame", QStringLiteral("Связать"));
    SpeedButtonNameBlocCopy = new QToolButton(this);
    SpeedButtonNameBlocCopy->setObjectName(QStringLiteral("SpeedButtonNameBlocCopy"));
    SpeedButtonNameBlocCopy->setText(QStringLiteral("Копировать"));
    SpeedButtonNameBlocCopy->setToolTip(QStringLiteral("Выполнить копирование"));

    auto* grid = new QGridLayout(this);
    const auto label = [this](const QString& t) { return new QLabel(t, this); };
    grid->addWidget(label(QStringLiteral(" От канала ")), 0, 0);
    grid->addWidget(SpinEditNameFirst, 0, 1);
    grid->addWidget(label(QStringLiteral("До канала ")), 1, 0);
    grid->addWidget(SpinEditNameLast, 1, 1);
    grid->addWidget(label(QStringLiteral("включительно")), 1, 2);
    grid->addWidget(label(QStringLiteral("с канала ")), 2, 0);
    grid->addWidget(SpinEditNameFrom, 2, 1);
    grid->addWidget(label(QStringLiteral("Колво приборов")), 3, 0);
    grid->addWidget(SpinEditRepeatName, 3, 1);
    grid->addWidget(label(QStringLiteral("Первая цифра")), 4, 0);
    grid->addWidget(SpinEditFifsrtDigit, 4, 1);
    grid->addWidget(label(QStringLiteral("Начиная ")), 4, 2);
    grid->addWidget(CheckBoxNamePlus, 5, 0, 1, 3);
    grid->addWidget(CheckBoxbEGcH, 6, 0, 1, 3);
    grid->addWidget(CheckBoxTogmame, 7, 0, 1, 2);
    grid->addWidget(SpeedButtonNameBlocCopy, 7, 2);

    connect(SpinEditNameFirst, &QSpinBox::valueChanged, this, [this] {
        // Raising the first channel to 20 with the last at 10 moves the last to 20. That change
        // runs the handler below, which moves a linked destination from 11 to 21.
        if (SpinEditNameFirst->value() >= SpinEditNameLast->value()) SpinEditNameLast->setValue(SpinEditNameFirst->value());
    });
    connect(SpinEditNameLast, &QSpinBox::valueChanged, this, [this] {
        // A last channel set below the first is pulled back to it: with the first at 5, entering 3
        // gives 5.
        if (SpinEditNameFirst->value() >= SpinEditNameLast->value()) SpinEditNameLast->setValue(SpinEditNameFirst->value());
        keepDestinationAfterLast();
    });
    connect(SpinEditNameFrom, &QSpinBox::valueChanged, this, &NameCopyGroup::keepDestinationAfterLast);
    connect(SpeedButtonNameBlocCopy, &QToolButton::clicked, this, &NameCopyGroup::ButtonNameBlocCopyClick);
}

// Only pushes the destination upwards: with the last channel at 10, a 7 becomes 11 but a 40 stays.
// setValue() signals valueChanged, which calls this again; the second call sets the same value,
// gives no signal, and the chain ends. The field's range caps the result at 254.
void NameCopyGroup::keepDestinationAfterLast() {
    if (CheckBoxTogmame->isChecked() && SpinEditNameFrom->value() <= SpinEditNameLast->value() + 1)
        SpinEditNameFrom->setValue(SpinEditNameLast->value() + 1);
}

void NameCopyGroup::ButtonNameBlocCopyClick() {
    // Must come before the copy, while the names and colours are still as they were.
    hooks_.takeUndo();
    orv::NameCopyRequest request;
    request.first = SpinEditNameFirst->value();
    request.last = SpinEditNameLast->value();
    request.dest = SpinEditNameFrom->value();
    request.repeat = SpinEditRepeatName->value();
    request.digit = SpinEditFifsrtDigit->value();
    request.numberNames = CheckBoxNamePlus->isChecked();
    request.markFirst = CheckBoxbEGcH->isChecked();
    const orv::NameCopyResult result = orv::nameBlockCopy(image_, colours_, request);
    if (result.refused) {
        dialogs_.error(window(), QStringLiteral(" Копирование не выполнено: Максимальное число имен > 256 ! "));
        // The fields keep their values, so the operator can correct the request and try again.
        return;
    }
    // The next click carries on from the returned values. Setting the destination also runs
    // keepDestinationAfterLast(), which may raise it when linked.
    SpinEditNameFrom->setValue(result.dest);
    SpinEditFifsrtDigit->setValue(result.digit);
    hooks_.showNames();
}
