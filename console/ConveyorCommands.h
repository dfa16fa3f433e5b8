// The show conveyor's commands on the conveyor panel: its mode buttons, the
// entries' clicks and keys, the assignment of a show to an entry, and the
// next show of a run.
#pragma once

#include <QObject>
#include <functional>

class ConveyorPanel;
class Dialogs;
class ShowFiles;
namespace orv {
struct ConsoleState;
}
class QWidget;
namespace orv {
class ControlRegistry;
class Conveyor;
class ShowImage;
}  // namespace orv

// Conveyor entries 1..19 have keys (two rows of letters); entry 20 has none.
inline constexpr int ConveyorKeyEntries = 19;

class ConveyorCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> refresh;  // every display follows the show image
        std::function<void()> play;     // the show starts, as the play button starts it
        std::function<void()> stop;     // and stops
    };

    ConveyorCommands(orv::Conveyor& model, orv::ShowImage& image, ConveyorPanel& panel, orv::ConsoleState& states,
                     ShowFiles& files, Dialogs& dialogs, QWidget* dialogParent, Hooks hooks, QObject* parent = nullptr);

    // The mode buttons, the entries and "clear the list" in the registry.
    void registerControls(orv::ControlRegistry& registry);

    // The next active entry's show, from scene 0 (a run's turn at the wrap).
    void KonveyrJob();
    bool running() const;
    // A mode button pressed: its state and what the press does.
    void chooseMode(int mode);
    // SpeedButton<n>job: hand mode selects entry n alone and loads its show.
    void conveyorEntryJob(int n);
    // A click on entry n: it flips, then its job.
    void conveyorEntryClicked(int n);
    void assignConveyorEntry(int n);  // SpeedButton<n>MouseDown, right button
    void SpeedButtonKonvNewClick();
    void ManualLoad();

private:
    void showActive();

    orv::Conveyor& model_;
    orv::ShowImage& image_;
    ConveyorPanel& panel_;
    orv::ConsoleState& states_;
    ShowFiles& files_;
    Dialogs& dialogs_;
    QWidget* dialogParent_;
    Hooks hooks_;
    orv::ControlRegistry* registry_ = nullptr;  // once registered: the desk's clicks go through it
};
