#include "console/Base.h"

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QThread>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "console/AboutBox.h"
#include "console/ChannelColourPage.h"
#include "console/CoderPage.h"
#include "console/ColorGroup.h"
#include "effects/ConveyorPanel.h"
#include "console/CopyPage.h"
#include "console/Dialogs.h"
#include "console/FaderPage.h"
#include "console/NameCopyGroup.h"
#include "console/OptionsPage.h"
#include "console/QtText.h"
#include "console/RealtimeBroker.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "console/UsbStatusPanel.h"
#include "console/UtilityPages.h"
#include "editors/BeamEditorPage.h"
#include "editors/GraphPage.h"
#include "editors/HandScan.h"
#include "view3d/FixturePlacement.h"
#include "effects/AutomataPage.h"
#include "effects/PicturesPage.h"
#include "effects/Static.h"
#include "effects/DemoShow.h"
#include "show/ChannelNames.h"
#include "show/ShowReset.h"
#include "show/AtomicFile.h"
#include "show/WorkingFolder.h"

namespace {

constexpr int StatusMessageMs = 2000;
constexpr int AutoSaveMs = 180000;
constexpr int RightColumnWidth = 300;
constexpr int GraphPageIndex = 1;
constexpr int BeamPageIndex = 2;
constexpr int AutomataPageIndex = 4;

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

    states_.mirrorInto(engine_->controls());

    menu_ = buildMainMenu(*this);
    tools_ = buildMainToolBar(*this);
    buildLayout();

    TimerPolling = new QTimer(this);
    TimerPolling->setObjectName(QStringLiteral("TimerPolling"));
    TimerPolling->setSingleShot(true);
    connect(TimerPolling, &QTimer::timeout, this, &TBaseForm::TimerPollingTimer);

    TimerStatus = new QTimer(this);
    TimerStatus->setObjectName(QStringLiteral("TimerStatus"));
    TimerStatus->setSingleShot(true);
    TimerStatus->setInterval(StatusMessageMs);
    connect(TimerStatus, &QTimer::timeout, this, [this] { statusPanel0_->clear(); });

    // The strobe's phase changes on the display clock, in the same wake-up
    // as the display refresh; this timer only holds the interval.
    Timerstrob = new QTimer(this);
    Timerstrob->setObjectName(QStringLiteral("Timerstrob"));
    Timerstrob->setInterval(300);

    TimerAvtoSave = new QTimer(this);
    TimerAvtoSave->setObjectName(QStringLiteral("TimerAvtoSave"));
    TimerAvtoSave->setInterval(AutoSaveMs);
    connect(TimerAvtoSave, &QTimer::timeout, this, &TBaseForm::TimerAvtoSaveTimer);

    tickNews_ = new QSocketNotifier(engine_->notifier().fd(), QSocketNotifier::Read, this);
    connect(tickNews_, &QSocketNotifier::activated, this, [this] {
        if (engine_->notifier().drain()) applyBlackoutBlink();
    });

    connectCommands();
    FormCreate();
    TimerAvtoSave->start();
    if (ownParts_) makeHelperWindows(*this, *ownParts_);  // without the program's start, as it would
}

// The panels go first, while the show image and the engine they point at
// still exist (a name box losing focus on its way out still stores its name).
TBaseForm::~TBaseForm() {
    releaseOutput();
    delete takeCentralWidget();
}

