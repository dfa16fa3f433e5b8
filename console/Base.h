// TBaseForm: the console's main window. It works on the console's parts
// (the core, the output engine, the interface link), composes the panels and
// keeps the operations that cut across them: start-up and close, the show
// files, the full refresh and the status line.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "console/ConsoleParts.h"
#include "console/ControlState.h"
#include "console/MainMenu.h"
#include "console/MainToolBar.h"
#include "console/RealtimeBroker.h"
#include "core/ConsoleCore.h"
#include "editors/GraphZoom.h"
#include "editors/HandScan.h"
#include "effects/Conveyor.h"
#include "effects/PictureEditorHost.h"
#include "effects/StaticPictures.h"
#include "show/ColorEdit.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "show/ShowReset.h"
#include "show/ShowImage.h"
#include "view3d/FixtureTable.h"
#include "view3d/StageFeed.h"

class AutomataPage;
class BeamEditorPage;
class GraphPage;
class ChannelColourPage;
class PicturesPage;
class TStaticForm;
class CoderPage;
class ConveyorPanel;
class CopyPage;
class Dialogs;
class FaderPage;
class KeyControl;
class LevelsPage;
class NameCopyGroup;
class OptionsPage;
class RatePage;
class SceneCommands;
class QLabel;
class QSocketNotifier;
class QTabWidget;
class QTimer;
class ScenePlayGroup;

class TBaseForm;
// The console's close order: every step of the window's close, with the 3D
// window closed second.
void closeInOrder(TBaseForm& window, QWidget* view3d);
// The main window's helper windows, the picture editor and the hand scan,
// on the console's parts, children of the window.
void makeHelperWindows(TBaseForm& window, ConsoleParts& parts);

