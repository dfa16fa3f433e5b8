/*
 * Builds the scene control group and keeps it in step with the show. Operator actions go through
 * the control registry, whose listener updates the widgets. Beats come the other way: the output
 * engine wakes the window through a file descriptor, displayTicked drains it, and displayTickAt
 * handles landed presses, the beat, the lamp and the per-tick hook in that order. While the show
 * is stopped, a window timer also drives displayTickAt. The widgets are built in the constructor,
 * but reach the registry only after bindControls.
 */
#include "console/ScenePlayGroup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "console/CachedScrollBar.h"
#include "console/ChannelColourPage.h"
#include "console/ColorShape.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/NumberLabel.h"
#include "controls/QtText.h"
#include "controls/RegistryBinding.h"
#include "core/Console.h"
#include "output/OutputEngine.h"

namespace {

// The raw count is used as nanoseconds, which holds where steady_clock ticks in nanoseconds, as in
// libstdc++ on Linux. Results are compared with the engine's landedNs, so both must come from the
// same clock.
std::int64_t steadyNowNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

constexpr int LampFlashMs = 100;

QToolButton* sceneButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

}  // namespace

// The base class goes first so that the second press still works as an ordinary button press. A
// double click with another mouse button emits nothing extra.
void PlayButton::mouseDoubleClickEvent(QMouseEvent* event) {
    QToolButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

// The console must outlive the group, which keeps references to its core, engine and state. Of the
// hooks used here, everyDisplayTick may be empty; the others are called without a test and must be
// set.
ScenePlayGroup::ScenePlayGroup(orv::Console& console, Hooks hooks, QWidget* parent)
    : QGroupBox(QStringLiteral("Управление сценами"), parent),
      console_(console),
      core_(console.core),
      engine_(console.engine),
      states_(console.state),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("GroupBoxPlay"));

    LabelStep = named(new NumberLabel(QStringLiteral("1"), this), "LabelStep");
    LabelCoda = named(new NumberLabel(QStringLiteral("2"), this), "LabelCoda");
    LabelStep->setToolTip(QStringLiteral("Текущая сцена"));
    LabelCoda->setToolTip(QStringLiteral("Сцен в Шоу"));
    ScrollBarStep = named(new CachedScrollBar(Qt::Horizontal, this), "ScrollBarStep");
    // A provisional range; showSceneRange sets the real maximum from the console's scene limit.
    ScrollBarStep->setRange(0, 2);
    ScrollBarStep->setToolTip(QStringLiteral("Установка текущей сцены"));
    paintsOwnBackground({LabelStep, ScrollBarStep});
    // Sized once for the widest number: a new scene on every beat then
    // repaints the label without laying out the window again.
    for (QLabel* number : {LabelStep, LabelCoda}) {
        number->setFixedSize(number->fontMetrics().horizontalAdvance(QStringLiteral("256")) + 2, number->sizeHint().height());
        number->setAlignment(Qt::AlignCenter);
    }

    SpeedButtonNewScena = sceneButton(this, "SpeedButtonNewScena", QStringLiteral("Нов."),
                                      QStringLiteral("Создать новую сцену после текущей"));
    SpeedButtonScenaCopy = sceneButton(this, "SpeedButtonScenaCopy", QStringLiteral("Коп."),
                                       QStringLiteral("Копировать текущую сцену в буфер"));
    SpeedButtonNewScenaPaste = sceneButton(this, "SpeedButtonNewScenaPaste", QStringLiteral("Нов.+Вст."), {});
    ButtonScenaPaste = sceneButton(this, "ButtonScenaPaste", QStringLiteral("Вст."), {});
    SpeedButtonScenaDelete =
        sceneButton(this, "SpeedButtonScenaDelete", QStringLiteral("Удал."), QStringLiteral("Удалить текущую сцену"));
    // There is nothing to paste yet; offerPaste enables both buttons after a copy into the buffer.
    SpeedButtonNewScenaPaste->setEnabled(false);
    ButtonScenaPaste->setEnabled(false);

    PageControlTemp = named(new QTabWidget(this), "PageControlTemp");
    // Creates the transport buttons, the lamp, the clocks and the audio box, so it has to run
    // before the connections further down use those pointers.
    PageControlTemp->addTab(buildSequencerPage(), QStringLiteral("Секвенсер"));
    colourPage = new ChannelColourPage(core_.colorEdit(), [this](int channel) { hooks_.showChannelColour(channel); },
                                       PageControlTemp);
    PageControlTemp->addTab(colourPage, QStringLiteral("Цвет канала"));
    pagesPaintOwnBackground(PageControlTemp);

    auto* sceneRow = new QHBoxLayout;
    sceneRow->addWidget(new QLabel(QStringLiteral("Сцена"), this));
    sceneRow->addWidget(LabelStep);
    sceneRow->addWidget(ScrollBarStep, 1);
    sceneRow->addWidget(new QLabel(QStringLiteral("из"), this));
    sceneRow->addWidget(LabelCoda);
    auto* buttonRow = new QHBoxLayout;
    for (QToolButton* b : {SpeedButtonNewScena, SpeedButtonScenaCopy, SpeedButtonNewScenaPaste, ButtonScenaPaste,
                           SpeedButtonScenaDelete})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(sceneRow);
    layout->addLayout(buttonRow);
    layout->addWidget(PageControlTemp);

    // The beat runs on the output tick's clock; this timer only holds the
    // interval the tempo gives (it is never started).
    TimerSeqveser = named(new QTimer(this), "TimerSeqveser");
    TimerSeqveser->setInterval(1000);
    // The engine's beat clock starts from the same 1000 ms as the timer above, counted from now.
    engine_.beatClock().restart(1000, std::chrono::steady_clock::now());
    // Brings the engine's ticks into the window's event loop: the slot runs in this thread, so it
    // may touch widgets.
    auto* ticks = new QSocketNotifier(engine_.displayNotifier().fd(), QSocketNotifier::Read, this);
    connect(ticks, &QSocketNotifier::activated, this, &ScenePlayGroup::displayTicked);
    // A stopped show's display runs on this clock instead; each beat restarts
    // it, so the lamp's flash still ends 100 ms after the beat.
    stoppedClock_ = new QTimer(this);
    // The same length as the engine's display period, so the display runs at one pace whether the
    // show plays or not.
    stoppedClock_->setInterval(orv::OutputEngine::DisplayTicks * orv::OutputPeriod);
    connect(stoppedClock_, &QTimer::timeout, this,
            [this] { displayTickAt(steadyNowNs()); });
    // showPlaying uses stoppedClock_ and the scene buttons, so both must exist before it is
    // registered.
    follow(states_.playing, this, [this](bool on) { showPlaying(on); });
    if (!states_.playing.value()) stoppedClock_->start();
    bindButton(CheckBoxAudio1, states_.audioGate);
    // The flash is timed on the display clock, so that it ends in the same
    // wake-up as a beat or a refresh; this timer only holds its length.
    TimerColorLentaTempa = named(new QTimer(this), "TimerColorLentaTempa");
    TimerColorLentaTempa->setInterval(LampFlashMs);
    TimerColorLentaTempa->setSingleShot(true);
    TimerShouClock = named(new QTimer(this), "TimerShouClock");
    TimerShouClock->setInterval(1000);

    connect(TimerShouClock, &QTimer::timeout, this, &ScenePlayGroup::TimerShouClockTimer);
    // A double click plays the show from its first scene.
    connect(SpeedButtonPlay, &PlayButton::doubleClicked, this, [this] {
        // Play goes through the registry, but the scene is written straight into the image, past
        // SceneControl and its listener. That is why the refresh is called by hand here.
        ModePlay();
        core_.image().set(orv::param::CurrentScene, 0);
        hooks_.refresh();
    });
    // The bar holds an index from 0 and the label shows it from 1: position 4 reads 5.
    connect(ScrollBarScenHand, &QScrollBar::valueChanged, this,
            [this](int pos) { LabelScenHand->setText(QStringLiteral("Уст ") + QString::number(pos + 1)); });
    // Moving the bar only chooses a scene. The show goes there when this button is pressed,
    // through the same control as ScrollBarStep.
    connect(SpeedButtonScenHand, &QToolButton::clicked, this,
            [this] { console_.controls.set(orv::SceneControl, ScrollBarScenHand->value()); });

    TimerShouClock->start();
}

