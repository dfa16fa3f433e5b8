/*
 * Lays out the music clock's choices and ties them to SyncService. A choice in either list goes
 * through choose() to the service, whose changed() comes back through the base class to
 * followMore(), which sets the widgets from the service's values. The beat lamp goes another way:
 * its own timer calls blink(), which reads the service's status directly and needs no changed().
 */
#include "surfaces/SyncOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/QtText.h"
#include "surfaces/SyncService.h"

namespace {
// Beats a scene by the row of ComboBoxSyncBeats, so both must keep the same order: row 2 gives 4
// beats.
constexpr int BeatChoices[] = {1, 2, 4};
}

SyncOptions::SyncOptions(SyncService& service, QWidget* parent)
    : SurfaceOptions(service, {"GroupBoxSync", "LabelSyncState"}, parent), service_(service) {
    ComboBoxSyncSource = named(new QComboBox(this), "ComboBoxSyncSource");
    // In the order of the sources' numbers.
    ComboBoxSyncSource->addItems({QStringLiteral("Собственный темп"), QStringLiteral("Ableton Link"),
                                  QStringLiteral("MIDI clock"), QStringLiteral("Tap (отстучать)"),
                                  QStringLiteral("Звук (вход JACK)")});
    ComboBoxSyncSource->setToolTip(QStringLiteral("Откуда берётся удар, по которому меняются сцены"));
    ComboBoxSyncSource->setFocusPolicy(Qt::TabFocus);
    ComboBoxSyncBeats = named(new QComboBox(this), "ComboBoxSyncBeats");
    ComboBoxSyncBeats->addItems({QStringLiteral("Сцена на каждый удар"), QStringLiteral("Сцена на 2 удара"),
                                 QStringLiteral("Сцена на такт (4 удара)")});
    ComboBoxSyncBeats->setFocusPolicy(Qt::TabFocus);
    CheckBoxMidiClockOut = named(new QCheckBox(QStringLiteral("MIDI clock на выход"), this), "CheckBoxMidiClockOut");
    CheckBoxMidiClockOut->setToolTip(QStringLiteral("Посылать MIDI clock с темпом пульта в порт «Orvantis»"));
    CheckBoxMidiClockOut->setFocusPolicy(Qt::TabFocus);
    ButtonTap = named(new QPushButton(QStringLiteral("Tap"), this), "ButtonTap");
    ButtonTap->setToolTip(QStringLiteral("Отстучите удары (три и больше); пауза в 2 с начинает счёт заново"));
    ButtonTap->setFocusPolicy(Qt::NoFocus);
    LabelSyncState = state_;
    LabelSyncBeat = named(new QLabel(this), "LabelSyncBeat");
    LabelSyncBeat->setFixedSize(18, 18);
    LabelSyncBeat->setToolTip(QStringLiteral("Удар"));
    ComboBoxSyncBeats->setToolTip(QStringLiteral("Сколько ударов длится сцена; такт начинается с сильной доли"));
    // Three rows, as the other surfaces' tabs: the page's colour bars above keep their height.
    grid()->addWidget(ComboBoxSyncSource, 0, 0);
    grid()->addWidget(ComboBoxSyncBeats, 0, 1, 1, 2);
    grid()->addWidget(CheckBoxMidiClockOut, 1, 0);
    grid()->addWidget(ButtonTap, 1, 1);
    grid()->addWidget(LabelSyncBeat, 1, 2);
    // activated comes only from the operator's choice, not from setCurrentIndex(), so followMore()
    // can't set off choose().
    connect(ComboBoxSyncSource, &QComboBox::activated, this, &SyncOptions::choose);
    connect(ComboBoxSyncBeats, &QComboBox::activated, this, &SyncOptions::choose);
    connect(CheckBoxMidiClockOut, &QCheckBox::toggled, &service_, &SyncService::setClockOut);
    // pressed, not clicked: the tap counts when the button goes down, not when it is let go.
    connect(ButtonTap, &QPushButton::pressed, &service_, &SyncService::pressTap);
    // At 120 BPM a beat's lit tenth is 50 ms, so looking every 20 ms normally catches it at least
    // twice.
    lamp_.setInterval(20);
    connect(&lamp_, &QTimer::timeout, this, &SyncOptions::blink);
    lamp_.start();
    // Comes last because it runs followMore(), which uses the widgets made above.
    finish(false);  // one line: the colour bars above keep their height
}

void SyncOptions::choose() {
    // With nothing selected the index is -1, which becomes row 0: one beat here, and the first
    // source below.
    const int beats = BeatChoices[std::clamp(ComboBoxSyncBeats->currentIndex(), 0, 2)];
    service_.setSource(static_cast<orv::SyncSource>(std::max(ComboBoxSyncSource->currentIndex(), 0)), beats);
}

void SyncOptions::followMore() {
    const QSignalBlocker a(ComboBoxSyncSource), b(CheckBoxMidiClockOut);
    ComboBoxSyncSource->setCurrentIndex(static_cast<int>(service_.source()));
    const int beats = service_.beatsPerStep();
    // A count other than 2 or 4 shows as the first row.
    ComboBoxSyncBeats->setCurrentIndex(beats == 4 ? 2 : beats == 2 ? 1 : 0);
    CheckBoxMidiClockOut->setChecked(service_.clockOut());
    ButtonTap->setEnabled(service_.source() == orv::SyncSource::Tap);
}

// Lit for the first tenth of each beat of the followed music; the downbeat red.
void SyncOptions::blink() {
    const orv::MusicSync::Status s = service_.status();
    QString colour = QStringLiteral("#303030");
    // Beat 8 leaves no remainder by 4 and shows red; 9, 10 and 11 show green.
    if (s.source != orv::SyncSource::Own && s.running && orv::beatLit(s.grid, std::chrono::steady_clock::now()))
        colour = orv::beatAt(s.grid, std::chrono::steady_clock::now()) % 4 == 0 ? QStringLiteral("#ff3030")
                                                                                 : QStringLiteral("#30ff30");
    const QString style = QStringLiteral("background:%1; border-radius:9px;").arg(colour);
    // A new style sheet makes Qt restyle the label, so it is set only when the colour changes, not
    // on each look.
    if (LabelSyncBeat->styleSheet() != style) LabelSyncBeat->setStyleSheet(style);
}
