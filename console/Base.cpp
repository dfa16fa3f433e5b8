#include "console/Base.h"

#include "console/DmxMonitor.h"


#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "console/AboutBox.h"
#include "console/CoderPage.h"
#include "console/ChannelClearing.h"
#include "console/ColorGroup.h"
#include "console/CommandWiring.h"
#include "console/ConsoleControls.h"
#include "console/ConsoleSettings.h"
#include "console/CopyPage.h"
#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/OptionsPage.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "controls/Dialogs.h"
#include "controls/Focus.h"
#include "controls/PathText.h"
#include "controls/QtText.h"
#include "editors/BeamEditorPage.h"
#include "editors/GraphPage.h"
#include "effects/AutomataPage.h"
#include "effects/ConveyorPanel.h"
#include "effects/PicturesPage.h"
#include "effects/Static.h"
#include "show/AtomicFile.h"
#include "show/WorkingFolder.h"
#include "view3d/FixturePlacement.h"

namespace {
constexpr int AutoSaveMs = 180000;
}  // namespace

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

    menu_ = buildMainMenu(*this);
    tools_ = buildMainToolBar(*this);
    buildLayout();

    // The strobe's phase changes on the display clock; this timer only holds the interval.
    Timerstrob = named(new QTimer(this), "Timerstrob");
    Timerstrob->setInterval(300);
    TimerAvtoSave = named(new QTimer(this), "TimerAvtoSave");
    TimerAvtoSave->setInterval(AutoSaveMs);
    connect(TimerAvtoSave, &QTimer::timeout, files_, &ShowFiles::TimerAvtoSaveTimer);
    auto* tickNews = new QSocketNotifier(engine().notifier().fd(), QSocketNotifier::Read, this);
    connect(tickNews, &QSocketNotifier::activated, this, [this] {
        if (engine().notifier().drain()) applyBlackoutBlink();
    });

    connectCommands();
    registerDeskControls(parts_, *scenePlay_, *faderPage_);
    conveyorCommands_->registerControls(controls_);
    connectKeys();
    FormCreate();
    takeNoFocusFromClicks(this);
    // A click on the window's background takes the focus from a field, so
    // the keys belong to the key map again.
    centralWidget()->setFocusPolicy(Qt::ClickFocus);
    TimerAvtoSave->start();
    if (ownParts_) makeHelperWindows(*this, *ownParts_);  // without the program's start, as it would
}

// The panels go first, while the show image and the engine they point at
// still exist (a name box losing focus on its way out still stores its name).
TBaseForm::~TBaseForm() {
    releaseOutput();
    delete takeCentralWidget();
}

void TBaseForm::connectCommands() {
    wireFileCommands(menu_, tools_, *files_);
    wireSceneCommands(menu_, tools_, *scenes_, *scenePlay_);
    connect(menu_.ExitItem, &QAction::triggered, this, &QWidget::close);
    const auto about = [this] {
        TAboutForm box(this);
        dialogs_->runModal(box);
    };
    // F1 opens the help at the section of the page shown.
    const auto help = [this] {
        static const char* const Sections[] = {"faders", "graph", "beam", "copy", "automata", "options", "coder"};
        const auto page = orv::programDataFile(qStringToPath(QCoreApplication::applicationDirPath()), "Helporva.html");
        const int shown = inputPage();
        const bool known = shown >= 0 && shown < static_cast<int>(std::size(Sections));
        dialogs_->openHelp(pathToQString(page.string()) + (known ? QStringLiteral("#") + QLatin1String(Sections[shown]) : QString()));
    };
    connect(menu_.AboutItem, &QAction::triggered, this, about);
    connect(menu_.HelpItem, &QAction::triggered, this, help);
    connect(menu_.DmxMonitorItem, &QAction::triggered, this, &TBaseForm::showDmxMonitor);
    connect(tools_.SpeedButtonABOUT, &QToolButton::clicked, this, about);
    connect(tools_.SpeedButtonHELP, &QToolButton::clicked, this, help);
    // Auto-add: the menu check item and the tool button show one state.
    bindAction(menu_.AvtoDobScenaItem, states_.autoAdd);
    bindButton(tools_.SpeedButtonAVTOPLUS, states_.autoAdd);
    follow(states_.autoAdd, this, [this](bool) { OutStatus(QStringLiteral(" Автодобавление сцен ")); });

    clearing_ = new ChannelClearing(image(), colorEdit(), *options_->colour, *dialogs_, this,
                                    [this] { faderPage_->ReturnName(); }, [this] { ReturnPageControlAll(); });
    clearing_->connectMenu(menu_);
    blackoutButton_ = faderPage_->SpeedButtonBlackOut;
    connect(PageControlInput, &QTabWidget::currentChanged, this, [this] { ReturnPageControlAll(); });
}