void TBaseForm::buildLayout() {
    resize(898, 651);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralPanel"));
    central->setAutoFillBackground(true);

    PageControlInput = new QTabWidget(central);
    PageControlInput->setObjectName(QStringLiteral("PageControlInput"));
    // Seven pages side by side at the window's width.
    PageControlInput->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    const auto status = [this](const QString& text) { OutStatus(text); };
    scenes_ = new SceneCommands(core_, states_, *dialogs_, this, {[this] { ReturnPageControlAll(); }, status}, this);
    FaderPage::Hooks faderHooks;
    faderHooks.refresh = [this] { ReturnPageControlAll(); };
    faderHooks.status = status;
    faderHooks.inFront = [this] { return inputPage() == 0; };
    faderHooks.transportFollows = [this] { scenePlay_->followPlaying(); };
    faderHooks.rateForIndex = [this](int index) { return rates_->TabRate(index); };
    faderHooks.editColour = [this](int channel) { scenePlay_->colourPage->UpdateScrollRGBtxt(channel); };
    faderPage_ = new FaderPage(core_, *engine_, states_, *scenes_, std::move(faderHooks), PageControlInput);
    PageControlInput->addTab(faderPage_, QStringLiteral("Фэйдера"));
    graph_ = new GraphPage(image_, graphZoom_, [this] { ReturnPageControlAll(); }, PageControlInput);
    {
        const auto pair = scenes_->addUndoPair(graph_, 3);
        graph_->placeUndoPair(pair.memorise, pair.undo);
    }
    PageControlInput->addTab(graph_, QStringLiteral("График Канала"));
    BeamEditorPage::Hooks beamHooks;
    beamHooks.takeUndo = [this] { scenes_->ToMemoryUndo(); };
    // Only the scene panel's numbers: a full refresh would end the drag that chose the scene.
    beamHooks.showScene = [this] {
        setTextIfChanged(scenePlay_->LabelStep, QString::number(image_.currentScene() + 1));
        setTextIfChanged(scenePlay_->LabelCoda, QString::number(image_.lastScene() + 1));
    };
    beamHooks.refuse = [this](const QString& text) { dialogs_->error(this, text); };
    beam_ = new BeamEditorPage(image_, engine_->controls(), std::move(beamHooks), PageControlInput);
    {
        const auto pair = scenes_->addUndoPair(beam_, 4);
        beam_->placeUndoPair(pair.memorise, pair.undo);
    }
    PageControlInput->addTab(beam_, QStringLiteral("Редактор луча"));
    copyPage_ = new CopyPage(*scenes_, image_, colorEdit_, *dialogs_,
                             {[this] { scenes_->ToMemoryUndo(); }, [this] { faderPage_->ReturnName(); }}, PageControlInput);
    PageControlInput->addTab(copyPage_, QStringLiteral("Копирование"));
    automata_ = new AutomataPage(image_, engine_->controls(), PageControlInput);
    PageControlInput->addTab(automata_, QStringLiteral("Автоматы"));
    options_ = new OptionsPage(image_, fixtures_, {[this](const QColor& c) { paintWindow(c); }, [this] { show3D(); }},
                               PageControlInput);
    PageControlInput->addTab(options_, QStringLiteral("Опции"));
    coder_ = new CoderPage(engine_->patch(), *dialogs_, PageControlInput);
    PageControlInput->addTab(coder_, QStringLiteral("DMX coder"));
    pagesPaintOwnBackground(PageControlInput);

    ScenePlayGroup::Hooks playHooks;
    playHooks.refresh = [this] { ReturnPageControlAll(); };
    playHooks.everySecond = [this] { showInterfaceStatus(); };
    playHooks.conveyorAtWrap = [this] {
        if (!conveyorStartsFromFirst() && !conveyorRunsFromCurrent()) return false;
        KonveyrJob();
        return true;
    };
    playHooks.showChannelColour = [this](int channel) { faderPage_->UstColorEditOne(channel); };
    playHooks.everyDisplayTick = [this](std::int64_t tickNs) { displayTick(tickNs); };
    scenePlay_ = new ScenePlayGroup(core_, *engine_, states_, std::move(playHooks), central);

    auto* utility = new QGroupBox(QStringLiteral(" Установки каналов и Клавиатуры  "), central);
    utility->setObjectName(QStringLiteral("GroupBoxUtility"));
    PageControlUst = new QTabWidget(utility);
    PageControlUst->setObjectName(QStringLiteral("PageControlUst"));
    const SelectionHooks selection{[this] { faderPage_->CheckBoxToMemory(); }, [this] { faderPage_->ReturnScrollBars(); },
                                   [this] { faderPage_->ReturnRate(); }};
    rates_ = new RatePage(image_, states_, selection, PageControlUst);
    levels_ = new LevelsPage(image_, states_, selection, PageControlUst);
    pictures_ = new PicturesPage(states_, PageControlUst);
    PageControlUst->addTab(rates_, QStringLiteral("Плавность"));
    PageControlUst->addTab(levels_, QStringLiteral("Уровни"));
    PageControlUst->addTab(pictures_, QStringLiteral("Стат. картины"));
    pagesPaintOwnBackground(PageControlUst);
    auto* utilityLayout = new QVBoxLayout(utility);
    utilityLayout->setContentsMargins(4, 4, 4, 4);
    utilityLayout->addWidget(PageControlUst);

    conveyor_ = new ConveyorPanel(central);
    bindButton(conveyor_->CheckBoxKeyKonveyr, states_.conveyorKeys);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(scenePlay_, 3);
    right->addWidget(utility, 2);
    right->addWidget(conveyor_, 0);
    auto* rightColumn = new QWidget(central);
    rightColumn->setLayout(right);
    rightColumn->setFixedWidth(RightColumnWidth);
    right->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControlInput, 1);
    layout->addWidget(rightColumn);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusPanel0_ = new QLabel(QStringLiteral("empty"), this);
    statusPanel0_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel0_->setFixedWidth(200);
    statusBar()->addWidget(statusPanel0_);
}