// The page is made without a parent; addTab in the constructor takes ownership. Controls get their
// starting values here before any signal is connected, so setting them changes nothing in the
// show.
QWidget* ScenePlayGroup::buildSequencerPage() {
    auto* page = named(new QWidget, "TabSheetSeqveser");
    ScrollBarTemp = named(new QScrollBar(Qt::Horizontal, page), "ScrollBarTemp");
    ScrollBarTemp->setRange(orv::TempMin, orv::TempMax);
    ScrollBarTemp->setPageStep(10);
    ScrollBarTemp->setValue(44);
    ScrollBarTemp->setToolTip(QStringLiteral("Установка времени перехода на следующую сцену"));
    LabelTemp = named(new QLabel(QStringLiteral("120 сцен/мин"), page), "LabelTemp");
    LabelTemp->setToolTip(QStringLiteral("Время перехода на следующую сцену "));

    SpeedButtonPlay = named(new PlayButton(page), "SpeedButtonPlay");
    SpeedButtonPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButtonPlay->setToolTip(QStringLiteral("Запустить Шоу - горячая кнопка /-/ "));
    SpeedButtonStop = named(new QToolButton(page), "SpeedButtonStop");
    SpeedButtonStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    SpeedButtonStop->setToolTip(QStringLiteral("Остановить Шоу - горячая кнопка /+/ "));
    // One group: exactly one of the two is down.
    for (QToolButton* b : {static_cast<QToolButton*>(SpeedButtonPlay), SpeedButtonStop}) {
        b->setCheckable(true);
        // Qt applies this among buttons with the same parent, so both must stay children of page.
        b->setAutoExclusive(true);
        b->setIconSize(QSize(22, 22));
    }
    // Exclusive buttons may all start up; checking one here gives the pair a valid state from the
    // beginning.
    SpeedButtonStop->setChecked(true);

    ShapeTempClikc = named(new ColorShape(page), "ShapeTempClikc");
    ShapeTempClikc->setFixedSize(22, 22);
    ShapeTempClikc->setColor(palette().color(QPalette::Button));

    LabelTimeShou = named(new QLabel(QStringLiteral("Время в Шоу ?"), page), "LabelTimeShou");
    LabelTimePause = named(new QLabel(QStringLiteral("Время  Паузы  "), page), "LabelTimePause");
    paintsOwnBackground({LabelTimeShou, LabelTimePause});
    // The clocks have a fixed size, room for 999 hours: a new second then
    // never lays the page out again, which would repaint the panels beneath.
    for (QLabel* face : {LabelTimeShou, LabelTimePause})
        face->setFixedSize(face->fontMetrics().horizontalAdvance(QStringLiteral("Паузa = 999ч 59м 59с ")) + 4,
                           face->sizeHint().height());
    CheckBoxRepeat = named(new QCheckBox(QStringLiteral("Кольцо"), page), "CheckBoxRepeat");
    CheckBoxRepeat->setToolTip(QStringLiteral("При наличии флажка сцены повторяются по кругу безконечно"));
    CheckBoxRepeat->setChecked(true);
    CheckBoxAudio1 = named(new QCheckBox(QStringLiteral("Audio"), page), "CheckBoxAudio1");
    CheckBoxAudio1->setToolTip(QStringLiteral("Включить запуск от звукового источника"));
    // Hidden, yet still in use: it is bound to the audio gate, and TimerSeqveserTimer reads its
    // state.
    CheckBoxAudio1->setVisible(false);

    ScrollBarScenHand = named(new QScrollBar(Qt::Horizontal, page), "ScrollBarScenHand");
    ScrollBarScenHand->setRange(0, 255);
    ScrollBarScenHand->setPageStep(10);
    ScrollBarScenHand->setValue(1);
    ScrollBarScenHand->setToolTip(QStringLiteral("Выбор предварительной  установка начальной сцены "));
    LabelScenHand = named(new QLabel(QStringLiteral("Уст 1"), page), "LabelScenHand");
    LabelScenHand->setToolTip(QStringLiteral("Предварительный выбор сцены"));
    SpeedButtonScenHand = named(new QToolButton(page), "SpeedButtonScenHand");
    SpeedButtonScenHand->setText(QStringLiteral("Set"));
    SpeedButtonScenHand->setToolTip(QStringLiteral("Предварительная  установка начальной сцены "));

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    auto* transport = new QHBoxLayout;
    transport->addWidget(SpeedButtonPlay);
    transport->addWidget(SpeedButtonStop);
    transport->addWidget(ShapeTempClikc);
    transport->addWidget(CheckBoxRepeat);
    transport->addWidget(CheckBoxAudio1);
    transport->addStretch();
    grid->addLayout(transport, 0, 0, 1, 3);
    grid->addWidget(ScrollBarTemp, 1, 0, 1, 2);
    grid->addWidget(LabelTemp, 1, 2);
    grid->addWidget(LabelTimeShou, 2, 0, 1, 3);
    grid->addWidget(LabelTimePause, 3, 0, 1, 3);
    grid->addWidget(ScrollBarScenHand, 4, 0);
    grid->addWidget(LabelScenHand, 4, 1);
    grid->addWidget(SpeedButtonScenHand, 4, 2);
    grid->setColumnStretch(0, 1);
    // Row 5 is empty and takes the spare height, keeping the rows above together.
    grid->setRowStretch(5, 1);
    return page;
}

