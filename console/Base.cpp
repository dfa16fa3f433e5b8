#include "console/Base.h"

#include <QCloseEvent>
#include <QTimer>

#include "console/CoderPage.h"
#include "controls/ControlState.h"
#include "console/ColorGroup.h"
#include "console/CommandWiring.h"
#include "console/ConsoleControls.h"
#include "console/ConsoleSettings.h"
#include "console/CopyPage.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/OperatorReports.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/WindowSteps.h"
#include "controls/Dialogs.h"
#include "controls/Focus.h"
#include "controls/QtText.h"
#include "editors/BeamEditorPage.h"
#include "editors/GraphPage.h"
#include "effects/AutomataPage.h"
#include "effects/Static.h"
#include "show/AtomicFile.h"
#include "show/WorkingFolder.h"
#include "view3d/FixturePlacement.h"

TBaseForm::TBaseForm(ConsoleParts& parts, Dialogs* dialogs, QWidget* parent) : TBaseForm(nullptr, &parts, dialogs, parent) {}

TBaseForm::TBaseForm(std::unique_ptr<orv::DmxDriver> driver, Dialogs* dialogs, QWidget* parent)
    : TBaseForm(std::make_unique<ConsoleParts>(std::move(driver)), nullptr, dialogs, parent) {}

TBaseForm::TBaseForm(std::unique_ptr<ConsoleParts> own, ConsoleParts* parts, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), ownParts_(std::move(own)), parts_(parts ? *parts : *ownParts_) {
    if (ownParts_) ownParts_->listenToFrames();
    setObjectName(QStringLiteral("BaseForm"));
    setWindowTitle(QStringLiteral("ORVANTIS"));
    if (!dialogs) ownDialogs_ = std::make_unique<QtDialogs>();
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
    reports_ = std::make_unique<OperatorReports>(*dialogs_, this);

    menu_ = buildMainMenu(*this);
    tools_ = buildMainToolBar(*this);
    buildLayout();

    // The strobe's phase changes on the display clock; this timer only holds the interval.
    Timerstrob = named(new QTimer(this), "Timerstrob");
    Timerstrob->setInterval(300);

    steps_ = std::make_unique<WindowSteps>(WindowSteps::Parts{
        parts_, *faderPage_, *scenePlay_, *scenes_, *files_, *dialogs_, graphZoom_, *PageControlInput, *PageControlUst,
        [this] { ReturnPageControlAll(); }, [this](const QString& name) { setCaption(name); }, [this] { return static_cast<QWidget*>(staticForm_); }});
    connectCommands();
    registerDeskControls(parts_, *scenePlay_, *faderPage_, *pictures_, *levels_);
    conveyorCommands_->registerControls(controls_);
    connectKeys();
    FormCreate();
    takeNoFocusFromClicks(this);
    // A click on the window's background takes the focus from a field, so
    // the keys belong to the key map again.
    centralWidget()->setFocusPolicy(Qt::ClickFocus);
    files_->startAutoSave();
    if (ownParts_) makeHelperWindows(*this, *ownParts_);  // without the program's start, as it would
}

// The panels go first, while the show image and the engine they point at
// still exist (a name box losing focus on its way out still stores its name).
TBaseForm::~TBaseForm() {
    releaseOutput();
    // Left in place, the central widget would be deleted by the QWidget base destructor, after
    // members such as ownParts_ are gone. takeCentralWidget passes ownership to the caller, hence
    // the delete.
    delete takeCentralWidget();
}

void TBaseForm::connectCommands() {
    wireFileCommands(menu_, tools_, *files_);
    wireSceneCommands(menu_, tools_, *scenes_, *scenePlay_);
    connect(menu_.ExitItem, &QAction::triggered, this, &QWidget::close);
    // F1 opens the help at the section of the page shown.
    wireHelpCommands(menu_, tools_, *dialogs_, this, [this] { return inputPage(); });
    connect(menu_.DmxMonitorItem, &QAction::triggered, this, &TBaseForm::showDmxMonitor);
    // Auto-add: the menu check item and the tool button show one state.
    bindAction(menu_.AvtoDobScenaItem, states_.autoAdd);
    bindButton(tools_.SpeedButtonAVTOPLUS, states_.autoAdd);
    follow(states_.autoAdd, this, [this](bool) { OutStatus(QStringLiteral(" Автодобавление сцен ")); });

    clearing_ = new ChannelClearing(image(), colorEdit(), *options_->colour, *dialogs_, this,
                                    [this] { faderPage_->ReturnName(); }, [this] { ReturnPageControlAll(); });
    clearing_->connectMenu(menu_);
    connect(PageControlInput, &QTabWidget::currentChanged, this, [this] { ReturnPageControlAll(); });
}

void TBaseForm::connectKeys() {
    // The wheel steps the graph's channel or the beam editor's first pair on their pages, else the fader page.
    const auto stepped = [this]() -> QScrollBar* {
        return inputPage() == BeamPageIndex ? beam_->pairs[0] : inputPage() == GraphPageIndex ? graph_->ScrollBarChanellGrafik : nullptr;
    };
    keys_ = new KeyControl({this, &states_, &controls_, [this](const QString& text) { options_->LabelKeySp->setText(text); },
                            [this] { return inputPage() == FaderPageIndex || inputPage() == GraphPageIndex || inputPage() == BeamPageIndex; },
                            [this, stepped](int delta) { turnWheel(controls_, orv::PageControl, stepped(), delta); }},
                           this);
    keys_->followMenuShortcuts(findChildren<QAction*>());
    connect(faderPage_, &FaderPage::nameBoxClicked, keys_, &KeyControl::Edit1Click);
}

