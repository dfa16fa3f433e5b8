// The group "Синхронизация" on the options page: where the beat comes from
// (the own tempo, Ableton Link, a MIDI clock, taps, the sound), how many
// beats a scene lasts, the MIDI clock out, a tap button, the state with the
// BPM, a lamp that lights on each beat of the followed music, which presses
// wait for the beat, and the interface's lead.
#pragma once

#include "surfaces/SurfaceOptions.h"
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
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
    // Which presses wait for the grid, and how much earlier the planned
    // frames leave the interface.
    QComboBox* ComboBoxQuantizeAction = nullptr;
    QComboBox* ComboBoxQuantize = nullptr;
    QCheckBox* CheckBoxQuantizeRelease = nullptr;
    QSpinBox* SpinEditLeadMs = nullptr;     // the USB interface's lead
    QSpinBox* SpinEditOlaLeadMs = nullptr;  // OLA's
    QCheckBox* CheckBoxBeatFlash = nullptr;  // "Вспышка на долю"
    QSpinBox* SpinEditBeatFlash = nullptr;   // its DMX channel

private:
    void followMore() override;
    void choose();
    void blink();
    void showQuantize();
    std::size_t chosenAction() const;
    void chooseQuantize();
    void chooseFlash();
    SyncService& service_;
    QTimer lamp_;
};
