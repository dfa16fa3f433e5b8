#include "console/Base.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QLabel>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "console/UsbStatusPanel.h"
#include "show/ShowReset.h"

namespace {

constexpr int StatusMessageMs = 2000;

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The show reset's steps outside the image, as far as the window has them yet.
class WindowResetHooks final : public orv::ShowResetHooks {
public:
    explicit WindowResetHooks(std::function<void()> untitled, orv::OutputEngine& engine)
        : untitled_(std::move(untitled)), engine_(engine) {}
    void clearOutputFrame() override { engine_.clearFrame(); }
    void showUntitledCaption() override { untitled_(); }
    void stopPlaying() override { engine_.controls().playing.store(false, std::memory_order_relaxed); }

private:
    std::function<void()> untitled_;
    orv::OutputEngine& engine_;
};

}  // namespace

TBaseForm::TBaseForm(std::unique_ptr<orv::DmxDriver> driver, QWidget* parent)
    : QMainWindow(parent), driver_(driver ? std::move(driver) : orv::makeDmxDriver()) {
    setObjectName(QStringLiteral("BaseForm"));
    setWindowTitle(QStringLiteral("ORVANTIS"));
    resize(898, 651);

    usb_ = std::make_unique<orv::UsbLink>(*driver_);
    engine_ = std::make_unique<orv::OutputEngine>(image_, *usb_);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    usbPanel_ = new UsbStatusPanel(central);
    layout->addWidget(usbPanel_);
    layout->addStretch();
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusPanel0_ = new QLabel(QStringLiteral("empty"), this);
    statusPanel0_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel0_->setFixedWidth(200);
    statusBar()->addWidget(statusPanel0_);

    TimerPolling = new QTimer(this);
    TimerPolling->setObjectName(QStringLiteral("TimerPolling"));
    TimerPolling->setSingleShot(true);
    connect(TimerPolling, &QTimer::timeout, this, &TBaseForm::TimerPollingTimer);

    TimerShouClock = new QTimer(this);
    TimerShouClock->setObjectName(QStringLiteral("TimerShouClock"));
    TimerShouClock->setInterval(1000);
    connect(TimerShouClock, &QTimer::timeout, this, &TBaseForm::TimerShouClockTimer);

    TimerStatus = new QTimer(this);
    TimerStatus->setObjectName(QStringLiteral("TimerStatus"));
    TimerStatus->setSingleShot(true);
    TimerStatus->setInterval(StatusMessageMs);
    connect(TimerStatus, &QTimer::timeout, this, [this] { statusPanel0_->clear(); });

    connect(usbPanel_->CheckBoxNoUSBconnect, &QCheckBox::toggled, this, [this](bool on) {
        engine_->controls().demoMode.store(on, std::memory_order_relaxed);
    });

    tickNews_ = new QSocketNotifier(engine_->notifier().fd(), QSocketNotifier::Read, this);
    connect(tickNews_, &QSocketNotifier::activated, this, [this] {
        if (engine_->notifier().drain()) applyBlackoutBlink();
    });

    FormCreate();
}

TBaseForm::~TBaseForm() { FormClose(); }

void TBaseForm::FormCreate() {
    captionPrefix_ = fromUtf8(orv::InitialCaptionPrefix);

    usb_->InitUsbDevise();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
    usbPanel_->LabelKolvoUSB->setText(fromUtf8(usb_->countText()));
    usbPanel_->LabelTipFtdi->setText(fromUtf8(usb_->descriptionText()));
    usbPanel_->LabelUSBnomber->setText(fromUtf8(usb_->serialText()));
    statusPanel0_->setText(fromUtf8(usb_->unit().interfaceStatusText()));

    engine_->patch().reset();
    image_.set(orv::param::Avtomat1Temp, 50);
    image_.set(orv::param::Avtomat2Temp, 50);

    WindowResetHooks hooks(
        [this] {
            fileCaption_ = QStringLiteral(" Нет имени файла ");
            updateCaption();
        },
        *engine_);
    orv::ClearAll(image_, hooks);

    engine_->startTick();
    TimerShouClock->start();
}

// Close order: the tick stops before the device is closed, so no write can
// reach a closed handle.
void TBaseForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    engine_->stopTick();
    TimerPolling->stop();
    usb_->CloseUsbDevise();
}

void TBaseForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TBaseForm::TimerPollingTimer() {
    const auto wait = usb_->pollWait(orv::UsbLink::Clock::now());
    if (wait.count() > 0) {  // a packet went out within the last second
        TimerPolling->start(static_cast<int>(wait.count()));
        return;
    }
    usb_->TimerPollingTimer();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
}

void TBaseForm::TimerShouClockTimer() { showInterfaceStatus(); }

void TBaseForm::showInterfaceStatus() {
    const bool demo = usbPanel_->CheckBoxNoUSBconnect->isChecked();
    const orv::InterfaceStatus status = usb_->statusDisplay(demo);
    captionPrefix_ = fromUtf8(status.captionPrefix);
    statusPanel0_->setText(fromUtf8(status.statusBarText));
    updateCaption();
}

void TBaseForm::updateCaption() { setWindowTitle(captionPrefix_ + fileCaption_); }

void TBaseForm::OutStatus(const QString& text) {
    statusPanel0_->setText(text);
    TimerStatus->start();
}

void TBaseForm::applyBlackoutBlink() {
    if (blackoutButton_) blackoutButton_->setVisible(engine_->blackoutButtonVisible());
}
