/*
 * Builds the options group for DMX input and keeps its widgets in step with DmxInService. A change
 * by the operator runs choose(), which gathers the switch, universe and mode into one settings
 * object and hands it to the service. In the other direction followMore() reads the service and
 * rewrites the widgets and the binding list. The service owns the state; the widgets hold only a
 * copy, so signals are blocked while that copy is refreshed.
 */
#include "surfaces/DmxInOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

#include "controls/QtText.h"
#include "surfaces/DmxInService.h"

DmxInOptions::DmxInOptions(DmxInService& service, QWidget* parent)
    : SurfaceOptions(service, {"GroupBoxDmxIn", "LabelDmxInState"}, parent), service_(service) {
    LabelDmxInState = state_;
    CheckBoxDmxIn = named(new QCheckBox(QStringLiteral("Принимать"), this), "CheckBoxDmxIn");
    CheckBoxDmxIn->setToolTip(QStringLiteral("Принимать DMX из olad: Art-Net, sACN, входной интерфейс, другой пульт"));
    CheckBoxDmxIn->setFocusPolicy(Qt::TabFocus);
    SpinEditDmxInUniverse = named(new QSpinBox(this), "SpinEditDmxInUniverse");
    SpinEditDmxInUniverse->setRange(1, orv::MaxDmxInUniverse);
    SpinEditDmxInUniverse->setPrefix(QStringLiteral("вселенная "));
    // With tracking off, typing 12 reports only the finished number. Otherwise universe 1 would be
    // configured, and written to the settings file, on the way to 12.
    SpinEditDmxInUniverse->setKeyboardTracking(false);
    SpinEditDmxInUniverse->setFocusPolicy(Qt::ClickFocus);
    ComboBoxDmxInMode = named(new QComboBox(this), "ComboBoxDmxInMode");
    // The item order must follow orv::DmxInModes, because choose() and followMore() turn an index
    // into a mode name and back by position alone.
    ComboBoxDmxInMode->addItems({QStringLiteral("Слияние HTP"), QStringLiteral("Слияние LTP"), QStringLiteral("Управление")});
    ComboBoxDmxInMode->setToolTip(
        QStringLiteral("HTP: на каждом канале больший уровень; LTP: последнее изменение; управление: каналы входа ведут элементы пульта"));
    ComboBoxDmxInMode->setFocusPolicy(Qt::TabFocus);
    ButtonDmxInLearn = named(new QPushButton(QStringLiteral("Обучение DMX"), this), "ButtonDmxInLearn");
    ButtonDmxInLearn->setCheckable(true);
    ButtonDmxInLearn->setFocusPolicy(Qt::TabFocus);
    ButtonDmxInLearn->setToolTip(QStringLiteral("Нажмите, затем щёлкните элемент пульта и двиньте канал входа"));
    ButtonDmxInRemove = named(new QPushButton(QStringLiteral("Удалить"), this), "ButtonDmxInRemove");
    ButtonDmxInRemove->setFocusPolicy(Qt::TabFocus);
    ButtonDmxInRemove->setToolTip(QStringLiteral("Удалить выбранную привязку"));
    ListDmxIn = named(new QListWidget(this), "ListDmxIn");
    ListDmxIn->setMaximumHeight(80);
    grid()->addWidget(CheckBoxDmxIn, 0, 0);
    grid()->addWidget(SpinEditDmxInUniverse, 0, 1);
    grid()->addWidget(ComboBoxDmxInMode, 1, 0);
    grid()->addWidget(ButtonDmxInLearn, 1, 1);
    grid()->addWidget(ListDmxIn, 2, 0, 1, 2);
    grid()->addWidget(ButtonDmxInRemove, 3, 1);
    connect(CheckBoxDmxIn, &QCheckBox::toggled, this, &DmxInOptions::choose);
    connect(SpinEditDmxInUniverse, &QSpinBox::valueChanged, this, &DmxInOptions::choose);
    // activated comes only from the operator's choice, whereas toggled and valueChanged also fire
    // when code sets the widget.
    connect(ComboBoxDmxInMode, &QComboBox::activated, this, &DmxInOptions::choose);
    connect(ButtonDmxInLearn, &QPushButton::toggled, &service_, &DmxInService::setLearning);
    connect(ButtonDmxInRemove, &QPushButton::clicked, this, [this] {
        // The row's user data holds the channel number, so the row text is never parsed. With no
        // current row the click does nothing.
        if (const QListWidgetItem* item = ListDmxIn->currentItem()) service_.removeBinding(item->data(Qt::UserRole).toInt());
    });
    finish();
}

void DmxInOptions::choose() {
    // Starting from a copy of the service's settings keeps every field that has no widget here.
    orv::DmxInputSettings s = service_.settings();
    s.enabled = CheckBoxDmxIn->isChecked();
    s.universe = SpinEditDmxInUniverse->value();
    // A combo box without a current item reports -1, which the clamp turns into 0, so the array is
    // never indexed out of range.
    s.mode = std::string(orv::DmxInModes[static_cast<std::size_t>(std::clamp(ComboBoxDmxInMode->currentIndex(), 0, 2))]);
    service_.configure(s);
}

void DmxInOptions::followMore() {
    const orv::DmxInputSettings& s = service_.settings();
    {
        // Unblocked, the first setter would run choose() while the other widgets still showed old
        // values, and those would be configured and saved over the new ones.
        const QSignalBlocker a(CheckBoxDmxIn), b(SpinEditDmxInUniverse), c(ComboBoxDmxInMode), d(ButtonDmxInLearn);
        CheckBoxDmxIn->setChecked(s.enabled);
        SpinEditDmxInUniverse->setValue(s.universe);
        const auto at = std::find(orv::DmxInModes.begin(), orv::DmxInModes.end(), s.mode);
        // An unknown mode name shows as the first item, HTP, which agrees with
        // DmxInService::apply(), where any merge mode other than "ltp" counts as HTP.
        ComboBoxDmxInMode->setCurrentIndex(at == orv::DmxInModes.end() ? 0 : static_cast<int>(at - orv::DmxInModes.begin()));
        ButtonDmxInLearn->setChecked(service_.learning());
    }
    const bool surface = s.mode == "surface";
    ButtonDmxInLearn->setEnabled(surface && s.enabled);
    if (service_.learning())
        LabelDmxInState->setText(service_.stateText() + QStringLiteral("\nОбучение: щёлкните элемент пульта, затем двиньте канал входа"));
    // Rebuilding the list deletes the old items and with them the current row, so a selection does
    // not survive a refresh.
    ListDmxIn->clear();
    for (const auto& [channel, binding] : service_.bindings()) {
        // The channel goes in first, then both strings in a single arg() call, so a control name
        // that contains "%3" is not taken for a placeholder. Passing the list as parent adds the
        // item and gives the list its ownership.
        auto* item = new QListWidgetItem(QStringLiteral("in:%1 → %2%3")
                                             .arg(channel)
                                             .arg(QString::fromStdString(binding.control),
                                                  binding.toggle ? QStringLiteral(" (переключение)") : QString()),
                                         ListDmxIn);
        item->setData(Qt::UserRole, channel);
    }
    ListDmxIn->setVisible(surface);
    ButtonDmxInRemove->setVisible(surface);
    ButtonDmxInLearn->setVisible(surface);
}
