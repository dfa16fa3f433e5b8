// The group "MIDI" on the options page: the ports' state, "Обучение MIDI",
// the map with a button that removes a binding.
#pragma once

#include "surfaces/SurfaceOptions.h"

class QLabel;
class QListWidget;
class QPushButton;
class MidiService;

class MidiOptions : public SurfaceOptions {
    Q_OBJECT
public:
    MidiOptions(MidiService& service, QWidget* parent = nullptr);

    QLabel* LabelMidiState = nullptr;
    QPushButton* ButtonMidiLearn = nullptr;
    QListWidget* ListMidiMap = nullptr;
    QPushButton* ButtonMidiRemove = nullptr;

private:
    void followMore() override;
    MidiService& service_;
};
