// The main window's layout: the input pages on the left; the scene group,
// the channel settings and the conveyor on the right. The panels are made
// here on the console's parts; Base.cpp wires them to each other.
#include "console/Base.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>

#include "console/ChannelColourPage.h"
#include "console/CoderPage.h"
#include "console/ColorGroup.h"
#include "console/CopyPage.h"
#include "console/FaderPage.h"
#include "console/FixturesPage.h"
#include "console/OptionsPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "console/WindowSteps.h"
#include "controls/Dialogs.h"
#include "controls/QtText.h"
#include "editors/BeamEditorPage.h"
#include "editors/GraphPage.h"
#include "effects/AutomataPage.h"
#include "effects/ConveyorPanel.h"
#include "effects/PicturesPage.h"

// Builds the window in three nested passes: the input pages, the right column, then the status
// watcher and the file and conveyor commands, which take references to panels from the first two.
// Panels reach each other through lambdas that capture only the window and read its member
// pointers when called. A page can therefore name a panel made later, but a hook that uses such a
// panel must not run until that panel exists. The constructor calls that dereference a member need
// it made already, so the order of the statements matters.
static constexpr int RightColumnWidth = 300;

// The right column needs the central layout and the fader page. The watcher needs the options
// page, and the conveyor commands need both the conveyor panel and the file commands. Moving a
// step up would dereference a pointer that is still null.
void TBaseForm::buildLayout() {
    resize(898, 651);
    // Runs after the resize because rect() must already have the new size. On a free area of 1920
    // by 1040 at the origin the centres are (959, 519) and (448, 325), so the window goes to (511,
    // 194). Without a primary screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    auto* central = named(new QWidget(this), "CentralPanel");
    central->setAutoFillBackground(true);
    PageControlInput = named(new QTabWidget(central), "PageControlInput");
    // Seven pages side by side at the window's width.
    PageControlInput->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    buildInputPages();
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControlInput, 1);
    buildRightColumn(central);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    auto* statusPanel0 = named(new QLabel(QStringLiteral("empty"), this), "StatusPanel0");
    // At least its 200 pixels, and the whole bar when a status needs it.
    statusPanel0->setMinimumWidth(200);
    statusBar()->addWidget(statusPanel0, 1);
    // Status texts pass through this object, so OutStatus() cannot be called before this line.
    watch_ = new InterfaceWatch(usb(), ola(), engine(), states_.demoMode, *options_, statusPanel0, this);

    ShowFiles::Hooks fileHooks;
    fileHooks.status = [this](const QString& text) { OutStatus(text); };
    fileHooks.report = [this](const QString& text) { reportToOperator(text); };
    fileHooks.caption = [this](const QString& name) { setCaption(name); };
    fileHooks.leavingShow = [this] { closePictureEditor(); };
    // Runs without redrawing the panels; that is the separate refresh hook.
    fileHooks.showLoaded = [this] {
        scenePlay_->TempStatus();
        graphZoom_ = orv::graphZoomForShow(image().lastScene());
    };
    fileHooks.refresh = [this] { ReturnPageControlAll(); };
    // The steps object is dereferenced when a show is cleared, not here, so it need only exist by
    // then.
    fileHooks.clearShow = [this] { orv::ClearAll(image(), *steps_); };
    fileHooks.recolourOnSaveAs = [this] { return options_->colour->CheckBoxColorAvto->isChecked(); };
    fileHooks.recolour = [this] { SetColorAll(); };
    files_ = new ShowFiles(core_, *scenes_, *dialogs_, this, std::move(fileHooks), this);
    // Comes last because it takes the conveyor panel and the file commands by reference.
    conveyorCommands_ = new ConveyorCommands(
        core_.conveyor(), image(), *conveyor_, states_, *files_, *dialogs_, this,
        {[this] { ReturnPageControlAll(); }, [this] { scenePlay_->ModePlay(); }, [this] { scenePlay_->ModeStop(); }}, this);
}

