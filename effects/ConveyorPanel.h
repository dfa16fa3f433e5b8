// The group "Конвейр потоков Шоу ": twenty show entries on buttons, the four
// mode buttons and the keyboard switch.
#pragma once

#include <QGroupBox>
#include <array>
#include <string>

#include "show/SettingsFile.h"

class QCheckBox;
class QLabel;
class QToolButton;

class ConveyorPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ConveyorPanel(QWidget* parent = nullptr);

    // Shows each entry on its button: key letter and short name in bold navy,
    // or "пусто" (after clearing "(пусто)") in red.
    void showEntries(const std::array<std::string, orv::ConveyorEntries>& entries, bool cleared = false);
    void showEntry(int n, const std::string& path, bool cleared = false);

signals:
    void entryClicked(int n);        // the button has already flipped its state
    void entryRightPressed(int n);   // assign a show file

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitCaption(QToolButton* button);

public:

    std::array<QToolButton*, orv::ConveyorEntries> entryButtons{};  // SpeedButton1..SpeedButton20
    QToolButton* SpeedButtonKonvHand = nullptr;
    QToolButton* SpeedButtonKonvSpis = nullptr;
    QToolButton* SpeedButtonKonvSpisBegin = nullptr;
    QToolButton* SpeedButtonKonvOff = nullptr;
    QToolButton* SpeedButtonKonvNew = nullptr;
    QLabel* LabelKonveyr = nullptr;
    QLabel* LabelKovCheck = nullptr;
    QCheckBox* CheckBoxKeyKonveyr = nullptr;
};
