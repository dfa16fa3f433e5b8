/*
 * Builds the music clock's tab and carries choices between its widgets and two receivers: the
 * SyncService, and the Quantizer that service may hold. An operator's move runs one of the choose
 * methods, which reads the widgets afresh and passes the result on. The way back is split:
 * followMore refreshes the source, beats and clock output from the service, while showQuantize
 * refreshes the waiting presses and leads from the Quantizer. A timer of its own drives the beat
 * lamp, apart from both paths.
 */
#include "surfaces/SyncOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "core/Quantizer.h"

#include "controls/QtText.h"
#include "surfaces/SyncService.h"

namespace {
// Beats for each row of ComboBoxSyncBeats: row 2 gives 4 beats, and followMore turns 4 back into
// row 2. A new choice needs the row's text, this table, the clamp in choose and the mapping in
// followMore changed together.
constexpr int BeatChoices[] = {1, 2, 4};
// The actions of [Quantize], in its order, as the operator reads them.
const char* const ActionTexts[] = {"Картинки", "«M»", "BlackOut", "Следующая сцена", "Предыдущая сцена", "Сцена",
                                   "Play", "Stop", "Конвейер"};
}

// Makes the widgets, places them, connects them and only then fills the quantize rows. The base
// supplies the state label and the grid used here.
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
    // Without focus, a click on Tap leaves the keyboard with whichever widget had it.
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
    ComboBoxQuantizeAction = named(new QComboBox(this), "ComboBoxQuantizeAction");
    for (const char* text : ActionTexts) ComboBoxQuantizeAction->addItem(QString::fromUtf8(text));
    ComboBoxQuantizeAction->setToolTip(QStringLiteral("Действие, нажатие которого ждёт удара"));
    ComboBoxQuantizeAction->setFocusPolicy(Qt::TabFocus);
    ComboBoxQuantize = named(new QComboBox(this), "ComboBoxQuantize");
    ComboBoxQuantize->addItems({QStringLiteral("Сразу"), QStringLiteral("На долю"), QStringLiteral("На полдоли"),
                                QStringLiteral("На такт")});
    ComboBoxQuantize->setToolTip(QStringLiteral("Когда нажатие срабатывает: сразу или на ближайшей доле, полдоле, сильной доле такта"));
    ComboBoxQuantize->setFocusPolicy(Qt::TabFocus);
    CheckBoxQuantizeRelease = named(new QCheckBox(QStringLiteral("Отпускание тоже"), this), "CheckBoxQuantizeRelease");
    CheckBoxQuantizeRelease->setToolTip(QStringLiteral("Отпускание картинки тоже ждёт удара"));
    CheckBoxQuantizeRelease->setFocusPolicy(Qt::TabFocus);
    SpinEditLeadMs = named(new QSpinBox(this), "SpinEditLeadMs");
    SpinEditLeadMs->setRange(0, orv::MaxLeadMs);
    SpinEditLeadMs->setSuffix(QStringLiteral(" мс"));
    SpinEditLeadMs->setPrefix(QStringLiteral("Опережение USB "));
    SpinEditLeadMs->setToolTip(QStringLiteral("На сколько раньше удара уходят на интерфейс USB кадры с его сменой (задержка интерфейса и приборов)"));
    SpinEditLeadMs->setFocusPolicy(Qt::ClickFocus);
    SpinEditOlaLeadMs = named(new QSpinBox(this), "SpinEditOlaLeadMs");
    SpinEditOlaLeadMs->setRange(0, orv::MaxLeadMs);
    SpinEditOlaLeadMs->setSuffix(QStringLiteral(" мс"));
    SpinEditOlaLeadMs->setPrefix(QStringLiteral("OLA "));
    SpinEditOlaLeadMs->setToolTip(QStringLiteral("На сколько раньше удара уходят в OLA кадры с его сменой (сеть, узлы и приборы)"));
    SpinEditOlaLeadMs->setFocusPolicy(Qt::ClickFocus);
    CheckBoxBeatFlash = named(new QCheckBox(QStringLiteral("Вспышка на долю"), this), "CheckBoxBeatFlash");
    CheckBoxBeatFlash->setToolTip(QStringLiteral("Канал вспыхивает на каждой доле: подберите опережение, пока вспышка не совпадёт со щелчком"));
    CheckBoxBeatFlash->setFocusPolicy(Qt::TabFocus);
    SpinEditBeatFlash = named(new QSpinBox(this), "SpinEditBeatFlash");
    SpinEditBeatFlash->setRange(1, 512);
    SpinEditBeatFlash->setPrefix(QStringLiteral("канал "));
    SpinEditBeatFlash->setFocusPolicy(Qt::ClickFocus);
    // Visibility is settled once, here: the Quantizer has to be set on the service before this tab
    // is made, or its rows stay hidden.
    const bool offered = service_.quantizer() != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxQuantizeAction, ComboBoxQuantize, CheckBoxQuantizeRelease, SpinEditLeadMs,
                                                      SpinEditOlaLeadMs,
                                                      CheckBoxBeatFlash, SpinEditBeatFlash})
        w->setVisible(offered);
    grid()->addWidget(CheckBoxBeatFlash, 4, 0);
    grid()->addWidget(SpinEditBeatFlash, 4, 1);
    connect(CheckBoxBeatFlash, &QCheckBox::toggled, this, &SyncOptions::chooseFlash);
    connect(SpinEditBeatFlash, &QSpinBox::valueChanged, this, &SyncOptions::chooseFlash);
    grid()->addWidget(ComboBoxQuantizeAction, 2, 0);
    grid()->addWidget(ComboBoxQuantize, 2, 1);
    grid()->addWidget(CheckBoxQuantizeRelease, 3, 0);
    grid()->addWidget(SpinEditLeadMs, 3, 1);
    grid()->addWidget(SpinEditOlaLeadMs, 3, 2);
    // QComboBox::activated and QCheckBox::clicked come only from the operator, whereas
    // valueChanged and toggled also follow a change made by code. Methods that fill the latter
    // kind of widget therefore have to block its signals.
    connect(ComboBoxQuantizeAction, &QComboBox::activated, this, &SyncOptions::showQuantize);
    connect(ComboBoxQuantize, &QComboBox::activated, this, &SyncOptions::chooseQuantize);
    connect(CheckBoxQuantizeRelease, &QCheckBox::clicked, this, &SyncOptions::chooseQuantize);
    connect(SpinEditLeadMs, &QSpinBox::valueChanged, this, &SyncOptions::chooseQuantize);
    connect(SpinEditOlaLeadMs, &QSpinBox::valueChanged, this, &SyncOptions::chooseQuantize);
    connect(ComboBoxSyncSource, &QComboBox::activated, this, &SyncOptions::choose);
    connect(ComboBoxSyncBeats, &QComboBox::activated, this, &SyncOptions::choose);
    connect(CheckBoxMidiClockOut, &QCheckBox::toggled, &service_, &SyncService::setClockOut);
    // Taken on the press, not the release, so the time the button is held down does not shift the
    // tap.
    connect(ButtonTap, &QPushButton::pressed, &service_, &SyncService::pressTap);
    // A lamp lit for a tenth of a beat needs a short tick: at 120 BPM a beat is 500 ms and the lit
    // part 50 ms, so two or three ticks fall within it.
    lamp_.setInterval(20);
    connect(&lamp_, &QTimer::timeout, this, &SyncOptions::blink);
    lamp_.start();
    // The connections are already live, so this first fill relies on showQuantize's blockers not
    // to write the settings file.
    showQuantize();
    finish(false);  // one line: the colour bars above keep their height
}

