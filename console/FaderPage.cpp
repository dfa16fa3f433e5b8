/*
 * Runs a page of 27 channel strips that look onto the show image through one offset: strip k
 * stands for channel offset_ + k + 1. A page change arrives through the control registry, whose
 * listener moves the offset and asks for a full refresh. Some methods copy names, rates and
 * selection from the image into the widgets and others copy them back, so the offset has to be
 * right before either direction runs. A separate periodic refresh shows the live output levels,
 * the pictures and the border colours.
 */
#include "console/FaderPage.h"
#include "console/StripCapabilities.h"

#include "console/ColumnCaptions.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/CachedScrollBar.h"
#include "console/ColorShape.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/GoboImages.h"
#include "console/LevelColumn.h"
#include "console/LevelDisplay.h"
#include "console/NumberLabel.h"
#include "controls/QtText.h"
#include "console/SceneCommands.h"
#include "controls/RegistryBinding.h"
#include "core/Console.h"
#include "output/OutputEngine.h"
#include "show/ChannelNames.h"
#include "show/FadeRates.h"

namespace {
constexpr int RefreshMs = 100;
}  // namespace

FaderPage::FaderPage(orv::Console& console, SceneCommands& scenes, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      console_(console),
      core_(console.core),
      engine_(console.engine),
      states_(console.state),
      scenes_(scenes),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetScroll"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // Strips first: buildButtons() adds to the header row and the page layout that buildStrips()
    // creates.
    buildStrips();
    buildButtons();

    // The refresh runs on the display clock (the main window passes its ticks
    // on): the output tick's while the show plays, so that it shares a beat's
    // wake-up, the window's own while it is stopped. This timer only holds
    // the interval.
    static_assert(orv::OutputEngine::DisplayTicks * orv::OutputPeriod == RefreshMs);
    TimerDataDmxToDsp = named(new QTimer(this), QStringLiteral("TimerDataDmxToDsp"));
    TimerDataDmxToDsp->setInterval(RefreshMs);
    // A blackout blinks its button, on the output tick's news.
    auto* tickNews = new QSocketNotifier(engine_.notifier().fd(), QSocketNotifier::Read, this);
    // The notifier keeps firing while its descriptor is readable, so the news is drained before
    // the button is touched.
    connect(tickNews, &QSocketNotifier::activated, this, [this] {
        if (engine_.notifier().drain()) SpeedButtonBlackOut->setVisible(engine_.blackoutButtonVisible());
    });
}

void FaderPage::displayTick() {
    if (followsDisplayClock_) TimerDataDmxToDspTimer();
}

void FaderPage::bindControls(orv::ControlRegistry& registry) {
    for (int k = 0; k < Strips; ++k) bindSlider(faders[static_cast<std::size_t>(k)], registry, orv::stripControlName(k));
    bindSlider(ScrolbarVertPos, registry, orv::PageControl);
    // The lambda holds the registry by reference, so the registry has to outlive the page's
    // buttons.
    connect(SpeedButtonBlackOut, &QToolButton::clicked, this, [&registry] { registry.set("blackout", 1); });
    connect(SpeedButtonOnScena, &QToolButton::clicked, this, [&registry] { registry.set("blackout", 0); });
    registry.listen([this](const orv::ControlInfo& c, int page) {
        if (c.name == orv::PageControl) pageShown(page);
    });
}

void FaderPage::checkBoxChanged(int k, bool checked) { console_.selectStrip(k, checked); }

// The bank shows another page: the strips' numbers, names, rates and
// selection follow it.
void FaderPage::pageShown(int position) {
    // Set before anything is redrawn. A rate bar that moves calls rateBarChanged(), which writes
    // to channel offset_ + k + 1; under the old offset the new page's rates would land on the old
    // page's channels. The page bar's top of 228 makes the last strip channel 255, the largest
    // number the one-byte casts can hold.
    offset_ = position;
    hooks_.refresh();
    NamberDmx();
}