void TBaseForm::FormCreate() {
    orv::ensureWorkingFolder();
    orv::removeStaleTemporaries(orv::workingFolder());
    watch_->open();
    core_.startDefaults();
    engine().patch().reset();
    faderPage_->ReturnName();
    watch_->showDiskSpace();
    orv::ClearAll(image(), *steps_);

    settings_ = std::make_unique<ConsoleSettings>(ConsoleSettings::Parts{
        core_, *options_, *conveyor_, *files_, [this](const QString& text) { reportToOperator(text); }});
    const QString last = settings_->load();
    showOlaStatus();
    files_->setOpenFileName(last);
    if (!last.isEmpty()) files_->BlocOpenFile();

    ReturnPageControlAll();
    watch_->showInterfaceState();
    const orv::FileResult loaded = core_.loadColorEdit();
    if (loaded.status == orv::FileStatus::Missing && settings_->firstStart()) core_.firstStart();
    // A used folder that lost its colour file keeps the defaults, and is told so.
    else if (loaded.status == orv::FileStatus::Missing) reportToOperator(QStringLiteral("Файл -Color- не существует !"));
    else if (!loaded.ok()) files_->reportFileError(toQString(loaded.error));
    reports_->startedUp();
    fixtures().loadPlacement(colorEdit());
    options_->placement->selectFixture();
    faderPage_->UpdateColorEditAll();
    coder_->UpDateDmxCoder();
}

void TBaseForm::reportToOperator(const QString& text) { reports_->report(text); }

void TBaseForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (std::exchange(shownOnce_, true)) return;
    // At start the keys belong to the key map, not to the first field or button.
    centralWidget()->setFocus();
    reports_->windowShown();
}

void TBaseForm::lastWords() {
    // After FormClose the safety copy is already written, so there is nothing to add.
    if (closed_) return;
    writeSafetyCopy();
    engine().stopTick();
}

void TBaseForm::startOutput() {
    // Repeated calls are harmless, and output cannot be started again once the close has begun.
    if (engine().tickRunning() || closed_) return;
    watch_->startTick();
}

void TBaseForm::FormClose() {
    if (closed_) return;
    // Set before any step runs, because a dialog in the close order can let another close event
    // in; that one then returns at once.
    closed_ = true;
    closePictureEditor();  // the show gets its own scene 0 and selection back before anything is saved
    writeSafetyCopy();
    // A close order set from outside replaces the default entirely, so it has to call the window's
    // close steps itself.
    if (closeOrder_) closeOrder_();
    else closeInOrder(*this, view3d_);
}

// The tick stops before the device is closed, so no write can reach a closed handle.
void TBaseForm::releaseOutput() {
    // Reached both from the close order and from the destructor; the flag lets only the first call
    // act.
    if (std::exchange(outputReleased_, true)) return;
    engine().stopTick();
    watch_->close();
}

void TBaseForm::closeWithoutQuestions() {
    reports_->setQuiet();
    close();
}

void TBaseForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    emit closed();
}

void TBaseForm::ReturnPageControlAll() {
    ReturnDataSystem();
    SetColorAll();
    ReturnDataSystem();
    // Only the page in view is refreshed. The signal comes last, so listeners find the displays
    // already up to date.
    if (inputPage() == GraphPageIndex) graph_->refresh();
    if (inputPage() == BeamPageIndex) beam_->refresh();
    if (inputPage() == AutomataPageIndex) automata_->refreshAll();
    if (inputPage() == FaderPageIndex) faderPage_->refreshAll();
    emit refreshed();
}

int TBaseForm::inputPage() const { return PageControlInput->currentIndex(); }
ChannelColourPage& TBaseForm::colourPage() { return *scenePlay_->colourPage; }
NameCopyGroup& TBaseForm::nameCopy() { return *copyPage_->names; }

void TBaseForm::refreshCaption() {
    // An empty name leaves the present title as it is.
    if (const QString name = files_->captionName(); !name.isEmpty()) setCaption(name);
}

void TBaseForm::ReturnDataSystem() {
    refreshCaption();
    scenePlay_->showTempoAndScene();
}

void TBaseForm::SetColorAll() { options_->colour->SetColorAll(); }

void TBaseForm::paintWindow(const QColor& colour) {
    QPalette pal = centralWidget()->palette();
    if (pal.color(QPalette::Window) == colour) return;
    pal.setColor(QPalette::Window, colour);
    centralWidget()->setPalette(pal);
}

void TBaseForm::showInterfaceStatus() {
    watch_->showInterfaceStatus();
    // The title contains the watch's prefix, so it is rebuilt after the interface status.
    refreshCaption();
}

void TBaseForm::displayTick(std::int64_t tickNs) {
    faderPage_->displayTick();
    // The timer serves as storage for the strobe interval: 300 ms is passed on as 300,000,000 ns.
    stageFeed().strobeOnDisplayClock(tickNs, std::chrono::nanoseconds(std::chrono::milliseconds(Timerstrob->interval())).count());
}
