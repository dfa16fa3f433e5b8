/*
 * Runs the conveyor, a numbered list of shows that are loaded by hand or one after another. A
 * click on an entry goes to the registry as a named command, which flips the entry in the model
 * and then does its job, at once or when the beat it waits for comes. The model holds which
 * entries are active and the buttons are set from it, so a change to the model is followed by
 * showActive. The mode in the shared console state decides what a press does: only in hand mode
 * does it load a show. In the run modes KonveyrJob asks the model for the next show instead.
 */
#include "console/ConveyorCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "console/ShowFiles.h"
#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "controls/Dialogs.h"
#include "controls/PathText.h"
#include "controls/RegistryBinding.h"
#include "controls/StateControls.h"
#include "effects/Conveyor.h"
#include "effects/ConveyorLabels.h"
#include "effects/ConveyorPanel.h"
#include "show/ShowImage.h"

ConveyorCommands::ConveyorCommands(orv::Conveyor& model, orv::ShowImage& image, ConveyorPanel& panel, orv::ConsoleState& states,
                                   ShowFiles& files, Dialogs& dialogs, QWidget* dialogParent, Hooks hooks, QObject* parent)
    : QObject(parent),
      model_(model),
      image_(image),
      panel_(panel),
      states_(states),
      files_(files),
      dialogs_(dialogs),
      dialogParent_(dialogParent),
      hooks_(std::move(hooks)) {
    bindButton(panel.CheckBoxKeyKonveyr, states.conveyorKeys);
    // A button's place in this list is its mode number, which chooseMode casts to
    // orv::ConveyorMode. The name lists in registerControls follow the same order, so all of them
    // must change together.
    const std::vector<QAbstractButton*> modes{panel.SpeedButtonKonvHand, panel.SpeedButtonKonvSpis,
                                              panel.SpeedButtonKonvSpisBegin, panel.SpeedButtonKonvOff};
    bindChoice(modes, states.conveyorMode);
    for (int m = 0; m < static_cast<int>(modes.size()); ++m)
        connect(modes[static_cast<std::size_t>(m)], &QToolButton::clicked, this, [this, m] { chooseMode(m); });
    connect(&panel, &ConveyorPanel::entryClicked, this, &ConveyorCommands::conveyorEntryClicked);
    connect(&panel, &ConveyorPanel::entryRightPressed, this, &ConveyorCommands::assignConveyorEntry);
    connect(panel.SpeedButtonKonvNew, &QToolButton::clicked, this, &ConveyorCommands::SpeedButtonKonvNewClick);
}

void ConveyorCommands::registerControls(orv::ControlRegistry& registry) {
    // Kept for conveyorEntryClicked, so the registry must outlive the clicks. The commands and the
    // listener registered below capture this object, which in turn must live as long as the
    // registry can call them.
    registry_ = &registry;
    // Each by its name by meaning, the desk's objectName its alias.
    orv::registerFlag(registry, "conveyor/keys", states_.conveyorKeys);
    registry.addAlias("CheckBoxKeyKonveyr", "conveyor/keys");
    const char* modeNames[] = {"SpeedButtonKonvHand", "SpeedButtonKonvSpis", "SpeedButtonKonvSpisBegin", "SpeedButtonKonvOff"};
    const char* modeMeanings[] = {"conveyor/manual", "conveyor/run", "conveyor/run/first", "conveyor/off"};
    for (int m = 0; m < 4; ++m) {
        // A mode chosen from outside runs the same chooseMode as the desk's button, with its
        // loading, playing or stopping.
        orv::registerChoiceItem(registry, modeMeanings[m], states_.conveyorMode, m, [this, m] { chooseMode(m); });
        registry.addAlias(modeNames[m], modeMeanings[m]);
    }
    for (int n = 1; n <= orv::Conveyor::Entries; ++n) {
        // Entries count from 1 and buttons from 0: entry 1 has entryButtons[0].
        QToolButton* button = panel_.entryButtons[static_cast<std::size_t>(n - 1)];
        const std::string meaning = "conveyor/" + std::to_string(n);
        // The desk's click goes through the model too (conveyorEntryClicked): a press on the beat waits from there as well.
        registerCommand(registry, QString::fromStdString(meaning), nullptr, [this, n] {
            // The flip belongs to the command and not to the click, so a press that waits for the
            // beat leaves the entry as it was until it lands.
            orv::ConveyorEntry& entry = model_.entry(n);
            entry.active = !entry.active;
            showActive();
            conveyorEntryJob(n);
        });
        registry.addAlias(button->objectName().toStdString(), meaning);
        // A conveyor key's action (entries 1..19 have keys): the entry's job,
        // the entry not flipped.
        if (n <= ConveyorKeyEntries)
            registerCommand(registry, QStringLiteral("conveyor/job/%1").arg(n), nullptr, [this, n] { conveyorEntryJob(n); });
    }
    // An entry whose show waits for the beat is marked until it loads.
    registry.listen([this](const orv::ControlInfo& c, int waiting) {
        // An entry and its key's job mark the same button: wait/conveyor/12 and
        // wait/conveyor/job/12 both give entryButtons[11].
        for (const char* prefix : {"wait/conveyor/job/", "wait/conveyor/"}) {
            if (!c.name.starts_with(prefix)) continue;
            const std::string number = c.name.substr(std::string_view(prefix).size());
            // The mode controls share the second prefix. For wait/conveyor/run/first the rest is
            // run/first, which is no number and is skipped before stoi could throw on it.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
            const int n = std::stoi(number);
            if (n < 1 || n > orv::Conveyor::Entries) return;
            QToolButton* button = panel_.entryButtons[static_cast<std::size_t>(n - 1)];
            button->setProperty("waiting", waiting != 0);
            button->setStyleSheet(waiting ? QStringLiteral("QToolButton { background: #f5b400; }") : QString());
            return;
        }
    });
}