// The action the row shows (an index into [Quantize]'s actions).
std::size_t SyncOptions::chosenAction() const {
    // Qt gives -1 when no row is current; the clamp turns that into the first action, so the
    // result can index the settings' actions.
    return static_cast<std::size_t>(
        std::clamp(ComboBoxQuantizeAction->currentIndex(), 0, static_cast<int>(orv::QuantizedActions.size()) - 1));
}

// Shows the chosen action's own grid value beside the release flag and the two leads, which are
// shared by all actions. It runs when another action is picked, and changes nothing in the
// Quantizer.
void SyncOptions::showQuantize() {
    const orv::Quantizer* quantizer = service_.quantizer();
    if (!quantizer) return;
    const orv::QuantizeSettings& q = quantizer->settings();
    const std::size_t action = chosenAction();
    const std::string& how = q.actions[action];
    const auto at = std::find(orv::QuantizeValues.begin(), orv::QuantizeValues.end(), how);
    // setValue on a spin box would otherwise run chooseQuantize halfway through the fill: a new
    // USB lead would be stored together with the OLA lead still on show from before.
    const QSignalBlocker a(ComboBoxQuantize), b(CheckBoxQuantizeRelease), c(SpinEditLeadMs), d(SpinEditOlaLeadMs);
    // A value not found in QuantizeValues is shown as row 0, the immediate press.
    ComboBoxQuantize->setCurrentIndex(at == orv::QuantizeValues.end() ? 0 : static_cast<int>(at - orv::QuantizeValues.begin()));
    CheckBoxQuantizeRelease->setChecked(q.releaseOnGrid);
    SpinEditLeadMs->setValue(q.leadMs);
    SpinEditOlaLeadMs->setValue(q.olaLeadMs);
}