// The listener captures this and is not removed here, so the registry must not report a change
// after the group is gone.
void ScenePlayGroup::bindControls(orv::ControlRegistry& registry) {
    bindSlider(ScrollBarStep, registry, orv::SceneControl);
    bindSlider(ScrollBarTemp, registry, orv::TempoControl);
    bindPush(SpeedButtonPlay, registry, orv::PlayControl);
    bindPush(SpeedButtonStop, registry, orv::StopControl);
    registry.listen([this](const orv::ControlInfo& c, int) {
        // Each press of Play or Stop, from anywhere, starts the show clock anew.
        if (c.name == orv::PlayControl || c.name == orv::StopControl) {
            clock.reset();
            // Brings the pair of buttons back in line with the playing state, whichever source the
            // press came from.
            followPlaying();
        } else if (c.name == orv::SceneControl) {
            showSceneRange();
            // The flag is up while showTempoAndScene runs, so a scene change reported from inside
            // it does not start another refresh.
            if (!refreshing_) hooks_.refresh();
        } else if (c.name == orv::TempoControl) {
            showTempo();
        }
    });
}

bool ScenePlayGroup::playing() const { return states_.playing.value(); }

// Shows the state without changing it. If the right button is already down nothing is touched;
// otherwise checking one releases the other, and signals from both are blocked so that no slot
// takes this for an operator's press.
void ScenePlayGroup::followPlaying() {
    QToolButton* down = playing() ? static_cast<QToolButton*>(SpeedButtonPlay) : SpeedButtonStop;
    if (down->isChecked()) return;
    const QSignalBlocker quietPlay(SpeedButtonPlay), quietStop(SpeedButtonStop);  // the one that goes up too
    down->setChecked(true);
}

