/*
 * Keeps the operator's labels in step with the outputs, driven by two single-shot timers and by
 * calls from outside. open() starts the polling timer, and each timeout starts it again until
 * close() stops it. The other timer holds a short message in the status panel; while it runs, the
 * interface's state still reaches the tooltip and the options label but leaves the panel alone.
 * The OLA controls act on the output at once and then rewrite its label.
 */
#include "console/InterfaceWatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "console/OptionsPage.h"
#include "console/UsbStatusPanel.h"
#include "controls/QtText.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"
#include "controls/ControlState.h"
#include "show/WorkingFolder.h"

namespace {
constexpr int StatusMessageMs = 2000;
}

InterfaceWatch::InterfaceWatch(orv::UsbLink& usb, orv::OlaOutput& ola, orv::OutputEngine& engine, orv::Flag& demoMode,
                               OptionsPage& options, QLabel* statusPanel, QObject* parent)
    : QObject(parent),
      usb_(usb),
      ola_(ola),
      engine_(engine),
      options_(options),
      statusPanel_(statusPanel),
      captionPrefix_(toQString(orv::InitialCaptionPrefix)) {
    TimerPolling = new QTimer(this);
    TimerPolling->setObjectName(QStringLiteral("TimerPolling"));
    TimerPolling->setSingleShot(true);
    connect(TimerPolling, &QTimer::timeout, this, &InterfaceWatch::TimerPollingTimer);

    TimerStatus = new QTimer(this);
    TimerStatus->setObjectName(QStringLiteral("TimerStatus"));
    TimerStatus->setSingleShot(true);
    TimerStatus->setInterval(StatusMessageMs);
    connect(TimerStatus, &QTimer::timeout, statusPanel_, &QLabel::clear);

    // Both signals come on a change alone: a value the controls already hold at this point is not
    // passed to ola_.
    connect(options.CheckBoxOla, &QCheckBox::toggled, this, [this](bool on) {
        ola_.setEnabled(on);
        showOlaStatus();
    });
    connect(options.SpinEditOlaUniverse, &QSpinBox::valueChanged, this, [this](int universe) {
        ola_.setUniverse(universe);
        showOlaStatus();
    });
    bindButton(options.usb->CheckBoxNoUSBconnect, demoMode);
}

void InterfaceWatch::open() {
    usb_.InitUsbDevise();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
    // Read after InitUsbDevise, so the texts tell what it has just found.
    options_.usb->LabelKolvoUSB->setText(toQString(usb_.countText()));
    options_.usb->LabelTipFtdi->setText(toQString(usb_.descriptionText()));
    options_.usb->LabelUSBnomber->setText(toQString(usb_.serialText()));
}

void InterfaceWatch::close() {
    // Stopped first, so no timeout polls a closed interface.
    TimerPolling->stop();
    usb_.CloseUsbDevise();
}

void InterfaceWatch::OutStatus(const QString& text) {
    statusPanel_->setText(text);
    // Starting a running timer begins its time anew: a message one second after another clears at
    // three seconds, not two.
    TimerStatus->start();
}

// "OLA: вселенная 1 — нет связи" / "… — передача".
void InterfaceWatch::showOlaStatus() {
    // Stays empty while OLA is off, which blanks the label; any state but Sending reads as no
    // link.
    QString text;
    if (ola_.enabled())
        text = QStringLiteral("OLA: вселенная %1 — %2")
                   .arg(ola_.universe())
                   .arg(ola_.state() == orv::OlaState::Sending ? QStringLiteral("передача") : QStringLiteral("нет связи"));
    setTextIfChanged(options_.LabelOlaStatus, text);
}

void InterfaceWatch::showInterfaceStatus() {
    showOlaStatus();
    const bool demo = options_.usb->CheckBoxNoUSBconnect->isChecked();
    captionPrefix_ = toQString(usb_.statusDisplay(demo).captionPrefix);
    showInterfaceState();
}

// The driver's own texts are longer than the panel: it gets a few words, the
// whole story goes in its tooltip and on "Опции".
void InterfaceWatch::showInterfaceState() {
    const bool demo = options_.usb->CheckBoxNoUSBconnect->isChecked();
    const QString report = toQString(usb_.accessReport());
    setTextIfChanged(options_.usb->LabelInterfaceState, report);
    if (statusPanel_->toolTip() != report) statusPanel_->setToolTip(report);
    // A message of OutStatus stands its two seconds before the interface status returns.
    if (TimerStatus->isActive()) return;
    // Demo mode goes before the real access state, so the panel shows its text even with an
    // interface present.
    const QString shown = demo ? toQString(usb_.statusDisplay(true).statusBarText)
                               : toQString(orv::interfaceAccessShortText(usb_.access()));
    setTextIfChanged(statusPanel_, shown);
}

void InterfaceWatch::TimerPollingTimer() {
    // A positive wait only puts the poll off: with 400 left the timer sleeps 400 ms and asks
    // again. Both paths must restart the single-shot timer, or polling ends.
    const auto wait = usb_.pollWait(orv::UsbLink::Clock::now());
    if (wait.count() > 0) {  // a packet went out within the last second
        TimerPolling->start(static_cast<int>(wait.count()));
        return;
    }
    usb_.TimerPollingTimer();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
}

void InterfaceWatch::showDiskSpace() {
    std::error_code ec;
    // With an error code the call does not throw; on failure the labels keep their last texts.
    const auto space = std::filesystem::space(orv::workingFolder(), ec);
    if (ec) return;
    // Decimal megabytes, rounded down: 1,999,999 bytes show as 1.
    options_.usb->LabelDiskFree->setText(QStringLiteral("Свободно на диске") + QString::number(space.available / 1000000) +
                                         QStringLiteral(" Mb"));
    options_.usb->LabelDiskSize->setText(QStringLiteral("Размер диска  ") + QString::number(space.capacity / 1000000) +
                                         QStringLiteral(" Mb"));
}

void InterfaceWatch::startTick() {
    tickPriority_ = startTickWithPriority(engine_);
    options_.LabelTickPriority->setText(QStringLiteral("Вывод DMX: ") + toQString(tickPriorityText(tickPriority_)));
}