void FaderPage::NamberDmx() {
    for (int k = 0; k < Strips; ++k) setTextIfChanged(numberLabels[static_cast<std::size_t>(k)], QString::number(offset_ + k + 1));
}

// The strips follow the current scene (those manual mode holds keep their
// levels); the bars show what the bank then holds.
void FaderPage::ReturnScrollBars() { console_.followShow(); }

void FaderPage::ReturnName() {
    for (int k = 0; k < Strips; ++k) {
        const int channel = offset_ + k + 1;
        setTextIfChanged(nameBoxes[static_cast<std::size_t>(k)], toQString(orv::loadName(core_.image(), static_cast<std::uint8_t>(channel))));
        faders[static_cast<std::size_t>(k)]->setToolTip(capabilitiesHint(core_.rig(), channel));
    }
}

// A right-click on a patched channel's fader: its capabilities, the one
// chosen at the middle of its range.
void FaderPage::offerStripCapabilities(int k) {
    offerCapabilities(*faders[static_cast<std::size_t>(k)], core_.rig(), offset_ + k + 1, [this, k](int level) {
        // Memorised before the level moves, so that undo has the levels from before the choice.
        scenes_.ToMemoryUndo();
        console_.moveStrip(k, level);
    });
}

void FaderPage::SaveEditAll() {
    for (int k = 0; k < Strips; ++k)
        orv::saveName(core_.image(), static_cast<std::uint8_t>(offset_ + k + 1),
                      nameBoxes[static_cast<std::size_t>(k)]->text().left(16).toStdString());
    orv::spacesToZeros(core_.image());
}

// A bar that really moves emits valueChanged, so this read also runs rateBarChanged(), which
// writes the rate of that position back to the same channel.
void FaderPage::ReturnRate() {
    for (int k = 0; k < Strips; ++k)
        rateBars[static_cast<std::size_t>(k)]->setValue(
            orv::rateIndex(core_.image().get(orv::rateByte(static_cast<std::uint8_t>(offset_ + k + 1)))));
}

void FaderPage::rateBarChanged(int k, int index) {
    const std::uint8_t rate = hooks_.rateForIndex(index);
    core_.image().set(orv::rateByte(static_cast<std::uint8_t>(offset_ + k + 1)), rate);
}

void FaderPage::CheckBoxToMemory() {
    for (int k = 0; k < Strips; ++k)
        core_.image().set(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1)),
                          checkBoxes[static_cast<std::size_t>(k)]->isChecked() ? 1 : 0);
}

// Only a byte of exactly 1 ticks the box. A box that changes emits toggled and so reaches the
// console's selectStrip() through checkBoxChanged().
void FaderPage::CheckBoxFromMemory() {
    for (int k = 0; k < Strips; ++k)
        checkBoxes[static_cast<std::size_t>(k)]->setChecked(
            core_.image().get(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1))) == 1);
}

void FaderPage::setAllVisibleFlags(std::uint8_t value) {
    for (int k = 0; k < Strips; ++k) core_.image().set(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1)), value);
    CheckBoxFromMemory();
}

// first is 1-based and the last strip touched is first + 4, so it must lie in 1..23; 6 flips
// indices 5..9. Here the boxes lead and the image follows, the reverse of setAllVisibleFlags().
void FaderPage::invertGroup(int first) {
    for (int k = first - 1; k < first + 4; ++k) {
        QCheckBox* box = checkBoxes[static_cast<std::size_t>(k)];
        box->setChecked(!box->isChecked());
    }
    CheckBoxToMemory();
}