bool ConveyorCommands::running() const {
    const auto mode = static_cast<orv::ConveyorMode>(states_.conveyorMode.value());
    return mode == orv::ConveyorMode::RunFromCurrent || mode == orv::ConveyorMode::RunFromFirst;
}

void ConveyorCommands::chooseMode(int mode) {
    // The state is set first, so running() already answers for the new mode when the show is
    // loaded and the hooks are called.
    states_.conveyorMode.set(mode);
    switch (static_cast<orv::ConveyorMode>(mode)) {
        case orv::ConveyorMode::Hand:
        case orv::ConveyorMode::Compose: hooks_.stop(); break;
        // Starting from the first entry differs only in setting the position back; the rest is
        // shared by falling through. The show is loaded before play starts.
        case orv::ConveyorMode::RunFromFirst: model_.setPosition(1); [[fallthrough]];
        case orv::ConveyorMode::RunFromCurrent:
            KonveyrJob();
            hooks_.play();
            break;
    }
}

// One step of the run: the model names the entry to load and the entry to show in the label, and 0
// in either means none. The scene goes back to 0 even when nothing is loaded.
void ConveyorCommands::KonveyrJob() {
    const orv::Conveyor::Job job = model_.next();
    if (job.load != 0) files_.loadConveyorShow(pathToQString(model_.entry(job.load).path), true);
    image_.set(orv::param::CurrentScene, 0);
    // The file name is read after the load above. The entry's number stands before it, as in "3
    // name", while ManualLoad shows the name alone.
    if (job.labelled != 0)
        panel_.LabelKonveyr->setText(QString::number(job.labelled) + QStringLiteral(" ") +
                                     pathToQString(orv::showShortName(qStringToPath(files_.openFileName()))));
    hooks_.refresh();
}

void ConveyorCommands::showActive() {
    // setChecked emits no clicked signal, so bringing the buttons in line does not count as a
    // press.
    for (int n = 1; n <= orv::Conveyor::Entries; ++n)
        panel_.entryButtons[static_cast<std::size_t>(n - 1)]->setChecked(model_.entry(n).active);
}

// The click has flipped the button: the entry's command flips the entry
// (now, or on the beat it waits for), and the buttons show the entries.
void ConveyorCommands::conveyorEntryClicked(int n) {
    // Before registerControls has run there is no command to send, so the button's new state is
    // taken into the model and the job is done at once.
    if (!registry_) {
        model_.entry(n).active = panel_.entryButtons[static_cast<std::size_t>(n - 1)]->isChecked();
        conveyorEntryJob(n);
        return;
    }
    // Puts the button back as the entry stands, because the command makes the flip itself. With
    // entry 5 off, the click checks its button, this unchecks it, and the command turns the entry
    // on and checks the button again.
    showActive();
    registry_->set("conveyor/" + std::to_string(n), 1, orv::ChangeOrigin::Desk);
}

// Compose and run modes: the click has flipped the entry, nothing more.
void ConveyorCommands::conveyorEntryJob(int n) {
    if (static_cast<orv::ConveyorMode>(states_.conveyorMode.value()) != orv::ConveyorMode::Hand) return;
    // In hand mode this comes after the command's flip, so the selection made here is what the
    // buttons show. An entry with no file is still selected, but the open show stays.
    model_.selectOnly(n);
    showActive();
    if (!model_.entry(n).filled()) return;
    // ManualLoad takes its file from the open file name, so the name must be set before the call.
    files_.setOpenFileName(pathToQString(model_.entry(n).path));
    ManualLoad();
}

void ConveyorCommands::ManualLoad() {
    files_.loadConveyorShow(files_.openFileName(), false);  // the operator's own choice: a failure gets its box
    image_.set(orv::param::CurrentScene, 0);
    panel_.LabelKonveyr->setText(pathToQString(orv::showShortName(qStringToPath(files_.openFileName()))));
    hooks_.refresh();
}

void ConveyorCommands::assignConveyorEntry(int n) {
    const QString chosen = files_.chooseShow();
    // An empty choice leaves the entry as it was. A chosen file is only stored and shown here;
    // loading it takes a press or a run.
    if (chosen.isEmpty()) return;
    model_.entry(n).path = qStringToPath(chosen);
    panel_.showEntry(n, model_.entry(n).path);
    hooks_.refresh();  // the entries' captions are shown elsewhere too (the remote)
}

void ConveyorCommands::SpeedButtonKonvNewClick() {
    if (!dialogs_.confirm(dialogParent_, QStringLiteral("Удалить все файлы конвейра ? "))) return;
    // The model is emptied first, since the panel's entries and the buttons are then filled from
    // it.
    model_.clear();
    panel_.showEntries(model_.paths(), true);
    showActive();
    hooks_.refresh();
}
