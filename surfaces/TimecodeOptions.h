// The tab "Таймкод" on the options page: the source, its rate, the offset
// and the freewheel; the code received, live, with the source's state; the
// show's cues with "Добавить" (the code's time now, the current scene) and
// "Удалить".
#pragma once

#include "surfaces/SurfaceOptions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TimecodeService;

class TimecodeOptions : public SurfaceOptions {
    Q_OBJECT
public:
    TimecodeOptions(TimecodeService& service, QWidget* parent = nullptr);

    QComboBox* ComboTimecodeSource = nullptr;
    QComboBox* ComboTimecodeRate = nullptr;
    QLineEdit* EditTimecodeOffset = nullptr;
    QSpinBox* SpinTimecodeFreewheel = nullptr;
    class QCheckBox* CheckBoxMtcOut = nullptr;  // MTC out while the console plays
    QLabel* LabelTimecodeState = nullptr;
    QListWidget* ListCues = nullptr;
    QPushButton* ButtonCueAdd = nullptr;
    QPushButton* ButtonCueRemove = nullptr;

private:
    void followMore() override;
    void choose();
    TimecodeService& service_;
};
