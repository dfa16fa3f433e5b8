// TFormSetup: the installer's window. One step of the installation per timer
// tick, with its text and a progress bar, then "Готово" or "Выход".
#pragma once

#include <QWidget>
#include <functional>

#include "setup/InstallSteps.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormSetup : public QWidget {
    Q_OBJECT
public:
    explicit TFormSetup(setup::Paths paths, QWidget* parent = nullptr);

    QGroupBox* GroupBoxPicture = nullptr;
    QLabel* Image = nullptr;
    QGroupBox* GroupBoxPath = nullptr;
    QLabel* LabelNameProgramm = nullptr;
    QLabel* LabelPathSetup = nullptr;
    QLabel* LabelCopingFile = nullptr;
    QProgressBar* ProgressBarAll = nullptr;
    QPushButton* ButtonSetup = nullptr;
    QPushButton* SpeedButtonGotcha = nullptr;
    QPushButton* SpeedButtonCancel = nullptr;
    QTimer* Timer = nullptr;

    // Where a refused registration is reported (a message box unless replaced).
    std::function<void(const QString&)> reportError;

    const setup::Installer& installer() const { return installer_; }

    void ButtonSetupClick();
    void TimerTimer();
    void SpeedButtonCancelClick();

private:
    setup::Installer installer_;
};
