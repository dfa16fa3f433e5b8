/*
 * Builds the controls of two automata and runs each on its own timer. A moved bar or clicked
 * program button writes to the show image, and ReturnAvtomat carries the image back into the
 * controls. On each beat the timer handler marks the automaton as not running, then, if it may
 * run, advances its levels, publishes them as running and repaints the swatches. The step, levels
 * and indicator state live in the page, apart from the image. Controls get their starting values
 * before their handlers are connected, so building the page writes nothing to the image.
 */
#include "effects/AutomataPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QtText.h"
#include "show/ChannelNames.h"

namespace {

// Enough for the playing and blackout flags: a beat needs only each flag's own value, not an order
// against other data.
constexpr auto relaxed = std::memory_order_relaxed;
// Holds until TempAvtomatStatus first replaces it with the interval of the stored tempo.
constexpr int StartIntervalMs = 1000;

const char* const ProgramHints[4] = {"Выбор эффекта один бегущий огонек", "Выбор эффекта два бегущих огонька",
                                     "Выбор эффекта бегущая тень", "Выбор эффекта код с наполнением"};

}  // namespace

AutomataPage::AutomataPage(orv::ShowImage& image, orv::OutputControls& controls, QWidget* parent)
    : QWidget(parent), image_(image), controls_(controls) {
    setObjectName(QStringLiteral("TabSheetAvtomat"));
    // No level is -1, so the first DisplayAvtomat paints all four swatches, even those at level 0.
    for (auto& shown : shownSwatch_) shown.fill(-1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    for (int n = 0; n < 2; ++n) {
        build(n);
        layout->addWidget(automata[static_cast<std::size_t>(n)].group);
    }
    layout->addStretch();
}

// Makes the widgets first, then the layouts, and connects the timer and bars last. The index n
// counts from 0 but names and captions count from 1, so n = 0 gives "GroupBoxAvtomat1".
void AutomataPage::build(int n) {
    Controls& c = automata[static_cast<std::size_t>(n)];
    const QString num = QString::number(n + 1);
    const auto name = [&num](const char* pattern) { return QString::fromLatin1(pattern).arg(num); };
    const char* border = n == 0 ? "red" : "blue";

    c.group = named(new QGroupBox(QStringLiteral("Автомат %1  четырех канальный ").arg(num), this),
                    name("GroupBoxAvtomat%1"));

    c.channel = named(new QScrollBar(Qt::Horizontal, c.group), name("ScrollBarChannelAvtomat%1"));
    c.channel->setRange(0, orv::AutomatonChannelMax);
    c.channel->setToolTip(QStringLiteral("Установка первого канала, с которого будет работать автомат бегушки"));
    c.channelsLabel = named(new QLabel(QStringLiteral("Каналы  1+2+3+4"), c.group), name("LabelSeq%1Ch"));
    c.nameLabel = named(new QLabel(QStringLiteral("Каналы  1+2+3+4"), c.group), name("LabelSeq%1ChName"));

    auto* swatchRow = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        QLabel* s = named(new QLabel(c.group), QStringLiteral("ShapeAvt%1Seq%2").arg(num).arg(k + 1));
        s->setFixedSize(34, 22);
        setSwatch(s, k == 3 ? QColor(0, 0, 255) : QColor(128, 128, 128), border);
        c.swatches[static_cast<std::size_t>(k)] = s;
        swatchRow->addWidget(s);
    }
    swatchRow->addSpacing(12);
    c.programGroup = new QButtonGroup(c.group);
    c.programGroup->setExclusive(true);
    for (int k = 0; k < 4; ++k) {
        QToolButton* b = named(new QToolButton(c.group), QStringLiteral("SpeedButtonAvto%1Mode%2").arg(num).arg(k + 1));
        b->setCheckable(true);
        b->setText(QString::number(k + 1));
        b->setFixedSize(28, 24);
        b->setToolTip(QString::fromUtf8(ProgramHints[k]));
        // The button id equals the stored mode, 1 to 4, so program() can hand checkedId() straight
        // to the run.
        c.programGroup->addButton(b, k + 1);
        c.programs[static_cast<std::size_t>(k)] = b;
        swatchRow->addWidget(b);
        // clicked comes from a user's click and not from setChecked, so ReturnAvtomat can select a
        // button without writing the mode again.
        connect(b, &QToolButton::clicked, this, [this, n, k] {
            image_.set(orv::Automata[static_cast<std::size_t>(n)].mode, static_cast<std::uint8_t>(k + 1));
        });
    }
    c.programs[0]->setChecked(true);
    swatchRow->addStretch();

    c.tempo = named(new QScrollBar(Qt::Horizontal, c.group), name("ScrollBarTempAvtomat%1"));
    c.tempo->setRange(orv::AutomatonTempMin, orv::AutomatonTempMax);
    c.tempo->setValue(10);
    c.tempo->setToolTip(QStringLiteral("Скорость переключения автомата"));
    c.tempoLabel = named(new QLabel(QStringLiteral("Скорость переключения"), c.group), name("LabelTempAvtomat%1"));
    c.indicator = named(new QLabel(c.group), name("ShapeAvtomat%1"));
    c.indicator->setFixedSize(14, 14);
    c.indicator->setStyleSheet(QStringLiteral("background: grey; border-radius: 7px;"));
    c.stepLabel = named(new QLabel(QStringLiteral("Step = 1"), c.group), name("LabelStepAvtomat%1"));
    c.stepLabel->setMinimumWidth(60);

    // Neither check box is tied to the show image; the timer handler reads both afresh on each
    // beat, so a change takes effect at the next one.
    c.runAlone = named(new QCheckBox(QStringLiteral("Пуск самостоятельно"), c.group), name("CheckBoxAvtomat%1"));
    c.runAlone->setToolTip(QStringLiteral("Запусить автомат постоянно"));
    c.withShow = named(new QCheckBox(QStringLiteral("С основным"), c.group), name("CheckBoxTogethe%1"));
    c.withShow->setToolTip(QStringLiteral("Установленный флажок будет запускать автомат вместе с секвенсером 1"));

    auto* levelLabel = named(new QLabel(QStringLiteral("Яркость"), c.group), name("LabelbRDT%1"));
    c.bright = named(new QScrollBar(Qt::Vertical, c.group), name("ScrollBarBrightAvtomat%1"));
    c.bright->setToolTip(QStringLiteral("Максимальная яркость автомата"));
    c.dark = named(new QScrollBar(Qt::Vertical, c.group), name("ScrollBarDarkAvtomat%1"));
    c.dark->setToolTip(QStringLiteral("Минимальная яркость автомата"));
    for (QScrollBar* bar : {c.bright, c.dark}) {
        // A vertical bar has its minimum at the top, so the bars hold 255 minus the level and the
        // top means full level. The start value 127 stands for level 128.
        bar->setRange(0, 255);
        bar->setValue(127);
        bar->setMinimumHeight(150);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(c.channel);
    left->addWidget(c.channelsLabel);
    left->addWidget(c.nameLabel);
    left->addLayout(swatchRow);
    auto* tempoRow = new QHBoxLayout;
    tempoRow->addWidget(c.tempo, 1);
    tempoRow->addWidget(c.indicator);
    tempoRow->addWidget(c.stepLabel);
    left->addLayout(tempoRow);
    left->addWidget(c.tempoLabel);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(c.runAlone);
    runRow->addWidget(c.withShow);
    runRow->addStretch();
    left->addLayout(runRow);
    left->addStretch();
    auto* levels = new QGridLayout;
    levels->addWidget(levelLabel, 0, 0, 1, 2, Qt::AlignHCenter);
    levels->addWidget(c.bright, 1, 0, Qt::AlignHCenter);
    levels->addWidget(c.dark, 1, 1, Qt::AlignHCenter);
    auto* row = new QHBoxLayout(c.group);
    row->addLayout(left, 1);
    row->addSpacing(10);
    row->addLayout(levels);

    c.timer = new QTimer(this);
    c.timer->setObjectName(name("TimerTempAvtomat%1"));
    c.timer->setTimerType(Qt::PreciseTimer);
    c.timer->setInterval(StartIntervalMs);
    connect(c.timer, &QTimer::timeout, this, [this, n] { TimerTempAvtomatTimer(n); });
    // The timer runs all the time, even with both check boxes off, because the beat also blinks
    // the indicator and withdraws the levels after a stop.
    c.timer->start();

    const orv::AutomatonSettings& s = orv::Automata[static_cast<std::size_t>(n)];
    // The settings entry is captured by value, so the handlers don't depend on this function's
    // local reference.
    connect(c.tempo, &QScrollBar::valueChanged, this, [this, n, s](int v) {
        image_.set(s.temp, static_cast<std::uint8_t>(v));
        TempAvtomatStatus(n);
    });
    // The first channel is kept both in the image and in the output controls, so both are written
    // before the refresh. ReturnAvtomat sets this bar again, but to the value it already has; that
    // emits no signal and the recursion ends.
    connect(c.channel, &QScrollBar::valueChanged, this, [this, n, s](int v) {
        image_.set(s.channel, static_cast<std::uint8_t>(v));
        out_.automatonFirstChannel(static_cast<std::size_t>(n), static_cast<std::uint8_t>(v));
        ReturnAvtomat();
    });
    connect(c.bright, &QScrollBar::valueChanged, this,
            [this, s](int v) { image_.set(s.bright, static_cast<std::uint8_t>(255 - v)); });
    connect(c.dark, &QScrollBar::valueChanged, this,
            [this, s](int v) { image_.set(s.dark, static_cast<std::uint8_t>(255 - v)); });
}

// The interval is set only when it changes: setting a running timer's
// interval restarts it, and refreshes come far more often than slow beats.
void AutomataPage::TempAvtomatStatus(int n) {
    Controls& c = automata[static_cast<std::size_t>(n)];
    // A stored tempo of 10 gives 100 ms and 600 flashes a minute; 50 gives 2500 ms and 24. A
    // stored 0 counts as 20, giving 400 ms, so the division below never meets a zero interval.
    const int interval = orv::automatonIntervalMs(image_.get(orv::Automata[static_cast<std::size_t>(n)].temp));
    if (c.timer->interval() != interval) c.timer->setInterval(interval);
    setTextIfChanged(c.tempoLabel, QString::number(60000 / interval) + QStringLiteral(" Flash/мин "));
}

// The stored channel counts from 0, so 0 reads as channels 1 to 4 and the maximum 250 as 251 to
// 254. The name is looked up by the bar's value, not the stored one, so the bar must be set before
// this call.
void AutomataPage::showChannels(int n) {
    Controls& c = automata[static_cast<std::size_t>(n)];
    const int f = image_.get(orv::Automata[static_cast<std::size_t>(n)].channel);
    setTextIfChanged(c.channelsLabel, QStringLiteral(" Каналы %1  %2  %3  %4").arg(f + 1).arg(f + 2).arg(f + 3).arg(f + 4));
    setTextIfChanged(c.nameLabel, QStringLiteral(" Начиная от - ") + toQString(orv::loadName(image_, static_cast<std::uint8_t>(c.channel->value() + 1))));
}

void AutomataPage::ReturnAvtomat() {
    // Called directly because the tempo handler runs only when the bar moves: with the bar already
    // at the stored value, the timer and label would otherwise keep their old state.
    TempAvtomatStatus(0);
    TempAvtomatStatus(1);
    for (int n = 0; n < 2; ++n) {
        const orv::AutomatonSettings& s = orv::Automata[static_cast<std::size_t>(n)];
        Controls& c = automata[static_cast<std::size_t>(n)];
        // A stored value outside a bar's range is clamped, and if that moves the bar, its handler
        // writes the clamped value to the image. With the channel bar at 0, a stored 252 becomes
        // 250 in both.
        c.dark->setValue(255 - image_.get(s.dark));
        c.bright->setValue(255 - image_.get(s.bright));
        c.channel->setValue(image_.get(s.channel));
    }
    showChannels(0);
    showChannels(1);
    for (int n = 0; n < 2; ++n) {
        const orv::AutomatonSettings& s = orv::Automata[static_cast<std::size_t>(n)];
        Controls& c = automata[static_cast<std::size_t>(n)];
        c.tempo->setValue(image_.get(s.temp));
        const int mode = image_.get(s.mode);
        // A stored mode outside 1 to 4 leaves the checked button as it was.
        if (mode >= 1 && mode <= 4) c.programs[static_cast<std::size_t>(mode - 1)]->setChecked(true);
    }
}

// The run follows the checked button rather than the stored mode. checkedId() is -1 when no button
// is checked, which falls back to program 1.
int AutomataPage::program(int n) const {
    const int id = automata[static_cast<std::size_t>(n)].programGroup->checkedId();
    return id >= 1 ? id : 1;
}

void AutomataPage::TimerTempAvtomatTimer(int n) {
    const auto i = static_cast<std::size_t>(n);
    Controls& c = automata[i];
    setIndicator(n, !indicatorRed_[i]);
    // Withdraws the previous step first; JobAvtomat publishes again with true if this beat runs. A
    // stopped or blacked-out automaton thus drops out at its next beat, with its step kept for
    // resuming.
    controls_.automata[i].publish(runs_[i].levels, false);
    const bool runs = c.runAlone->isChecked() || (c.withShow->isChecked() && controls_.playing.load(relaxed));
    if (runs && !controls_.blackout.load(relaxed)) JobAvtomat(n);
    controls_.changed();  // the step (or the stop) leaves at once
}

void AutomataPage::JobAvtomat(int n) {
    const auto i = static_cast<std::size_t>(n);
    const orv::AutomatonSettings& s = orv::Automata[i];
    // Bright and dark are read from the image at each step, so a moved level bar shows from the
    // next step on.
    runs_[i].advance(s, program(n), image_.get(s.bright), image_.get(s.dark));
    controls_.automata[i].publish(runs_[i].levels, true);
    setTextIfChanged(automata[i].stepLabel, QStringLiteral("Step = %1").arg(runs_[i].step + 1));
    DisplayAvtomat(n);
}

void AutomataPage::DisplayAvtomat(int n) {
    const auto i = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < 4; ++k) {
        const int level = runs_[i].levels[k];
        // Setting a style sheet makes Qt restyle the widget, so swatches whose level has not
        // changed are skipped.
        if (shownSwatch_[i][k] == level) continue;
        shownSwatch_[i][k] = level;
        setSwatch(automata[i].swatches[k], QColor(level, level, level), n == 0 ? "red" : "blue");
    }
}

void AutomataPage::setSwatch(QLabel* swatch, const QColor& colour, const char* border) {
    // colour.name() gives the #rrggbb form that style sheets accept; level 128 becomes #808080.
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 2px solid %2; border-radius: 7px;")
                              .arg(colour.name(), QString::fromLatin1(border)));
}

void AutomataPage::setIndicator(int n, bool red) {
    // The kept state is what the next beat inverts, so the lamp alternates red and lime; it starts
    // false, making the first beat red.
    indicatorRed_[static_cast<std::size_t>(n)] = red;
    automata[static_cast<std::size_t>(n)].indicator->setStyleSheet(
        red ? QStringLiteral("background: red; border-radius: 7px;") : QStringLiteral("background: lime; border-radius: 7px;"));
}