// A calibration aid of the moment: not kept.
void SyncOptions::chooseFlash() {
    // 0 stands for no flash and cannot clash with a channel, as the spin box starts at 1. Ticked
    // with channel 7 this passes 7; moving the channel while unticked just passes 0 again.
    if (orv::Quantizer* quantizer = service_.quantizer())
        quantizer->flashOnBeat(CheckBoxBeatFlash->isChecked() ? SpinEditBeatFlash->value() : 0);
}

// The choice is taken at once and kept in Orvy.ini ([Quantize], [Output]).
void SyncOptions::chooseQuantize() {
    orv::Quantizer* quantizer = service_.quantizer();
    if (!quantizer) return;
    // Works on a copy of the full settings, so that the actions not on show keep their values when
    // this one is replaced.
    orv::QuantizeSettings q = quantizer->settings();
    const std::size_t action = chosenAction();
    // The row number is the index into QuantizeValues, so the box's texts must keep that array's
    // order: row 2, the half beat, stores QuantizeValues[2].
    const int how = std::clamp(ComboBoxQuantize->currentIndex(), 0, static_cast<int>(orv::QuantizeValues.size()) - 1);
    q.actions[action] = std::string(orv::QuantizeValues[static_cast<std::size_t>(how)]);
    q.releaseOnGrid = CheckBoxQuantizeRelease->isChecked();
    q.leadMs = SpinEditLeadMs->value();
    q.olaLeadMs = SpinEditOlaLeadMs->value();
    // The copy also brings along the problems list, which is emptied before the settings are
    // applied and written.
    q.problems.clear();
    quantizer->configure(q);
    orv::WriteQuantizeSettings(service_.settingsFile(), q);
}

// Sends source and beats together, whichever box moved; setSource returns early if neither
// differs. The source's row is cast straight to SyncSource, so the rows must follow the enum's
// values, and a missing selection (-1) becomes 0.
void SyncOptions::choose() {
    const int beats = BeatChoices[std::clamp(ComboBoxSyncBeats->currentIndex(), 0, 2)];
    service_.setSource(static_cast<orv::SyncSource>(std::max(ComboBoxSyncSource->currentIndex(), 0)), beats);
}

// Brings the widgets in line with the service, also when the change came from elsewhere. The clock
// box needs its blocker because toggled is wired to setClockOut; the beats box needs none, as
// setCurrentIndex does not emit activated.
void SyncOptions::followMore() {
    const QSignalBlocker a(ComboBoxSyncSource), b(CheckBoxMidiClockOut);
    ComboBoxSyncSource->setCurrentIndex(static_cast<int>(service_.source()));
    const int beats = service_.beatsPerStep();
    // A count other than 2 or 4 is shown as the first row, one beat.
    ComboBoxSyncBeats->setCurrentIndex(beats == 4 ? 2 : beats == 2 ? 1 : 0);
    CheckBoxMidiClockOut->setChecked(service_.clockOut());
    // Tapping is offered only while taps are the chosen source.
    ButtonTap->setEnabled(service_.source() == orv::SyncSource::Tap);
}

// Lit for the first tenth of each beat of the followed music; the downbeat red.
void SyncOptions::blink() {
    // One status is taken for the whole tick, so the source, the running flag and the grid tested
    // below belong to the same reading.
    const orv::MusicSync::Status s = service_.status();
    QString colour = QStringLiteral("#303030");
    // The lamp stays grey under the own tempo or while the source is stopped. Beats count from the
    // grid in bars of four: beat 8 is red, beat 9 green.
    if (s.source != orv::SyncSource::Own && s.running && orv::beatLit(s.grid, std::chrono::steady_clock::now()))
        colour = orv::beatAt(s.grid, std::chrono::steady_clock::now()) % 4 == 0 ? QStringLiteral("#ff3030")
                                                                                 : QStringLiteral("#30ff30");
    const QString style = QStringLiteral("background:%1; border-radius:9px;").arg(colour);
    // Setting a style sheet makes Qt restyle the label, so it is done only when the colour
    // changes, not on each 20 ms tick.
    if (LabelSyncBeat->styleSheet() != style) LabelSyncBeat->setStyleSheet(style);
}