void TBaseForm::connectCommands() {
    connect(menu_.NewItem, &QAction::triggered, this, &TBaseForm::NewItemClick);
    connect(menu_.OpenItem, &QAction::triggered, this, &TBaseForm::OpenItemClick);
    connect(menu_.SaveAsItem, &QAction::triggered, this, &TBaseForm::SaveAsItemClick);
    connect(menu_.SaveItem, &QAction::triggered, this, &TBaseForm::SaveItemClick);
    connect(menu_.ExitItem, &QAction::triggered, this, &QWidget::close);
    connect(menu_.AboutItem, &QAction::triggered, this, &TBaseForm::AboutItemClick);
    connect(menu_.HelpItem, &QAction::triggered, this, &TBaseForm::HelpItemClick);
    connect(tools_.SpeedButtonNEW, &QToolButton::clicked, this, &TBaseForm::NewItemClick);
    connect(tools_.SpeedButtonOPEN, &QToolButton::clicked, this, &TBaseForm::OpenItemClick);
    connect(tools_.SpeedButtonSAVEAS, &QToolButton::clicked, this, &TBaseForm::SaveAsItemClick);
    connect(tools_.SpeedButtonSAVE, &QToolButton::clicked, this, &TBaseForm::SaveItemClick);
    connect(tools_.SpeedButtonABOUT, &QToolButton::clicked, this, &TBaseForm::AboutItemClick);
    connect(tools_.SpeedButtonHELP, &QToolButton::clicked, this, &TBaseForm::HelpItemClick);

    // Auto-add: the menu check item and the tool button show one state.
    bindAction(menu_.AvtoDobScenaItem, states_.autoAdd);
    bindButton(tools_.SpeedButtonAVTOPLUS, states_.autoAdd);
    connect(&states_.autoAdd, &BoolState::changed, this, [this] { OutStatus(QStringLiteral(" Автодобавление сцен ")); });
    // A copy into the scene buffer offers paste in the menu and on the scene panel.
    connect(scenes_, &SceneCommands::pasteHintsChanged, scenePlay_, &ScenePlayGroup::setPasteHints);
    connect(scenes_, &SceneCommands::pasteOffered, scenePlay_, &ScenePlayGroup::offerPaste);
    connect(scenes_, &SceneCommands::pasteOffered, this, [this] {
        menu_.NewPasteItem->setEnabled(true);
        menu_.PasteFromBufferItem->setEnabled(true);
    });
    connect(scenePlay_, &ScenePlayGroup::sceneEditingAllowed, menu_.EditItem->menuAction(), &QAction::setEnabled);
    const auto both = [this](QAction* item, QToolButton* button, void (SceneCommands::*command)()) {
        connect(item, &QAction::triggered, scenes_, command);
        if (button) connect(button, &QToolButton::clicked, scenes_, command);
    };
    both(menu_.CopyPredScena, tools_.SpeedButtonCOPYPREDSCEN, &SceneCommands::CopyPredScenaClick);
    both(menu_.CopyToBufferItem, tools_.SpeedButtonCOPY, &SceneCommands::CopyToBufferItemClick);
    both(menu_.PasteFromBufferItem, scenePlay_->ButtonScenaPaste, &SceneCommands::PasteFromBufferItemClick);
    both(menu_.ClearScenaItem, tools_.SpeedButtonCLEAR, &SceneCommands::ClearScenaItemClick);
    both(menu_.DeleteScenaItem, tools_.SpeedButtonDELSCEN, &SceneCommands::DeleteScenaItemClick);
    both(menu_.InsertScenaItem, scenePlay_->SpeedButtonNewScena, &SceneCommands::InsertScenaItemClick);
    connect(scenePlay_->SpeedButtonScenaCopy, &QToolButton::clicked, scenes_, &SceneCommands::CopyToBufferItemClick);
    connect(scenePlay_->SpeedButtonScenaDelete, &QToolButton::clicked, scenes_, &SceneCommands::DeleteScenaItemClick);
    connect(scenePlay_->SpeedButtonNewScenaPaste, &QToolButton::clicked, scenes_,
            &SceneCommands::SpeedButtonNewScenaPasteClick);

    connect(menu_.ClearNameChannelItem, &QAction::triggered, this, &TBaseForm::ClearNameChannelItemClick);
    connect(menu_.itemColor, &QAction::triggered, this, &TBaseForm::itemColorClick);
    connect(menu_.itemGrafHint, &QAction::triggered, this, &TBaseForm::itemGrafHintClick);
    connect(menu_.itemColSplit, &QAction::triggered, this, &TBaseForm::itemColSplitClick);
    blackoutButton_ = faderPage_->SpeedButtonBlackOut;

    connect(options_->CheckBoxOla, &QCheckBox::toggled, this, [this](bool on) {
        ola_->setEnabled(on);
        showOlaStatus();
    });
    connect(options_->SpinEditOlaUniverse, &QSpinBox::valueChanged, this, [this](int universe) {
        ola_->setUniverse(universe);
        showOlaStatus();
    });
    connect(options_->usb->CheckBoxNoUSBconnect, &QCheckBox::toggled, this,
            [this](bool on) { engine_->controls().demoMode.store(on, std::memory_order_relaxed); });
    connect(PageControlInput, &QTabWidget::currentChanged, this, [this] { ReturnPageControlAll(); });
    connectConveyor();
    connectKeys();
}