void TBaseForm::connectKeys() {
    KeyControl::Targets t;
    t.window = this;
    t.states = &states_;
    t.controls = &controls_;
    t.showKey = [this](const QString& text) { options_->LabelKeySp->setText(text); };
    t.wheelPage = [this] {
        const int page = inputPage();
        return page == FaderPageIndex || page == GraphPageIndex || page == BeamPageIndex;
    };
    t.wheel = [this](int delta) {
        QScrollBar* stepped = inputPage() == BeamPageIndex ? beam_->pairs[0]
                              : inputPage() == GraphPageIndex ? graph_->ScrollBarChanellGrafik : nullptr;
        turnWheel(controls_, faderPage_->ScrolbarVertPos->objectName(), stepped, delta);
    };
    keys_ = new KeyControl(std::move(t), this);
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
    orv::ClearAll(image(), *this);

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
    startingUp_ = false;
    fixtures().loadPlacement(colorEdit());
    options_->placement->selectFixture();
    faderPage_->UpdateColorEditAll();
    coder_->UpDateDmxCoder();
}

// Messages of the start-up wait until the window stands. During a close
// without questions nobody may be there to answer a box: the message goes to the log.
void TBaseForm::reportToOperator(const QString& text) {
    if (quietClose_) std::fprintf(stderr, "Orvantis: %s\n", text.toLocal8Bit().constData());
    else if (startingUp_) startupMessages_ << text;
    else dialogs_->error(this, text);
}

void TBaseForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (std::exchange(shownOnce_, true)) return;
    // At start the keys belong to the key map, not to the first field or button.
    centralWidget()->setFocus();
    if (startupMessages_.isEmpty()) return;
    QTimer::singleShot(0, this, [this] {
        for (const QString& m : std::exchange(startupMessages_, {})) dialogs_->error(this, m);
    });
}

void TBaseForm::lastWords() {
    if (closed_) return;
    writeSafetyCopy();
    engine().stopTick();
}

void TBaseForm::startOutput() {
    if (engine().tickRunning() || closed_) return;
    watch_->startTick();
}

void TBaseForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    closePictureEditor();  // the show gets its own scene 0 and selection back before anything is saved
    writeSafetyCopy();
    if (closeOrder_) closeOrder_();
    else closeInOrder(*this, view3d_);
}

void TBaseForm::attachPictureEditor(TStaticForm* editor) {
    staticForm_ = editor;
    connect(menu_.ChaserItem, &QAction::triggered, editor, &TStaticForm::ChaserItemClick);
    connect(tools_.SpeedButtonRECORD, &QToolButton::clicked, editor, &TStaticForm::ChaserItemClick);
}

void TBaseForm::attachHandScan(THandScanForm* window) {
    handScan_ = window;
    connect(menu_.AreaItem, &QAction::triggered, window, &THandScanForm::AreaItemClick);
    connect(tools_.SpeedButtonAREA, &QToolButton::clicked, window, &THandScanForm::AreaItemClick);
}

