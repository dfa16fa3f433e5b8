// TBaseForm: the console's main window. It composes: it makes the panels on
// the console's parts, wires them to each other and to the control
// registry, and runs start-up and close. The work itself lives in the
// panels, the show-file commands, the conveyor's commands and the core.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "console/ChannelClearing.h"
#include "console/ConsoleParts.h"
#include "console/ConveyorCommands.h"
#include "console/InterfaceWatch.h"
#include "console/MainMenu.h"
#include "console/MainToolBar.h"
#include "console/ShowFiles.h"
#include "controls/ControlRegistry.h"
#include "editors/GraphZoom.h"
#include "editors/HandScan.h"

class AutomataPage;
class BeamEditorPage;
class ChannelColourPage;
class CoderPage;
class ConsoleSettings;
class ConveyorPanel;
class CopyPage;
class Dialogs;
class FaderPage;
class GraphPage;
class KeyControl;
class LevelsPage;
class NameCopyGroup;
class OptionsPage;
class PictureEditorHost;
class PicturesPage;
class QTabWidget;
class QTimer;
class RatePage;
class SceneCommands;
class ScenePlayGroup;
class TStaticForm;
class WindowSteps;
class OperatorReports;
class TBaseForm;

// The console's close order: every step of the window's close, with the 3D
// window closed second.
void closeInOrder(TBaseForm& window, QWidget* view3d);
// The picture editor and hand-scan windows on the console's parts, children of the window.
void makeHelperWindows(TBaseForm& window, ConsoleParts& parts);

