// The main window's show conveyor, key map and mouse wheel.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include "console/Base.h"
#include "effects/ConveyorPanel.h"
#include "console/Dialogs.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "editors/BeamEditorPage.h"
#include "editors/GraphPage.h"
#include "effects/ConveyorLabels.h"
#include "effects/PicturesPage.h"

namespace {
// These are tab positions in PageControlInput, compared with inputPage(); moving a tab means
// changing them too.
constexpr int FaderPageIndex = 0;
constexpr int GraphPageIndex = 1;
constexpr int BeamPageIndex = 2;
}

// The run mode is not stored separately: the checked buttons are the state, and code that needs
// the mode asks these two methods.
bool TBaseForm::conveyorStartsFromFirst() const { return conveyor_->SpeedButtonKonvSpisBegin->isChecked(); }
bool TBaseForm::conveyorRunsFromCurrent() const { return conveyor_->SpeedButtonKonvSpis->isChecked(); }

void TBaseForm::connectConveyor() {
    ConveyorPanel& c = *conveyor_;
    connect(&c, &ConveyorPanel::entryClicked, this, &TBaseForm::conveyorEntryClicked);
    connect(&c, &ConveyorPanel::entryRightPressed, this, &TBaseForm::assignConveyorEntry);
    connect(c.SpeedButtonKonvHand, &QToolButton::clicked, scenePlay_, &ScenePlayGroup::ModeStop);
    connect(c.SpeedButtonKonvOff, &QToolButton::clicked, scenePlay_, &ScenePlayGroup::ModeStop);
    connect(c.SpeedButtonKonvSpis, &QToolButton::clicked, this, [this] {
        KonveyrJob();
        scenePlay_->ModePlay();
    });
    connect(c.SpeedButtonKonvSpisBegin, &QToolButton::clicked, this, [this] {
        // Starting from the first show rewinds the conveyor before the job asks for its next step;
        // the plain run button above continues from the present position.
        conveyorModel_.setPosition(1);
        KonveyrJob();
        scenePlay_->ModePlay();
    });
    connect(c.SpeedButtonKonvNew, &QToolButton::clicked, this, &TBaseForm::SpeedButtonKonvNewClick);
    // In a run the tick leaves the wrap to the conveyor, so the old show's
    // scene 0 never goes out between two shows.
    for (QToolButton* mode : {c.SpeedButtonKonvHand, c.SpeedButtonKonvSpis, c.SpeedButtonKonvSpisBegin, c.SpeedButtonKonvOff})
        connect(mode, &QToolButton::toggled, this, [this] {
            // Recomputed from both run buttons at each toggle, so the value ends up right in
            // whatever order the buttons change. Relaxed order is enough because the flag
            // publishes no other data.
            engine_->controls().conveyorRun.store(conveyorStartsFromFirst() || conveyorRunsFromCurrent(),
                                                  std::memory_order_relaxed);
        });
}

void TBaseForm::KonveyrJob() {
    // The job names two entries by number, with 0 meaning none: one to load and one to label.
    // Loading comes first, so the scene reset and the final refresh act on the new show. With
    // labelled = 3 the label reads "3 " followed by the show's short name.
    const orv::Conveyor::Job job = conveyorModel_.next();
    if (job.load != 0) loadConveyorShow(QString::fromStdString(conveyorModel_.entry(job.load).path));
    image_.set(orv::param::CurrentScene, 0);
    if (job.labelled != 0)
        conveyor_->LabelKonveyr->setText(QString::number(job.labelled) + QStringLiteral(" ") +
                                         QString::fromStdString(orv::showShortName(openFileName_.toStdString())));
    ReturnPageControlAll();
}

void TBaseForm::showConveyorActive() {
    // Entries count from 1 and buttons from 0, so entry 1 is shown by button 0.
    for (int n = 1; n <= orv::Conveyor::Entries; ++n)
        conveyor_->entryButtons[static_cast<std::size_t>(n - 1)]->setChecked(conveyorModel_.entry(n).active);
}