void TBaseForm::FormCreate() {
    captionPrefix_ = toQString(orv::InitialCaptionPrefix);
    orv::ensureWorkingFolder();
    orv::removeStaleTemporaries(orv::workingFolder());

    usb_->InitUsbDevise();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
    options_->usb->LabelKolvoUSB->setText(toQString(usb_->countText()));
    options_->usb->LabelTipFtdi->setText(toQString(usb_->descriptionText()));
    options_->usb->LabelUSBnomber->setText(toQString(usb_->serialText()));

    colorEdit_.nameRed.fill(230);
    colorEdit_.nameGreen.fill(238);
    colorEdit_.nameBlue.fill(245);
    engine_->patch().reset();
    image_.fill(orv::NameOffset, orv::PictureOffset, 0);
    image_.set(orv::param::Avtomat1Temp, 50);
    image_.set(orv::param::Avtomat2Temp, 50);
    faderPage_->ReturnName();
    showDiskSpace();

    ClearAll();

    const orv::Settings settings = orv::ConsoleCore::readSettings();
    if (settings.oversized)
        reportToOperator(QStringLiteral("Файл настроек Orvy.ini слишком велик: слишком длинные строки не прочитаны"));
    conveyorModel_.setPaths(settings.conveyor);
    options_->SpinEditOlaUniverse->setValue(settings.olaUniverse);
    options_->CheckBoxOla->setChecked(settings.olaEnabled);
    showOlaStatus();
    conveyor_->showEntries(settings.conveyor);
    openFileName_ = toQString(settings.lastFile);
    // The untitled default of a show never saved is no show to reopen.
    const bool untitled = openFileName_ == QStringLiteral("Unit_001") &&
                          !std::filesystem::exists(orv::workingFolder() / "Unit_001");
    if (untitled) openFileName_.clear();
    if (!openFileName_.isEmpty()) BlocOpenFile();

    ReturnPageControlAll();
    OutStatus(toQString(usb_->unit().interfaceStatusText()));

    const orv::FileResult colours = core_.loadColorEdit();
    if (colours.status == orv::FileStatus::Missing) firstStart();
    else if (!colours.ok()) reportFileError(toQString(colours.error));
    startingUp_ = false;
    fixtures_.loadPlacement(colorEdit_);
    options_->placement->selectFixture();
    faderPage_->UpdateColorEditAll();
    coder_->UpDateDmxCoder();
}

// A working folder without a colour-edit file: a first start. The default
// file gets the demonstration rig, and the demonstration show is put beside
// it, quietly; neither is opened or played.
void TBaseForm::firstStart() {
    colorEdit_ = orv::makeDemoRig();
    orv::SaveColorEdit(orv::workingFolder() / "orvaEdit.col", colorEdit_);
    const auto demo = orv::workingFolder() / orv::DemoShowName;
    if (std::filesystem::exists(demo)) return;
    auto show = std::make_unique<orv::ShowImage>();
    orv::makeDemoShow(*show);
    orv::writeShowFile(demo, *show);
}