class TBaseForm : public QMainWindow {
    Q_OBJECT
public:
    // parts: made by the program's start and outliving the window; dialogs:
    // where questions and file choices go (nullptr: real dialogs). The tick
    // waits for startOutput(), so whatever follows its frames is in place first.
    explicit TBaseForm(ConsoleParts& parts, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    // A window with parts of its own on the given driver (tests, measurements).
    explicit TBaseForm(std::unique_ptr<orv::DmxDriver> driver, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TBaseForm() override;

    void startOutput();
    // Closes without the save dialog, keeping the show in the safety copy
    // (a termination signal: nobody may be there to answer).
    void closeWithoutQuestions();
    void writeSafetyCopy() { core_.writeSafetyCopy(); }
    // The display is gone: the safety copy and the tick stopped, nothing more.
    void lastWords();
    void setCloseOrder(std::function<void()> order) { closeOrder_ = std::move(order); }
    // The close order's steps: the colour-edit file, (the 3D window), the
    // output released, the show offered for saving, the settings.
    void saveColourEdit();
    void releaseOutput();
    void offerSaveOnClose();
    void writeSettingsOnClose();

    void attachPictureEditor(TStaticForm* editor);
    void attachHandScan(THandScanForm* window);
    PictureEditorHost& pictureEditorHost();
    THandScanForm::Hooks handScanHooks();
    void setView3DWindow(QWidget* window) { view3d_ = window; }
    void show3D();
    // "Монитор DMX", made when first asked for.
    void showDmxMonitor();

    // Every control an outside surface may drive, by its objectName.
    orv::ControlRegistry& controls() { return controls_; }
    orv::Quantizer& quantizer() { return parts_.quantizer; }
    // A message box for what the operator must know (quietly logged while
    // the window closes without questions).
    void reportToOperator(const QString& text);
    orv::ConsoleCore& core() { return core_; }
    orv::ConsoleState& states() { return states_; }
    orv::ShowImage& image() { return core_.image(); }
    orv::ColorEditData& colorEdit() { return core_.colorEdit(); }
    orv::FixtureTable& fixtures() { return core_.fixtures(); }
    orv::StageFeed& stageFeed() { return core_.stageFeed(); }
    orv::OutputEngine& engine() { return parts_.engine; }
    orv::UsbLink& usb() { return parts_.usb; }
    orv::OlaOutput& ola() { return parts_.ola; }
    Dialogs& dialogs() { return *dialogs_; }
    const MainMenu& menu() const { return menu_; }
    ScenePlayGroup& scenePlay() { return *scenePlay_; }
    ConveyorPanel& conveyor() { return *conveyor_; }
    FaderPage& faderPage() { return *faderPage_; }
    RatePage& rates() { return *rates_; }
    LevelsPage& levels() { return *levels_; }
    ChannelColourPage& colourPage();
    NameCopyGroup& nameCopy();
    SceneCommands& scenes() { return *scenes_; }
    CoderPage& coder() { return *coder_; }
    OptionsPage& options() { return *options_; }
    AutomataPage& automata() { return *automata_; }
    BeamEditorPage& beamEditor() { return *beam_; }
    GraphPage& graphPage() { return *graph_; }
    THandScanForm& handScan() { return *handScan_; }
    PicturesPage& pictures() { return *pictures_; }
    TStaticForm& staticForm() { return *staticForm_; }
    KeyControl& keys() { return *keys_; }
    const orv::GraphZoom& graphZoom() const { return graphZoom_; }
    const orv::PictureEditSession& pictureSession() const { return core_.pictureSession(); }
    TickPriority tickPriority() const { return watch_->tickPriority(); }
    QString captionPrefix() const { return watch_->captionPrefix(); }
    int inputPage() const;
    void paintWindow(const QColor& colour);

    // Brings every display in line with the show image.
    void ReturnPageControlAll();
    void ReturnDataSystem();
    void SetColorAll();
    void OutStatus(const QString& text) { watch_->OutStatus(text); }
    void showInterfaceStatus();
    void showOlaStatus() { watch_->showOlaStatus(); }
    void TimerPollingTimer() { watch_->TimerPollingTimer(); }

    // The show-file commands (menu, tool bar, the file a file manager hands
    // over), the conveyor's, and the menu's clearing of the channels' names,
    // name colours, gobo hints and separator colours.
    ShowFiles& files() { return *files_; }
    ConveyorCommands& conveyorCommands() { return *conveyorCommands_; }
    ChannelClearing& clearing() { return *clearing_; }

signals:
    // The displays were brought in line with the show image (a beat, an
    // edit, a show opened): whoever shows its state elsewhere looks again.
    void refreshed();
    // The window closed, its close order run: the program ends with it,
    // whatever other windows were opened or closed before.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The input pages that take the wheel or refresh on their own.
    static constexpr int FaderPageIndex = 0, GraphPageIndex = 1, BeamPageIndex = 2, AutomataPageIndex = 4;
    TBaseForm(std::unique_ptr<ConsoleParts> own, ConsoleParts* parts, Dialogs* dialogs, QWidget* parent);
    void buildLayout();
    void buildInputPages();
    void buildRightColumn(QWidget* central);
    void connectCommands();
    void connectKeys();
    void FormCreate();
    void FormClose();
    void setCaption(const QString& name) { setWindowTitle(watch_->captionPrefix() + name); }
    void refreshCaption();
    void displayTick(std::int64_t tickNs);
    void closePictureEditor();

    std::unique_ptr<ConsoleParts> ownParts_;  // only without the program's start
    ConsoleParts& parts_;
    orv::ConsoleCore& core_ = parts_.core;
    orv::ConsoleState& states_ = parts_.states;
    orv::ControlRegistry& controls_ = parts_.controls;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_ = nullptr;
    orv::GraphZoom graphZoom_{};

    MainMenu menu_;
    MainToolBar tools_;
    QTabWidget* PageControlInput = nullptr;
    QTabWidget* PageControlUst = nullptr;
    ScenePlayGroup* scenePlay_ = nullptr;
    ConveyorPanel* conveyor_ = nullptr;
    FaderPage* faderPage_ = nullptr;
    RatePage* rates_ = nullptr;
    LevelsPage* levels_ = nullptr;
    CopyPage* copyPage_ = nullptr;
    CoderPage* coder_ = nullptr;
    SceneCommands* scenes_ = nullptr;
    OptionsPage* options_ = nullptr;
    class DmxMonitorForm* dmxMonitor_ = nullptr;
    AutomataPage* automata_ = nullptr;
    BeamEditorPage* beam_ = nullptr;
    GraphPage* graph_ = nullptr;
    THandScanForm* handScan_ = nullptr;
    PicturesPage* pictures_ = nullptr;
    TStaticForm* staticForm_ = nullptr;
    KeyControl* keys_ = nullptr;
    ShowFiles* files_ = nullptr;
    ConveyorCommands* conveyorCommands_ = nullptr;
    InterfaceWatch* watch_ = nullptr;
    ChannelClearing* clearing_ = nullptr;
    std::unique_ptr<ConsoleSettings> settings_;
    std::unique_ptr<WindowSteps> steps_;  // what the show's reset and the picture editor ask of the panels
    std::unique_ptr<OperatorReports> reports_;
    QPointer<QWidget> view3d_;
    QTimer* Timerstrob = nullptr;

    bool closed_ = false;
    bool shownOnce_ = false;
    bool outputReleased_ = false;
    std::function<void()> closeOrder_;
};