void TBaseForm::conveyorEntryClicked(int n) {
    // The model takes over the button's new state before the job runs, since in hand mode the job
    // then changes the selection itself.
    conveyorModel_.entry(n).active = conveyor_->entryButtons[static_cast<std::size_t>(n - 1)]->isChecked();
    conveyorEntryJob(n);
}

// Compose and run modes: the click has flipped the entry, nothing more.
void TBaseForm::conveyorEntryJob(int n) {
    // Only hand mode loads a show at once. An empty entry is still selected there, but the current
    // show stays loaded.
    if (!conveyor_->SpeedButtonKonvHand->isChecked()) return;
    conveyorModel_.selectOnly(n);
    showConveyorActive();
    if (!conveyorModel_.entry(n).filled()) return;
    openFileName_ = QString::fromStdString(conveyorModel_.entry(n).path);
    ManualLoad();
}

void TBaseForm::ManualLoad() {
    // Uses openFileName_, which the caller must set first. Scene 0 is chosen after the load, so
    // the refresh shows the new show from its start.
    loadConveyorShow(openFileName_);
    image_.set(orv::param::CurrentScene, 0);
    conveyor_->LabelKonveyr->setText(QString::fromStdString(orv::showShortName(openFileName_.toStdString())));
    ReturnPageControlAll();
}

void TBaseForm::SpeedButtonKonvNewClick() {
    // Refusing leaves both the model and the panel untouched.
    if (!dialogs_->confirm(this, QStringLiteral("Удалить все файлы конвейра ? "))) return;
    conveyorModel_.clear();
    conveyor_->showEntries(conveyorModel_.paths(), true);
    showConveyorActive();
}

void TBaseForm::connectKeys() {
    KeyControl::Targets t;
    t.window = this;
    t.states = &states_;
    t.showKey = [this](const QString& text) { options_->LabelKeySp->setText(text); };
    t.stopPlaying = [this] { stopPlaying(); };
    t.startShow = [this] { scenePlay_->ModePlay(); };
    t.stopShow = [this] { scenePlay_->ModeStop(); };
    // A key goes straight to the job without flipping the entry's button, so outside hand mode it
    // does nothing.
    t.conveyorEntry = [this](int n) { conveyorEntryJob(n); };
    t.wheelPage = [this] { return wheelOnPage(); };
    t.wheel = [this](int delta) { FormMouseWheel(delta); };
    keys_ = new KeyControl(std::move(t), this);
    connect(faderPage_, &FaderPage::nameBoxClicked, keys_, &KeyControl::Edit1Click);
}

bool TBaseForm::wheelOnPage() {
    const int page = inputPage();
    return page == FaderPageIndex || page == GraphPageIndex || page == BeamPageIndex;
}

// The fader page moves one channel a notch (one turn of more than two
// notches at once runs to the end); the graph steps its channel and the beam
// editor its first pair.
void TBaseForm::FormMouseWheel(int delta) {
    QScrollBar* stepped = inputPage() == BeamPageIndex    ? beam_->pairs[0]
                          : inputPage() == GraphPageIndex ? graph_->ScrollBarChanellGrafik
                                                          : nullptr;
    if (stepped) {
        // Only the sign of delta counts here, so a fast turn still moves one step; the scroll bar
        // keeps the value within its range.
        stepped->setValue(stepped->value() + (delta > 0 ? 1 : -1));
        return;
    }
    if (inputPage() != FaderPageIndex) return;
    QScrollBar* bar = faderPage_->ScrolbarVertPos;
    // From 10, a delta of 120 or 240 gives 11, while 360 jumps to the maximum and -360 to 0. A
    // step past either end is clamped by setValue.
    int offset = bar->value() + (delta > 0 ? 1 : -1);
    if (delta > 250) offset = bar->maximum();
    if (delta < -250) offset = 0;
    bar->setValue(offset);
}