// Messages of the start-up wait until the window stands.
// During a close without questions nobody may be there to answer a box: the
// message goes to the log.
void TBaseForm::reportToOperator(const QString& text) {
    if (quietClose_) std::fprintf(stderr, "Orvantis: %s\n", text.toLocal8Bit().constData());
    else if (startingUp_) startupMessages_ << text;
    else dialogs_->error(this, text);
}

void TBaseForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (startupMessages_.isEmpty()) return;
    QTimer::singleShot(0, this, [this] {
        const QStringList messages = std::exchange(startupMessages_, {});
        for (const QString& m : messages) dialogs_->error(this, m);
    });
}

// Whatever way the console ends, the show is kept in the safety copy first.
void TBaseForm::writeSafetyCopy() { core_.writeSafetyCopy(); }

// The display is gone and the process is ending: only plain file work.
void TBaseForm::lastWords() {
    if (closed_) return;
    writeSafetyCopy();
    engine_->stopTick();
}

// The tick asks the kernel for SCHED_FIFO itself; refused (an ordinary
// user), it asks the desktop's broker. ORVANTIS_REALTIME=broker skips the
// first request, =none both.
void TBaseForm::startOutput() {
    if (engine_->tickRunning() || closed_) return;
    startTick();
}

void TBaseForm::startTick() {
    const QByteArray mode = qgetenv("ORVANTIS_REALTIME");
    engine_->startTick(mode != "broker" && mode != "none");
    tickPriority_ = engine_->realtime() ? TickPriority::Realtime : TickPriority::Normal;
    if (tickPriority_ == TickPriority::Normal && mode != "none") {
        for (int i = 0; i < 200 && engine_->tickThreadId() == 0; ++i) QThread::msleep(1);
        QString why;
        if (askRealtimeKit(engine_->tickThreadId(), orv::TickRealtimePriority, &why) && engine_->tickRunsRealtime())
            tickPriority_ = TickPriority::RealtimeKit;
    }
    options_->LabelTickPriority->setText(QStringLiteral("Вывод DMX: ") + tickPriorityText(tickPriority_));
}

void TBaseForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    closePictureEditor();  // the show gets its own scene 0 and selection back before anything is saved
    writeSafetyCopy();
    if (closeOrder_) closeOrder_();
    else closeInOrder(*this, view3d_);
}