THandScanForm::Hooks TBaseForm::handScanHooks() {
    return {[this] { faderPage_->CheckBoxFromMemory(); }, [this] { ReturnPageControlAll(); }};
}

void TBaseForm::saveColourEdit() {
    const orv::FileResult colours = core_.saveColorEdit();
    if (!colours.ok()) files_->reportFileError(toQString(colours.error));
}

void TBaseForm::offerSaveOnClose() {
    if (quietClose_) files_->TimerAvtoSaveTimer();
    else files_->SaveFileAs();
}

void TBaseForm::writeSettingsOnClose() {
    if (settings_) settings_->save();
}

// The tick stops before the device is closed, so no write can reach a closed handle.
void TBaseForm::releaseOutput() {
    if (std::exchange(outputReleased_, true)) return;
    engine().stopTick();
    watch_->close();
}

void TBaseForm::closeWithoutQuestions() {
    quietClose_ = true;
    close();
}

void TBaseForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    emit closed();
}

void TBaseForm::clearSceneBuffer() { core_.sceneBuffer().fill(0); }
void TBaseForm::clearOutputFrame() { engine().clearFrame(); }
void TBaseForm::forgetUndoAndFileName() {
    scenes_->disableUndo();
    files_->forgetFileName();
}
void TBaseForm::resetPagesAndSelection() {
    faderPage_->CheckBoxFromMemory();
    faderPage_->ScrolbarVertPos->setValue(0);
    PageControlInput->setCurrentIndex(0);
    PageControlUst->setCurrentIndex(2);
    scenePlay_->PageControlTemp->setCurrentIndex(0);
}
void TBaseForm::applyTempo() { scenePlay_->TempStatus(); }

void TBaseForm::ReturnPageControlAll() {
    ReturnDataSystem();
    SetColorAll();
    ReturnDataSystem();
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
    if (const QString name = files_->captionName(); !name.isEmpty()) setCaption(name);
}

void TBaseForm::ReturnDataSystem() {
    refreshCaption();
    scenePlay_->showTempoAndScene();
}

void TBaseForm::SetColorAll() { options_->colour->SetColorAll(); }

void TBaseForm::paintWindow(const QColor& colour) {
    if (centralWidget()->palette().color(QPalette::Window) == colour) return;
    QPalette pal = centralWidget()->palette();
    pal.setColor(QPalette::Window, colour);
    centralWidget()->setPalette(pal);
}


void TBaseForm::showInterfaceStatus() {
    watch_->showInterfaceStatus();
    refreshCaption();
}

void TBaseForm::displayTick(std::int64_t tickNs) {
    faderPage_->displayTick();
    stageFeed().strobeOnDisplayClock(tickNs, std::chrono::nanoseconds(std::chrono::milliseconds(Timerstrob->interval())).count());
}

void TBaseForm::applyBlackoutBlink() {
    if (blackoutButton_) blackoutButton_->setVisible(engine().blackoutButtonVisible());
}

void TBaseForm::selectionToRow() { faderPage_->CheckBoxToMemory(); }
void TBaseForm::selectionFromRow() { faderPage_->CheckBoxFromMemory(); }
void TBaseForm::setPlayButtonVisible(bool visible) { scenePlay_->SpeedButtonPlay->setVisible(visible); }
void TBaseForm::refreshFaders() { faderPage_->ReturnScrollBars(); }
bool TBaseForm::confirmPictures(const std::string& question) { return dialogs_->confirm(staticForm_, QString::fromStdString(question)); }
void TBaseForm::closePictureEditor() {
    if (staticForm_ && core_.pictureSession().isOpen()) staticForm_->close();
}

void TBaseForm::showDmxMonitor() {
    if (!dmxMonitor_) dmxMonitor_ = new DmxMonitorForm(engine().outputFrame(), image(), this);
    dmxMonitor_->show();
    dmxMonitor_->raise();
}

void TBaseForm::show3D() {
    if (!view3d_) return;
    view3d_->show();
    view3d_->raise();
}