// Set through the registry, like a click, so the listener also resets the show clock.
void ScenePlayGroup::ModePlay() { console_.controls.set(orv::PlayControl, 1); }

void ScenePlayGroup::ModeStop() { console_.controls.set(orv::StopControl, 1); }

// A playing show's scenes are not edited: the scene buttons and the menu
// "Сцены" wait for Stop.
void ScenePlayGroup::showPlaying(bool on) {
    // While playing, the engine's ticks drive the display alone; the window's timer would add
    // extra passes.
    if (on) stoppedClock_->stop();
    else stoppedClock_->start();
    followPlaying();
    for (QToolButton* b : {SpeedButtonNewScena, SpeedButtonScenaCopy, SpeedButtonScenaDelete}) b->setEnabled(!on);
    // Paste is switched off here but not back on at Stop: the two buttons wait for the next
    // offerPaste.
    if (on) {
        SpeedButtonNewScenaPaste->setEnabled(false);
        ButtonScenaPaste->setEnabled(false);
    }
    emit sceneEditingAllowed(!on);
}

// Takes tempo and scene over from the show image. followShow comes first, so that the widgets are
// then set from controls that already agree with the show.
void ScenePlayGroup::showTempoAndScene() {
    refreshing_ = true;
    console_.followShow();
    showTempo();
    showSceneRange();
    refreshing_ = false;
}