// The order of the addTab calls sets the tab numbers, and the header's constants must agree:
// faders 0, graph 1, beam 2, automata 4. Inserting or moving a page means changing those constants
// too.
void TBaseForm::buildInputPages() {
    const auto refresh = [this] { ReturnPageControlAll(); };
    const auto status = [this](const QString& text) { OutStatus(text); };
    scenes_ = new SceneCommands(core_, states_, *dialogs_, this, {refresh, status}, this);
    // The rate and scene panels named here are made later, in the right column, so these hooks
    // must stay idle while the pages are being built.
    FaderPage::Hooks faderHooks{refresh,
                                status,
                                [this] { return inputPage() == FaderPageIndex; },
                                [this] { scenePlay_->followPlaying(); },
                                [this](int index) { return rates_->TabRate(index); },
                                [this](int channel) { scenePlay_->colourPage->UpdateScrollRGBtxt(channel); }};
    faderPage_ = new FaderPage(parts_, *scenes_, std::move(faderHooks), PageControlInput);
    PageControlInput->addTab(faderPage_, QStringLiteral("Фэйдера"));
    graph_ = new GraphPage(image(), graphZoom_, refresh, PageControlInput);
    // The scene commands make the undo pair for the page, and the page then places it in its own
    // layout.
    const auto graphUndo = scenes_->addUndoPair(graph_, 3);
    graph_->placeUndoPair(graphUndo.memorise, graphUndo.undo);
    PageControlInput->addTab(graph_, QStringLiteral("График Канала"));
    BeamEditorPage::Hooks beamHooks;
    beamHooks.takeUndo = [this] { scenes_->ToMemoryUndo(); };
    // Only the scene panel's numbers: a full refresh would end the drag that chose the scene.
    beamHooks.showScene = [this] { scenePlay_->showSceneNumbers(); };
    beamHooks.refuse = [this](const QString& text) { dialogs_->error(this, text); };
    beam_ = new BeamEditorPage(image(), engine().controls(), std::move(beamHooks), PageControlInput);
    const auto beamUndo = scenes_->addUndoPair(beam_, 4);
    beam_->placeUndoPair(beamUndo.memorise, beamUndo.undo);
    PageControlInput->addTab(beam_, QStringLiteral("Редактор луча"));
    copyPage_ = new CopyPage(*scenes_, image(), colorEdit(), *dialogs_,
                             {[this] { scenes_->ToMemoryUndo(); }, [this] { faderPage_->ReturnName(); }}, PageControlInput);
    PageControlInput->addTab(copyPage_, QStringLiteral("Копирование"));
    automata_ = new AutomataPage(image(), engine().controls(), PageControlInput);
    PageControlInput->addTab(automata_, QStringLiteral("Автоматы"));
    options_ = new OptionsPage(image(), fixtures(),
                               {[this](const QColor& c) { paintWindow(c); }, [this] { show3D(); }, [this] { showDmxMonitor(); }},
                               PageControlInput);
    // The tab holds what inScrollArea() returns, while options_ still points to the page itself.
    PageControlInput->addTab(options_->inScrollArea(PageControlInput), QStringLiteral("Опции"));
    coder_ = new CoderPage(engine().patch(), *dialogs_, PageControlInput);
    PageControlInput->addTab(coder_, QStringLiteral("DMX coder"));
    // Must follow the options page, whose button it is given.
    makeFixturesWindow(*this, parts_.core, *dialogs_, {[this] { faderPage_->ReturnName(); }, [this] { scenes_->ToMemoryUndo(); }}, menu_,
                       options_->SpeedButtonFixtures);
    // Called after the last addTab, when the tab widget holds all its pages.
    pagesPaintOwnBackground(PageControlInput);
}

void TBaseForm::buildRightColumn(QWidget* central) {
    ScenePlayGroup::Hooks playHooks;
    playHooks.refresh = [this] { ReturnPageControlAll(); };
    playHooks.everySecond = [this] { showInterfaceStatus(); };
    // Returns true only when a running conveyor has done its step, and false, with nothing done,
    // when it is stopped.
    playHooks.conveyorAtWrap = [this] {
        if (!conveyorCommands_->running()) return false;
        conveyorCommands_->KonveyrJob();
        return true;
    };
    playHooks.showChannelColour = [this](int channel) { faderPage_->UstColorEditOne(channel); };
    playHooks.everyDisplayTick = [this](std::int64_t tickNs) { displayTick(tickNs); };
    scenePlay_ = new ScenePlayGroup(parts_, std::move(playHooks), central);

    auto* utility = named(new QGroupBox(QStringLiteral(" Установки каналов и Клавиатуры  "), central), "GroupBoxUtility");
    PageControlUst = named(new QTabWidget(utility), "PageControlUst");
    // Filled by position, so the order must match the struct's fields. The rate and level pages
    // get the same three hooks, which all act on the fader page.
    const SelectionHooks selection{[this] { faderPage_->CheckBoxToMemory(); }, [this] { faderPage_->ReturnScrollBars(); },
                                   [this] { faderPage_->ReturnRate(); }};
    rates_ = new RatePage(image(), states_, selection, PageControlUst);
    levels_ = new LevelsPage(image(), states_, selection, PageControlUst);
    pictures_ = new PicturesPage(states_.pictures, states_.keyboard, PageControlUst);
    PageControlUst->addTab(rates_, QStringLiteral("Плавность"));
    PageControlUst->addTab(levels_, QStringLiteral("Уровни"));
    PageControlUst->addTab(pictures_, QStringLiteral("Стат. картины"));
    pagesPaintOwnBackground(PageControlUst);
    auto* utilityLayout = new QVBoxLayout(utility);
    utilityLayout->setContentsMargins(4, 4, 4, 4);
    utilityLayout->addWidget(PageControlUst);
    conveyor_ = new ConveyorPanel(central);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->setContentsMargins(0, 0, 0, 0);
    // The scene group and the settings share the spare height 3 to 2, while the conveyor keeps its
    // own height. With 500 pixels to share they get 300 and 200, if their minimum sizes allow it.
    right->addWidget(scenePlay_, 3);
    right->addWidget(utility, 2);
    right->addWidget(conveyor_, 0);
    auto* rightColumn = new QWidget(central);
    // Installing the layout also moves the three panels from the central widget to this one, as Qt
    // reparents a layout's widgets.
    rightColumn->setLayout(right);
    rightColumn->setFixedWidth(RightColumnWidth);
    // The cast is unchecked: buildLayout() must have put a QHBoxLayout on the central widget
    // first. Added after the input pages, the column stands to their right.
    static_cast<QHBoxLayout*>(central->layout())->addWidget(rightColumn);
}
