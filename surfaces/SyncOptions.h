// The group "Синхронизация" on the options page: where the beat comes from
// (the own tempo, Ableton Link, a MIDI clock, taps, the sound), how many
// beats a scene lasts, the MIDI clock out, a tap button, the state with the
// BPM, and a lamp that lights on each beat of the followed music.
#pragma once

#include "surfaces/SurfaceOptions.h"
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SyncService;

class SyncOptions : public SurfaceOptions {
    Q_OBJECT
public:
    SyncOptions(SyncService& service, QWidget* parent = nullptr);

    QComboBox* ComboBoxSyncSource = nullptr;
    QComboBox* ComboBoxSyncBeats = nullptr;
    QCheckBox* CheckBoxMidiClockOut = nullptr;
    QPushButton* ButtonTap = nullptr;
    QLabel* LabelSyncState = nullptr;
    QLabel* LabelSyncBeat = nullptr;

private:
    void followMore() override;
    void choose();
    void blink();
    SyncService& service_;
    QTimer lamp_;
};