// Position first, then the maximum: a show opened at a scene beyond the
// bar's reach comes to the bar's end.
void ScenePlayGroup::showSceneRange() {
    const orv::ShowImage& image = core_.image();
    // For example, with the maximum at 2 and a show opened at index 5, scene 2 is requested. The
    // maximum is raised to the new limit only at the end.
    if (image.currentScene() > ScrollBarStep->maximum()) console_.setScene(ScrollBarStep->maximum());
    // Read again, because setScene above may have moved it.
    const int current = image.currentScene();
    setTextIfChanged(LabelStep, QString::number(current + 1));
    {
        // Without the blocker, the bar's valueChanged would send the displayed scene back as if
        // the operator had moved it.
        const QSignalBlocker quiet(ScrollBarStep);
        ScrollBarStep->setValue(current);
        ScrollBarStep->setMaximum(console_.sceneLimit());
    }
    setTextIfChanged(LabelCoda, QString::number(image.lastScene() + 1));
}

// Updates the two numbers alone: unlike showSceneRange it leaves the bar as it is and can't change
// the scene.
void ScenePlayGroup::showSceneNumbers() {
    setTextIfChanged(LabelStep, QString::number(core_.image().currentScene() + 1));
    setTextIfChanged(LabelCoda, QString::number(core_.image().lastScene() + 1));
}

// For a change of tempo only; the scene bar and its labels are not redrawn.
void ScenePlayGroup::TempStatus() {
    console_.followShow();
    showTempo();
}

void ScenePlayGroup::showTempo() {
    // The interval comes from the show, not from the slider, so the label stays true to the stored
    // tempo even where the slider has to be clamped.
    const int interval = orv::showBeatInterval(core_.image());
    if (TimerSeqveser->interval() != interval) TimerSeqveser->setInterval(interval);
    {
        const QSignalBlocker quiet(ScrollBarTemp);
        // A stored tempo outside the slider's range puts the handle at the nearer end; the blocker
        // keeps that clamped value from being written back into the show.
        ScrollBarTemp->setValue(std::clamp<int>(core_.image().get(orv::param::Temp), orv::TempMin, orv::TempMax));
    }
    setTextIfChanged(LabelTemp, toQString(orv::tempoLabel(interval)));
}

// Lights the lamp and records when, which is what displayTickAt measures the flash from. Green is
// a plain beat, black a blackout, and red the macro output, which wins over both since it is
// tested last. Relaxed loads are enough because only a colour depends on the flags.
void ScenePlayGroup::flashBeatLamp(std::int64_t litNs) {
    flashLitNs_ = litNs;
    const auto& controls = engine_.controls();
    QColor lamp = controls.blackout.load(std::memory_order_relaxed) ? QColor(0, 0, 0) : QColor(0, 255, 0);
    if (controls.macroOut.load(std::memory_order_relaxed)) lamp = QColor(255, 0, 0);
    ShapeTempClikc->setColor(lamp);
}

void ScenePlayGroup::afterAdvance(bool wrapped) {
    // conveyorAtWrap is asked only after the show has passed its end. The steps are computed
    // before the refresh, so the pages are redrawn after that change.
    if (wrapped && hooks_.conveyorAtWrap()) {
        orv::computeSteps(core_.image(), engine_.steps(), engine_.beatClock().intervalMs());
    }
    hooks_.refresh();
}

void ScenePlayGroup::TimerSeqveserTimer() {
    // The lamp lights before the tests, so it flashes even on a beat that does not advance the
    // show.
    flashBeatLamp(steadyNowNs());
    // With the audio box checked, a beat advances only after audioTrigger was set, and one trigger
    // pays for one step. The flag is cleared after the playing test, so a trigger that arrives
    // while stopped is kept.
    if (CheckBoxAudio1->isChecked() && !audioTrigger) return;
    if (!playing()) return;
    audioTrigger = false;
    afterAdvance(orv::playBeat(core_.image(), engine_.steps(), TimerSeqveser->interval()).wrapped);
}

