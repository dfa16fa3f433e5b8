#include "surfaces/MidiOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "controls/QtText.h"
#include "surfaces/MidiService.h"

MidiOptions::MidiOptions(MidiService& service, QWidget* parent) : QGroupBox(QStringLiteral("MIDI"), parent), service_(service) {
    setObjectName(QStringLiteral("GroupBoxMidi"));
    LabelMidiState = named(new QLabel(this), "LabelMidiState");
    LabelMidiState->setWordWrap(true);
    ButtonMidiLearn = named(new QPushButton(QStringLiteral("Обучение MIDI"), this), "ButtonMidiLearn");
    ButtonMidiLearn->setCheckable(true);
    ButtonMidiLearn->setFocusPolicy(Qt::TabFocus);
    ButtonMidiLearn->setToolTip(QStringLiteral("Нажмите, затем щёлкните элемент пульта и двиньте регулятор или нажмите кнопку MIDI"));
    ListMidiMap = named(new QListWidget(this), "ListMidiMap");
    ListMidiMap->setMaximumHeight(80);
    ButtonMidiRemove = named(new QPushButton(QStringLiteral("Удалить"), this), "ButtonMidiRemove");
    ButtonMidiRemove->setFocusPolicy(Qt::TabFocus);
    ButtonMidiRemove->setToolTip(QStringLiteral("Удалить выбранную привязку"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelMidiState, 0, 0, 1, 2);
    grid->addWidget(ButtonMidiLearn, 1, 0);
    grid->addWidget(ButtonMidiRemove, 1, 1);
    grid->addWidget(ListMidiMap, 2, 0, 1, 2);
    connect(ButtonMidiLearn, &QPushButton::toggled, &service_, &MidiService::setLearning);
    connect(ButtonMidiRemove, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = ListMidiMap->currentItem();
        if (!item) return;
        if (const auto source = orv::parseSourceKey(item->data(Qt::UserRole).toString().toStdString()))
            service_.remove(*source);
    });
    connect(&service_, &MidiService::changed, this, &MidiOptions::follow);
    follow();
}

void MidiOptions::follow() {
    QString state = service_.stateText();
    if (service_.learning())
        state += QStringLiteral("\nОбучение: щёлкните элемент пульта, затем двиньте регулятор MIDI");
    LabelMidiState->setText(state);
    ButtonMidiLearn->setEnabled(service_.available());
    ButtonMidiLearn->setChecked(service_.learning());
    ListMidiMap->clear();
    for (const auto& [source, binding] : service_.map().bindings()) {
        auto* item = new QListWidgetItem(QString::fromStdString(orv::sourceKey(source) + " → " + binding.control +
                                                                (binding.toggle ? " (переключение)" : "")),
                                         ListMidiMap);
        item->setData(Qt::UserRole, QString::fromStdString(orv::sourceKey(source)));
    }
}