class TBaseForm : public QMainWindow, private orv::ShowResetHooks, private PictureEditorHost {
    Q_OBJECT
public:
    // parts: made by the program's start, which outlive the window;
    // dialogs: where questions and file choices go (nullptr: real dialogs).
    // The output tick waits for startOutput(), so that whatever follows the
    // tick's frames is in place before the first one.
    explicit TBaseForm(ConsoleParts& parts, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    // A window with parts of its own on the given interface driver, their
    // frames followed as the program's start would (tests, measurements).
    explicit TBaseForm(std::unique_ptr<orv::DmxDriver> driver, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TBaseForm() override;

    // Starts the output tick (once).
    void startOutput();

    // Closes without the save dialog, keeping the show in the safety copy
    // instead (a termination signal: nobody may be there to answer).
    void closeWithoutQuestions();
    // The safety copy, written on every way out that can still run code.
    void writeSafetyCopy();
    // From an exit handler when the display connection is lost: the safety
    // copy and the tick stopped, nothing that needs the window system.
    void lastWords();
    // The close order, set by the program's start, which owns the 3D window;
    // without one the window runs closeInOrder with its own 3D window.
    void setCloseOrder(std::function<void()> order) { closeOrder_ = std::move(order); }
    // Its steps, in this order: the colour-edit file, the 3D window closed
    // (by whoever holds it), the output stopped and the device closed, the
    // show offered for saving (a quiet close autosaves instead), the settings.
    void saveColourEdit();
    void releaseOutput();
    void offerSaveOnClose();
    void writeSettingsOnClose();

    // The picture editor and the hand-scan window: made by the program's
    // start (makeHelperWindows) on the same parts; the menu items and tool
    // buttons open them.
    void attachPictureEditor(TStaticForm* editor);
    void attachHandScan(THandScanForm* window);
    PictureEditorHost& pictureEditorHost() { return *this; }
    // What the hand-scan window asks of the main window.
    THandScanForm::Hooks handScanHooks();

    // The secondary window closed by the close sequence.
    void setView3DWindow(QWidget* window) { view3d_ = window; }
    // SpeedButton3DonClick: shows the 3D window.
    void show3D();
    orv::FixtureTable& fixtures() { return fixtures_; }
    orv::StageFeed& stageFeed() { return stageFeed_; }
    TickPriority tickPriority() const { return tickPriority_; }
    orv::OlaOutput& ola() { return *ola_; }
    void showOlaStatus();

    orv::ConsoleCore& core() { return core_; }
    ControlStates& states() { return states_; }
    orv::ShowImage& image() { return image_; }
    orv::OutputEngine& engine() { return *engine_; }
    orv::UsbLink& usb() { return *usb_; }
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
    const orv::PictureEditSession& pictureSession() const { return pictureSession_; }
    Dialogs& dialogs() { return *dialogs_; }
    orv::ColorEditData& colorEdit() { return colorEdit_; }
    int inputPage() const;
    // Paints the window's background (the show colour, or the system's).
    void paintWindow(const QColor& colour);
    QString captionPrefix() const { return captionPrefix_; }
    QString saveFileName() const { return saveFileName_; }
    bool fileNameKnown() const { return fileNameKnown_; }
    const orv::GraphZoom& graphZoom() const { return graphZoom_; }
    const orv::Conveyor& conveyorModel() const { return conveyorModel_; }
    KeyControl& keys() { return *keys_; }

    // Brings every display in line with the show image.
    void ReturnPageControlAll();
    void ReturnDataSystem();
    void SetColorAll();
    // A short message in status-bar panel 0, cleared after two seconds.
    void OutStatus(const QString& text);
    void showInterfaceStatus();

    // Show files.
    void NewItemClick();
    void OpenItemClick();
    // Opens a show by its path, as the open command does after its dialog
    // (also the path a file manager hands the program).
    void openShow(const QString& path);
    void SaveItemClick() { SaveFile(); }
    void SaveAsItemClick();
    // quiet: a failure goes to the status line instead of a message box (a
    // conveyor load must never hold a playing show behind a modal box).
    bool BlocOpenFile(bool quiet = false);
    void SaveFile();
    bool SaveFileAs();
    void TimerAvtoSaveTimer();

    // Show conveyor.
    void KonveyrJob();
    bool conveyorStartsFromFirst() const;
    bool conveyorRunsFromCurrent() const;
    // SpeedButton<n>job: hand mode selects entry n alone and loads its show.
    void conveyorEntryJob(int n);
    void conveyorEntryClicked(int n);
    void assignConveyorEntry(int n);  // SpeedButton<n>MouseDown, right button
    void SpeedButtonKonvNewClick();
    void ManualLoad();

    void TimerPollingTimer();
    void ClearNameChannelItemClick();
    void itemColorClick();
    void itemGrafHintClick();
    void itemColSplitClick();
    void AboutItemClick();
    void HelpItemClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectCommands();
    void FormCreate();
    // On any close: the picture editor hands the show back and the safety
    // copy is written, then the close order runs, once.
    void FormClose();
    void ClearAll();
    void clearSceneBuffer() override;
    void clearOutputFrame() override;
    void forgetUndoAndFileName() override;
    void showUntitledCaption() override;
    void resetPagesAndSelection() override;
    void stopPlaying() override;
    void applyTempo() override;
    // The picture editor's borrowing of the main window.
    void stopShowForPictures() override;
    void selectionToRow() override;
    void selectionFromRow() override;
    void setPlayButtonVisible(bool visible) override;
    void setCrossfadeOff() override;
    void refreshPages() override { ReturnPageControlAll(); }
    void refreshFaders() override;
    void storeUndoImage() override;
    void restoreUndoImage() override;
    bool confirmPictures(const std::string& question) override;
    void closePictureEditor();
    void resetGraphZoom() override;
    void setCaption(const QString& name);
    void refreshCaption();
    void reportFileError(const QString& detail);
    void reportToOperator(const QString& text);
    void firstStart();
    void startTick();
    void applyBlackoutBlink();
    // The output tick's display clock: the fader page's refresh and the 3D
    // view's strobe phase.
    void displayTick(std::int64_t tickNs);
    void loadConveyorShow(const QString& path);
    void connectConveyor();
    void connectKeys();
    void showConveyorActive();
    bool wheelOnPage();
    void FormMouseWheel(int delta);
    void showDiskSpace();

    TBaseForm(std::unique_ptr<ConsoleParts> own, ConsoleParts* parts, Dialogs* dialogs, QWidget* parent);

    // The console's state apart from the window; the names below are the
    // window's short ways to its parts.
    std::unique_ptr<ConsoleParts> ownParts_;  // only without the program's start
    ConsoleParts& parts_;
    orv::ConsoleCore& core_ = parts_.core;
    orv::ShowImage& image_ = core_.image();
    orv::ColorEditData& colorEdit_ = core_.colorEdit();
    orv::FixtureTable& fixtures_ = core_.fixtures();
    orv::StageFeed& stageFeed_ = core_.stageFeed();
    std::int64_t strobeToggledNs_ = 0;  // display-clock time of the strobe's last change
    orv::Conveyor& conveyorModel_ = core_.conveyor();
    orv::PictureEditSession& pictureSession_ = core_.pictureSession();
    ControlStates states_;
    orv::UsbLink* const usb_ = &parts_.usb;
    orv::OutputEngine* const engine_ = &parts_.engine;
    orv::OlaOutput* const ola_ = &parts_.ola;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_ = nullptr;

    QTimer* Timerstrob = nullptr;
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
    AutomataPage* automata_ = nullptr;
    BeamEditorPage* beam_ = nullptr;
    GraphPage* graph_ = nullptr;
    THandScanForm* handScan_ = nullptr;
    PicturesPage* pictures_ = nullptr;
    TStaticForm* staticForm_ = nullptr;
    KeyControl* keys_ = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QWidget* blackoutButton_ = nullptr;  // SpeedButtonBlackOut, once the fader page has it
    QPointer<QWidget> view3d_;
    QTimer* TimerPolling = nullptr;
    QTimer* TimerStatus = nullptr;
    QTimer* TimerAvtoSave = nullptr;
    QSocketNotifier* tickNews_ = nullptr;

    QString captionPrefix_;
    bool fileNameKnown_ = false;
    QString openFileName_;
    QString saveFileName_ = QStringLiteral("Unit_001");
    bool closed_ = false;
    bool startingUp_ = true;
    TickPriority tickPriority_ = TickPriority::Normal;
    bool shownOnce_ = false;
    QStringList startupMessages_;
    bool quietClose_ = false;
    bool outputReleased_ = false;
    std::function<void()> closeOrder_;
};