void ScenePlayGroup::displayTicked() {
    // Must be emptied: a descriptor left readable would activate the notifier again at once.
    engine_.displayNotifier().drain();
    // Calling start on a running timer begins its interval anew, so the stopped clock counts from
    // this tick and does not fire right behind it.
    if (stoppedClock_->isActive()) stoppedClock_->start();
    // Passes the engine's time of the tick, not the time the window woke, so a slow wake-up
    // doesn't stretch the flash.
    displayTickAt(engine_.displayTickNs());
}

void ScenePlayGroup::displayTickAt(std::int64_t tickNs) {
    console_.quantizer.takeLanded();  // presses that waited for this point of the grid
    // Comes before the flash test: a new beat renews the lit time, so the lamp stays on instead of
    // being put out by the end of the previous flash.
    beatLanded();
    // The window's own clock may run a little early: a flash ends on the
    // tick nearest its end.
    constexpr auto flash = std::chrono::milliseconds(LampFlashMs) - std::chrono::milliseconds(orv::OutputPeriod) / 2;
    if (flashLitNs_ && tickNs - *flashLitNs_ >= std::chrono::nanoseconds(flash).count()) TimerColorLentaTempaTimer();
    // What the beat changed is painted before the levels change: the faders'
    // moved handles and the row of levels together make a flush region of
    // many scattered pieces, which Qt merges at a cost well above a second
    // pass (about 0.7 against 1 in instructions a beat).
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    if (hooks_.everyDisplayTick) hooks_.everyDisplayTick(tickNs);
}

void ScenePlayGroup::beatLanded() {
    // Reports the latest beat with a running count. If two beats landed since the last look, say 7
    // seen and 9 reported, they are handled as one: one flash and at most one refresh.
    const orv::OutputEngine::BeatNews news = engine_.lastBeat();
    if (news.beats == beatsSeen_) return;
    beatsSeen_ = news.beats;
    // The delay between the beat landing in the engine and the window noticing it. More than one
    // output period counts as late by a tick, and the worst value is kept.
    const std::int64_t late = steadyNowNs() - news.landedNs;
    ++lateness_.beats;
    if (late > std::chrono::nanoseconds(std::chrono::milliseconds(orv::OutputPeriod)).count()) ++lateness_.lateByATick;
    lateness_.worstNs = std::max(lateness_.worstNs, late);
    // Timed from the landing, not from now, so a beat noticed late still ends its flash on
    // schedule.
    flashBeatLamp(news.landedNs);
    if (news.advanced) afterAdvance(news.wrapped);
}

void ScenePlayGroup::TimerColorLentaTempaTimer() {
    TimerColorLentaTempa->stop();
    // An empty value means the lamp is dark; without the reset, each later tick would end the
    // flash again.
    flashLitNs_.reset();
    ShapeTempClikc->setColor(palette().color(QPalette::Button));
}

void ScenePlayGroup::TimerShouClockTimer() {
    // Runs each second whether the show plays or not, before the clock is advanced.
    hooks_.everySecond();
    clock.tick();
    const QString text = toQString(clock.text(playing()));
    // The time goes to the show face while playing and to the pause face while stopped; the other
    // face keeps its last text.
    setTextIfChanged(playing() ? LabelTimeShou : LabelTimePause, text);
}

// Takes the number as the operator sees it, counted from 1, and puts it into the tooltips
// unchanged.
void ScenePlayGroup::setPasteHints(int sceneNumber) {
    const QString n = QString::number(sceneNumber);
    SpeedButtonNewScenaPaste->setToolTip(QStringLiteral("Создать новую сцену после текущей и скопировать в нее сцену ") + n +
                                         QStringLiteral(" из буфера"));
    ButtonScenaPaste->setToolTip(QStringLiteral("Заменить текущую сцену Сценой ") + n + QStringLiteral(" из буфера"));
}

// Does not look at the playing state itself; SceneCommands emits pasteOffered only after its own
// test for it.
void ScenePlayGroup::offerPaste() {
    SpeedButtonNewScenaPaste->setEnabled(true);
    ButtonScenaPaste->setEnabled(true);
}
