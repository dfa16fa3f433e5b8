/*
 * Lays out the options page as a grid: interface status and OLA controls on the left, the colour
 * group on the right, the key and priority labels below, then fixture placement. Row 3 stays empty
 * until addSurfaceGroup puts a tab widget there. The page only builds and exposes most controls
 * through public pointers; their values and status texts are set from outside. inScrollArea wraps
 * the finished page and returns the widget to show in its place.
 */
#include "console/OptionsPage.h"

#include <QScrollArea>

#include "controls/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLabel>

#include "console/ColorGroup.h"
#include "console/UsbStatusPanel.h"
#include "view3d/FixturePlacement.h"

OptionsPage::OptionsPage(orv::ShowImage& image, orv::FixtureTable& fixtures, Hooks hooks, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetOptions"));
    usb = new UsbStatusPanel(this);
    // Hooks arrives by value and is used up piece by piece: paintWindow and show3D are moved out,
    // showDmxMonitor is copied into a lambda. Don't read a moved member further down.
    colour = new ColorGroup(image, std::move(hooks.paintWindow), this);

    auto* olaBox = new QWidget(this);
    CheckBoxOla = new QCheckBox(QStringLiteral("Вывод в OLA"), olaBox);
    CheckBoxOla->setObjectName(QStringLiteral("CheckBoxOla"));
    CheckBoxOla->setToolTip(QStringLiteral("Посылать каждый кадр также демону OLA (Art-Net, sACN и другие интерфейсы)"));
    SpinEditOlaUniverse = new QSpinBox(olaBox);
    SpinEditOlaUniverse->setObjectName(QStringLiteral("SpinEditOlaUniverse"));
    SpinEditOlaUniverse->setRange(1, 32767);
    SpinEditOlaUniverse->setToolTip(QStringLiteral("Вселенная OLA"));
    LabelOlaStatus = new QLabel(olaBox);
    LabelOlaStatus->setObjectName(QStringLiteral("LabelOlaStatus"));
    auto* olaRow = new QGridLayout(olaBox);
    olaRow->setContentsMargins(0, 0, 0, 0);
    olaRow->addWidget(CheckBoxOla, 0, 0);
    olaRow->addWidget(SpinEditOlaUniverse, 0, 1);
    olaRow->addWidget(LabelOlaStatus, 1, 0, 1, 2);
    SpeedButtonDmxMonitor = new QToolButton(olaBox);
    SpeedButtonDmxMonitor->setObjectName(QStringLiteral("SpeedButtonDmxMonitor"));
    SpeedButtonDmxMonitor->setText(QStringLiteral("Монитор DMX"));
    SpeedButtonDmxMonitor->setToolTip(QStringLiteral("Все 512 каналов кадра, посланного интерфейсу"));
    SpeedButtonDmxMonitor->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButtonDmxMonitor, &QToolButton::clicked, this, [show = hooks.showDmxMonitor] {
        // Calling an empty std::function throws std::bad_function_call, so a page built without
        // this hook gets a button that does nothing.
        if (show) show();
    });
    olaRow->addWidget(SpeedButtonDmxMonitor, 2, 0);
    SpeedButtonFixtures = new QToolButton(olaBox);
    SpeedButtonFixtures->setObjectName(QStringLiteral("SpeedButtonFixtures"));
    SpeedButtonFixtures->setText(QStringLiteral("Приборы"));
    SpeedButtonFixtures->setToolTip(QStringLiteral("Поставить приборы из библиотеки: имена, цвета и подсказки каналов"));
    // Without focus on click, the button leaves the keyboard with the widget that had it.
    SpeedButtonFixtures->setFocusPolicy(Qt::NoFocus);
    olaRow->addWidget(SpeedButtonFixtures, 2, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(usb);
    left->addWidget(olaBox);

    auto* layout = new QGridLayout(this);
    // Kept for addSurfaceGroup, which adds to this grid after the constructor has ended.
    grid_ = layout;
    layout->addLayout(left, 0, 0);
    layout->addWidget(colour, 0, 1);
    LabelKeySp = new QLabel(QStringLiteral("Клавиатура ?"), this);
    LabelKeySp->setObjectName(QStringLiteral("LabelKeySp"));
    layout->addWidget(LabelKeySp, 1, 0);
    LabelTickPriority = new QLabel(this);
    LabelTickPriority->setObjectName(QStringLiteral("LabelTickPriority"));
    LabelTickPriority->setToolTip(QStringLiteral("Приоритет потока, который 20 раз в секунду посылает кадр DMX"));
    layout->addWidget(LabelTickPriority, 1, 1);
    placement = new FixturePlacementGroup(fixtures, std::move(hooks.show3D), this);
    layout->addWidget(placement, 2, 0, 1, 2);
    // Row 4 holds nothing and takes all spare height, so rows 0 to 3 stay packed at the top. A new
    // row of controls must not land on row 3, which the surface tabs take.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
}

// The surfaces share one place, a tab each, so the page keeps its height.
void OptionsPage::addSurfaceGroup(QGroupBox* group) {
    // The tab widget is made with the first group, so a page without surfaces shows no empty tab
    // frame.
    if (!surfaces_) {
        surfaces_ = new QTabWidget(this);
        surfaces_->setObjectName(QStringLiteral("TabSurfaces"));
        surfaces_->tabBar()->setFocusPolicy(Qt::NoFocus);
        // Every surface's tab in view at once, however many there are.
        surfaces_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
        // Below the rest, the page's whole width: the page scrolls down to it.
        grid_->addWidget(surfaces_, 3, 0, 1, 2);
    }
    // The title is read before it is cleared; the other way round the tab would have no name.
    // Clearing it keeps the name from showing twice, on the tab and on the group.
    const QString title = group->title();
    group->setTitle(QString());
    group->setFlat(true);
    surfaces_->addTab(group, title);
}

// The scroll area becomes the page's parent and owner, so the caller must place the returned
// widget, not the page, in its layout.
QWidget* OptionsPage::inScrollArea(QWidget* parent) {
    auto* scroll = named(new QScrollArea(parent), "ScrollOptions");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the viewport; otherwise it would keep its own size and leave the
    // rest of a wide window blank.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(this);
    return scroll;
}