void makeHelperWindows(TBaseForm& window, ConsoleParts& parts) {
    window.attachPictureEditor(new TStaticForm(parts.core.image(), parts.core.pictureSession(), window.pictureEditorHost(), &window));
    window.attachHandScan(new THandScanForm(parts.core.image(), parts.engine.controls(), window.handScanHooks(), &window));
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

void closeInOrder(TBaseForm& window, QWidget* view3d) {
    window.saveColourEdit();
    if (view3d) view3d->close();
    window.releaseOutput();
    window.offerSaveOnClose();
    window.writeSettingsOnClose();
}

void TBaseForm::saveColourEdit() {
    const orv::FileResult colours = core_.saveColorEdit();
    if (!colours.ok()) reportFileError(toQString(colours.error));
}

void TBaseForm::offerSaveOnClose() {
    if (quietClose_) TimerAvtoSaveTimer();
    else SaveFileAs();
}

void TBaseForm::writeSettingsOnClose() {
    orv::Settings settings;
    settings.conveyor = conveyorModel_.paths();
    settings.olaEnabled = options_->CheckBoxOla->isChecked();
    settings.olaUniverse = options_->SpinEditOlaUniverse->value();
    settings.lastFile = saveFileName_.toStdString();
    orv::ConsoleCore::writeSettings(settings);  // no folder: nothing is stored
}

// The tick stops before the device is closed, so no write can reach a closed handle.
void TBaseForm::releaseOutput() {
    if (outputReleased_) return;
    outputReleased_ = true;
    engine_->stopTick();
    TimerPolling->stop();
    usb_->CloseUsbDevise();
}

void TBaseForm::closeWithoutQuestions() {
    quietClose_ = true;
    close();
}

void TBaseForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TBaseForm::ClearAll() { orv::ClearAll(image_, *this); }

// The show reset's steps outside the image.
void TBaseForm::clearSceneBuffer() { core_.sceneBuffer().fill(0); }
void TBaseForm::clearOutputFrame() { engine_->clearFrame(); }
void TBaseForm::forgetUndoAndFileName() {
    scenes_->disableUndo();
    fileNameKnown_ = false;
}
void TBaseForm::showUntitledCaption() { setCaption(QStringLiteral(" Нет имени файла ")); }
void TBaseForm::resetPagesAndSelection() {
    faderPage_->CheckBoxFromMemory();
    faderPage_->ScrolbarVertPos->setValue(0);
    PageControlInput->setCurrentIndex(0);
    PageControlUst->setCurrentIndex(2);
    scenePlay_->PageControlTemp->setCurrentIndex(0);
}
void TBaseForm::stopPlaying() { states_.playing.set(false); }
void TBaseForm::applyTempo() { scenePlay_->TempStatus(); }
void TBaseForm::resetGraphZoom() { graphZoom_ = orv::graphZoomAt(3); }

void TBaseForm::setCaption(const QString& name) { setWindowTitle(captionPrefix_ + name); }

void TBaseForm::ReturnPageControlAll() {
    ReturnDataSystem();
    SetColorAll();
    ReturnDataSystem();
    if (inputPage() == GraphPageIndex) graph_->refresh();
    if (inputPage() == BeamPageIndex) beam_->refresh();
    if (inputPage() == AutomataPageIndex) {
        automata_->ReturnAvtomat();
        automata_->DisplayAvtomat(0);
        automata_->DisplayAvtomat(1);
    }
    if (inputPage() == 0) {
        faderPage_->ReturnScrollBars();
        faderPage_->ReturnRate();
        faderPage_->ReturnName();
        faderPage_->CheckBoxFromMemory();
        faderPage_->UpdateColorEditAll();
    }
}

int TBaseForm::inputPage() const { return PageControlInput->currentIndex(); }

ChannelColourPage& TBaseForm::colourPage() { return *scenePlay_->colourPage; }

void TBaseForm::refreshCaption() {
    if (!saveFileName_.isEmpty()) setCaption(saveFileName_);
    else if (!openFileName_.isEmpty()) setCaption(openFileName_);
}

void TBaseForm::ReturnDataSystem() {
    refreshCaption();

    scenePlay_->ScrollBarTemp->setValue(image_.get(orv::param::Temp));
    scenePlay_->TempStatus();
    const int current = image_.currentScene();
    setTextIfChanged(scenePlay_->LabelStep, QString::number(current + 1));
    scenePlay_->ScrollBarStep->setValue(current);
    scenePlay_->ScrollBarStep->setMaximum(std::min(image_.lastScene() + 1, 255));
    setTextIfChanged(scenePlay_->LabelCoda, QString::number(image_.lastScene() + 1));
}

void TBaseForm::SetColorAll() { options_->colour->SetColorAll(); }

void TBaseForm::paintWindow(const QColor& colour) {
    if (centralWidget()->palette().color(QPalette::Window) == colour) return;
    QPalette pal = centralWidget()->palette();
    pal.setColor(QPalette::Window, colour);
    centralWidget()->setPalette(pal);
}

NameCopyGroup& TBaseForm::nameCopy() { return *copyPage_->names; }

void TBaseForm::ClearNameChannelItemClick() {
    if (dialogs_->confirm(this, QStringLiteral("Очистить имена каналов?"))) orv::clearNames(image_);
    faderPage_->ReturnName();
}

void TBaseForm::itemColorClick() {
    if (!dialogs_->confirm(this, QStringLiteral("Очистить цвета имен каналов?"))) return;
    for (std::size_t i = 0; i <= 510; ++i) colorEdit_.nameRed[i] = colorEdit_.nameGreen[i] = colorEdit_.nameBlue[i] = 255;
    ReturnPageControlAll();
}

void TBaseForm::itemGrafHintClick() {
    if (!dialogs_->confirm(this, QStringLiteral("Очистить графическую подсказку каналов?"))) return;
    for (std::size_t i = 0; i <= 510; ++i) colorEdit_.goboHint[i] = 255;
    ReturnPageControlAll();
}

void TBaseForm::itemColSplitClick() {
    if (!dialogs_->confirm(this, QStringLiteral("Очистить цветовые границы каналов?"))) return;
    const ColorGroup& g = *options_->colour;
    for (std::size_t i = 0; i <= 510; ++i) {
        colorEdit_.separatorRed[i] = static_cast<std::uint8_t>(g.ScrollBarRed->value());
        colorEdit_.separatorGreen[i] = static_cast<std::uint8_t>(g.ScrollBarGreen->value());
        colorEdit_.separatorBlue[i] = static_cast<std::uint8_t>(g.ScrollBarBlue->value());
    }
    ReturnPageControlAll();
}

void TBaseForm::OutStatus(const QString& text) {
    statusPanel0_->setText(text);
    TimerStatus->start();
}

// "OLA: вселенная 1 — нет связи" / "… — передача".
void TBaseForm::showOlaStatus() {
    QString text;
    if (ola_->enabled())
        text = QStringLiteral("OLA: вселенная %1 — %2")
                   .arg(ola_->universe())
                   .arg(ola_->state() == orv::OlaState::Sending ? QStringLiteral("передача") : QStringLiteral("нет связи"));
    setTextIfChanged(options_->LabelOlaStatus, text);
}

void TBaseForm::showInterfaceStatus() {
    showOlaStatus();
    const bool demo = options_->usb->CheckBoxNoUSBconnect->isChecked();
    const orv::InterfaceStatus status = usb_->statusDisplay(demo);
    captionPrefix_ = toQString(status.captionPrefix);
    // A message of OutStatus stands its two seconds before the interface status returns.
    if (!TimerStatus->isActive()) setTextIfChanged(statusPanel0_, toQString(status.statusBarText));
    refreshCaption();
}

void TBaseForm::TimerPollingTimer() {
    const auto wait = usb_->pollWait(orv::UsbLink::Clock::now());
    if (wait.count() > 0) {  // a packet went out within the last second
        TimerPolling->start(static_cast<int>(wait.count()));
        return;
    }
    usb_->TimerPollingTimer();
    TimerPolling->start(static_cast<int>(orv::PollInterval.count()));
}


void TBaseForm::AboutItemClick() {
    TAboutForm about(this);
    dialogs_->runModal(about);
}

void TBaseForm::HelpItemClick() {
    dialogs_->openHelp(QCoreApplication::applicationDirPath() + QStringLiteral("/Helporva.html"));
}

void TBaseForm::displayTick(std::int64_t tickNs) {
    faderPage_->displayTick();
    if (tickNs - strobeToggledNs_ >= std::chrono::nanoseconds(std::chrono::milliseconds(Timerstrob->interval())).count()) {
        strobeToggledNs_ = tickNs;
        stageFeed_.toggleStrobe();
    }
}

void TBaseForm::applyBlackoutBlink() {
    if (blackoutButton_) blackoutButton_->setVisible(engine_->blackoutButtonVisible());
}

void TBaseForm::showDiskSpace() {
    std::error_code ec;
    const auto space = std::filesystem::space(orv::workingFolder(), ec);
    if (ec) return;
    options_->usb->LabelDiskFree->setText(QStringLiteral("Свободно на диске") +
                                          QString::number(space.available / 1000000) + QStringLiteral(" Mb"));
    options_->usb->LabelDiskSize->setText(QStringLiteral("Размер диска  ") + QString::number(space.capacity / 1000000) +
                                          QStringLiteral(" Mb"));
}

void TBaseForm::stopShowForPictures() { stopPlaying(); }
void TBaseForm::selectionToRow() { faderPage_->CheckBoxToMemory(); }
void TBaseForm::selectionFromRow() { faderPage_->CheckBoxFromMemory(); }
void TBaseForm::setPlayButtonVisible(bool visible) { scenePlay_->SpeedButtonPlay->setVisible(visible); }
void TBaseForm::setCrossfadeOff() { states_.crossfade.set(static_cast<int>(orv::CrossfadeMode::Off)); }
void TBaseForm::refreshFaders() { faderPage_->ReturnScrollBars(); }
void TBaseForm::storeUndoImage() { core_.storeUndo(); }
void TBaseForm::restoreUndoImage() { core_.restoreUndo(); }
bool TBaseForm::confirmPictures(const std::string& question) {
    return dialogs_->confirm(staticForm_, QString::fromStdString(question));
}
void TBaseForm::closePictureEditor() {
    if (staticForm_ && pictureSession_.isOpen()) staticForm_->close();
}

void TBaseForm::show3D() {
    if (!view3d_) return;
    view3d_->show();
    view3d_->raise();
}
