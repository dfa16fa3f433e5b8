// What the console tells the operator of its outputs: the status line with
// its two-second messages, the interface's state and the caption prefix it
// gives, the OLA output's switch and state, the free disk space and the
// output tick's priority. Polls the interface while nothing is sent.
#pragma once

#include "controls/Observed.h"

#include <QObject>
#include <QString>

#include "output/RealtimeBroker.h"

class OptionsPage;
class QLabel;
class QTimer;
namespace orv {
class OlaOutput;
class OutputEngine;
class UsbLink;
}  // namespace orv

class InterfaceWatch : public QObject {
    Q_OBJECT
public:
    // demoMode: the console's switch the "DEMO" box shows and sets.
    InterfaceWatch(orv::UsbLink& usb, orv::OlaOutput& ola, orv::OutputEngine& engine, orv::Flag& demoMode, OptionsPage& options,
                   QLabel* statusPanel, QObject* parent = nullptr);

    // Opens the interface, shows what was found and starts polling.
    void open();
    // Stops polling and closes the interface (the tick stopped first).
    void close();
    // A short message in status-bar panel 0, cleared after two seconds.
    void OutStatus(const QString& text);
    void showOlaStatus();
    // Every second: the interface's state in the status line (once a
    // message has stood its time) and in the caption prefix.
    void showInterfaceStatus();
    // The interface's state alone: a few words in the status panel, the
    // whole text in its tooltip and on "Опции".
    void showInterfaceState();
    void TimerPollingTimer();
    void showDiskSpace();
    // Starts the output tick and asks for real-time priority: the kernel
    // first, then the desktop's broker (ORVANTIS_REALTIME=broker skips the
    // first, =none both).
    void startTick();

    QString captionPrefix() const { return captionPrefix_; }
    TickPriority tickPriority() const { return tickPriority_; }

private:
    orv::UsbLink& usb_;
    orv::OlaOutput& ola_;
    orv::OutputEngine& engine_;
    OptionsPage& options_;
    QLabel* statusPanel_;
    QTimer* TimerPolling = nullptr;
    QTimer* TimerStatus = nullptr;
    QString captionPrefix_;
    TickPriority tickPriority_ = TickPriority::Normal;
};
