/*
 * Builds the MIDI group's widgets and keeps them in step with the service. The buttons only call
 * the service; followMore reads its state back and rebuilds the list from the map. Each row
 * carries its source key as data, which the remove button parses to tell the service what to
 * unbind.
 */
#include "surfaces/MidiOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "controls/QtText.h"
#include "surfaces/MidiService.h"

MidiOptions::MidiOptions(MidiService& service, QWidget* parent)
    : SurfaceOptions(service, {"GroupBoxMidi", "LabelMidiState"}, parent), service_(service) {
    LabelMidiState = state_;
    ButtonMidiLearn = named(new QPushButton(QStringLiteral("Обучение MIDI"), this), "ButtonMidiLearn");
    ButtonMidiLearn->setCheckable(true);
    // Focus comes by Tab only, so a click leaves the keyboard where it was.
    ButtonMidiLearn->setFocusPolicy(Qt::TabFocus);
    ButtonMidiLearn->setToolTip(QStringLiteral("Нажмите, затем щёлкните элемент пульта и двиньте регулятор или нажмите кнопку MIDI"));
    ListMidiMap = named(new QListWidget(this), "ListMidiMap");
    ListMidiMap->setMaximumHeight(80);
    ButtonMidiRemove = named(new QPushButton(QStringLiteral("Удалить"), this), "ButtonMidiRemove");
    ButtonMidiRemove->setFocusPolicy(Qt::TabFocus);
    ButtonMidiRemove->setToolTip(QStringLiteral("Удалить выбранную привязку"));
    grid()->addWidget(ButtonMidiLearn, 0, 0);
    grid()->addWidget(ButtonMidiRemove, 0, 1);
    grid()->addWidget(ListMidiMap, 1, 0, 1, 2);
    connect(ButtonMidiLearn, &QPushButton::toggled, &service_, &MidiService::setLearning);
    connect(ButtonMidiRemove, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = ListMidiMap->currentItem();
        if (!item) return;
        // The key comes from the row's data, since the visible text also holds the control's name
        // and the mode.
        if (const auto source = orv::parseSourceKey(item->data(Qt::UserRole).toString().toStdString()))
            service_.remove(*source);
    });
    finish();
}

void MidiOptions::followMore() {
    if (service_.learning())
        LabelMidiState->setText(service_.stateText() +
                                QStringLiteral("\nОбучение: щёлкните элемент пульта, затем двиньте регулятор MIDI"));
    ButtonMidiLearn->setEnabled(service_.available());
    // This emits toggled when the state changes, but setLearning returns at once if the service
    // already agrees, so no loop starts.
    ButtonMidiLearn->setChecked(service_.learning());
    // Clearing deletes the rows and the selection with them, so a row has to be chosen again after
    // a refresh.
    ListMidiMap->clear();
    for (const auto& [source, binding] : service_.map().bindings()) {
        // Constructed with the list as parent, the item adds itself and belongs to the list.
        auto* item = new QListWidgetItem(QString::fromStdString(orv::sourceKey(source) + " → " + binding.control +
                                                                (binding.toggle ? " (переключение)" : "")),
                                         ListMidiMap);
        item->setData(Qt::UserRole, QString::fromStdString(orv::sourceKey(source)));
    }
}