void FaderPage::setLevels(std::uint8_t level) {
    if (states_.playing.value()) return;
    hooks_.status(level == 0 ? QStringLiteral(" Установлено в 0 ")
                               : QStringLiteral(" Установлено в %1").arg(level));
    auto& image = core_.image();
    // Called for the current scene before SceneAdr is read. Channel n sits at SceneAdr + n: with
    // offset 20 the loop writes SceneAdr + 21 to SceneAdr + 47.
    image.RaschetAdr(image.currentScene());
    for (int k = 1; k <= Strips; ++k) image.set(static_cast<std::size_t>(image.SceneAdr + offset_ + k), level);
    ReturnScrollBars();
}

void FaderPage::UpdateColorEditAll() {
    for (int k = 0; k < Strips; ++k) UstColorEditOne(offset_ + k + 1);
}

void FaderPage::UstColorEditOne(int channel) {
    // The strip number, 1-based; a channel of another page falls outside 1..27 and is ignored.
    const int k = channel - offset_;
    if (k < 1 || k > Strips) return;
    const auto& c = core_.colorEdit();
    const auto i = static_cast<std::size_t>(channel);
    const QColor colour(c.nameRed[i], c.nameGreen[i], c.nameBlue[i]);
    const auto i0 = static_cast<std::size_t>(k - 1);
    // A new style sheet makes Qt restyle the box, so an unchanged colour is skipped. The
    // remembered colours start out invalid and equal no real one, so the first call gets through.
    if (shownNameColour_[i0] == colour) return;
    shownNameColour_[i0] = colour;
    nameBoxes[i0]->setStyleSheet(nameBoxStyle(colour));
}

void FaderPage::TimerDataDmxToDspTimer() {
    // The transport is kept in step even while another page is in front; only the drawing below is
    // skipped then.
    hooks_.transportFollows();
    if (!hooks_.inFront()) return;

    const auto& colours = core_.colorEdit();
    for (int k = 0; k < Strips; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto c = static_cast<std::size_t>(offset_ + k + 1);
        const int hint = colours.goboHint[c];
        // The remembered index starts at -1, so a hint of 0 still sets its picture the first time.
        if (shownGobo_[i] != hint) {
            pictures[i]->setPixmap(goboImage(hint));
            pictures[i]->setToolTip(goboImageName(hint));
            shownGobo_[i] = hint;
        }
        swatches[i]->setColor(QColor(colours.separatorRed[c], colours.separatorGreen[c], colours.separatorBlue[c]));
    }

    const bool percent = SpeedButtonOutLevel100->isChecked();
    const auto& frame = engine_.outputFrame();
    const auto show = [&](int k) {
        const std::uint8_t v = frame.get(static_cast<std::size_t>(offset_ + k + 1));
        const QString text = QString::number(percent ? orv::levelPercent(v) : v);
        levelColumn_->setText(k, text);
    };
    if (SpeedButtonLevel255->isChecked()) {
        for (int k = 0; k < Strips; ++k) show(k);
    } else {
        // The slow mode updates three strips a tick: phase 1 gives indices 0..2 and phase 9 gives
        // 24..26, so the phase must stay within 1..9.
        refreshPhase_ = orv::nextRefreshPhase(refreshPhase_);
        for (int k = 3 * refreshPhase_ - 3; k < 3 * refreshPhase_; ++k) show(k);
    }
}

void FaderPage::refreshAll() {
    // The strip numbers are left out because they depend on the offset alone; pageShown() renews
    // them.
    ReturnScrollBars();
    ReturnRate();
    ReturnName();
    CheckBoxFromMemory();
    UpdateColorEditAll();
}

bool FaderPage::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < Strips; ++k) {
        if (watched != nameBoxes[static_cast<std::size_t>(k)]) continue;
        if (event->type() == QEvent::FocusOut) SaveEditAll();  // Edit2Exit: all 27 names are stored
        if (event->type() == QEvent::MouseButtonPress) emit nameBoxClicked();
        if (event->type() == QEvent::MouseButtonDblClick) hooks_.editColour(offset_ + k + 1);
        break;
    }
    // The event is passed on, so the box still edits and takes focus as usual: the filter only
    // watches.
    return QWidget::eventFilter(watched, event);
}
