// TBaseForm: the console's main window. It owns the show image, the output
// engine and the interface link for the whole run, composes the panels and
// keeps the operations that cut across them (start-up, close, status line).
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "output/DmxDriver.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"
#include "show/ShowImage.h"

class QLabel;
class QSocketNotifier;
class QTimer;
class UsbStatusPanel;

class TBaseForm : public QMainWindow {
    Q_OBJECT
public:
    // driver: the interface driver; nullptr picks the one the environment names.
    explicit TBaseForm(std::unique_ptr<orv::DmxDriver> driver = nullptr, QWidget* parent = nullptr);
    ~TBaseForm() override;

    orv::ShowImage& image() { return image_; }
    orv::OutputEngine& engine() { return *engine_; }
    orv::UsbLink& usb() { return *usb_; }
    QString captionPrefix() const { return captionPrefix_; }

    // A short message in status-bar panel 0, cleared after two seconds.
    void OutStatus(const QString& text);

    void TimerPollingTimer();
    void TimerShouClockTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void showInterfaceStatus();
    void updateCaption();
    void applyBlackoutBlink();

    orv::ShowImage image_;
    std::unique_ptr<orv::DmxDriver> driver_;
    std::unique_ptr<orv::UsbLink> usb_;
    std::unique_ptr<orv::OutputEngine> engine_;

    UsbStatusPanel* usbPanel_ = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QWidget* blackoutButton_ = nullptr;  // SpeedButtonBlackOut, once the fader page has it
    QTimer* TimerPolling = nullptr;
    QTimer* TimerShouClock = nullptr;
    QTimer* TimerStatus = nullptr;
    QSocketNotifier* tickNews_ = nullptr;

    QString captionPrefix_;
    QString fileCaption_;
    bool closed_ = false;
};
