/*
 * Builds a page of spin box groups for block copies and hands the chosen ranges to SceneCommands
 * when a copy button is pressed. The page copies nothing itself: rangeGroup creates the boxes and
 * stores their pointers in the page's Range members, and the lambdas connected at the end of the
 * constructor pass those members on. The groups therefore have to be built before the connections
 * are made, since the connections use the buttons that the groups create.
 */
#include "console/CopyPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "console/NameCopyGroup.h"

namespace {

// The range is set before the value because a spin box cuts a value to its current range: with
// Qt's default limit of 99, a value of 120 set first would become 99.
QSpinBox* spin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QToolButton* copyButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("Копировать"));
    b->setToolTip(QStringLiteral("Выполнить копирование"));
    return b;
}

// A group of three range boxes with the labels of the page.
QGroupBox* rangeGroup(QWidget* parent, const QString& title, SceneCommands::Range& r, const char* first,
                      const char* last, const char* target, QToolButton*& button, const char* buttonName) {
    auto* g = new QGroupBox(title, parent);
    // The boxes belong to the group box and r only points to them, so r must not be used once the
    // group is gone. The default target lies just behind the source: channels 1 to 10 inclusive,
    // then 11. Nothing here stops the user from choosing a first channel above the last.
    r.first = spin(g, first, 1, 254, 1);
    r.last = spin(g, last, 1, 255, 10);
    r.target = spin(g, target, 1, 255, 11);
    auto* grid = new QGridLayout(g);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral(" От канала "), g), 0, 0);
    grid->addWidget(r.first, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("До канала "), g), 1, 0);
    grid->addWidget(r.last, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("включительно"), g), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("в канал "), g), 2, 0);
    grid->addWidget(r.target, 2, 1);
    // Without a button name the caller's pointer is left untouched and cell (2, 2) stays free for
    // a button the caller adds.
    if (buttonName) {
        button = copyButton(g, buttonName);
        grid->addWidget(button, 2, 2);
    }
    return g;
}

}  // namespace

CopyPage::CopyPage(SceneCommands& scenes, orv::ShowImage& image, orv::ColorEditData& colours, Dialogs& dialogs,
                   NameCopyGroup::Hooks nameHooks, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetCopy"));
    QGroupBox* levelGroup = rangeGroup(this, QStringLiteral("Каналов текущей Сцены "), level, "SpinEditLevelFirst",
                                       "SpinEditLevelLast", "SpinEditLevelFrom", SpeedButtonLevelBlocCopy,
                                       "SpeedButtonLevelBlocCopy");
    QGroupBox* allGroup = rangeGroup(this, QStringLiteral("Каналов (все сцены)"), allScenes, "SpinEditChBeg",
                                     "SpinEditChFin", "SpinEditChTo", SpeedButtonLevelJobScens, "SpeedButtonLevelJobScens");
    QGroupBox* inGroup = rangeGroup(this, QStringLiteral("Каналов в сценах"), inScenes, "SpinEditAllScChbeg",
                                    "SpinEditAllScChFin", "SpinEditAllScChTo", SpeedButtonScenAllCopy,
                                    "SpeedButtonScenAllCopy");
    sceneRange.first = spin(inGroup, "SpinEditAllScChbegSc", 1, 255, 1);
    sceneRange.last = spin(inGroup, "SpinEditAllScChFinSc", 1, 255, 10);
    sceneRange.target = spin(inGroup, "SpinEditAllScChToSc", 1, 255, 11);
    // The cast relies on rangeGroup giving its group a QGridLayout. Rows 0 to 2 hold the channel
    // boxes, so the scene boxes start at row 3.
    auto* inGrid = static_cast<QGridLayout*>(inGroup->layout());
    inGrid->addWidget(new QLabel(QStringLiteral("Сцены с "), inGroup), 3, 0);
    inGrid->addWidget(sceneRange.first, 3, 1);
    inGrid->addWidget(new QLabel(QStringLiteral("по "), inGroup), 4, 0);
    inGrid->addWidget(sceneRange.last, 4, 1);
    inGrid->addWidget(new QLabel(QStringLiteral("сдвиг "), inGroup), 5, 0);
    inGrid->addWidget(sceneRange.target, 5, 1);

    // Only fills the reference parameter; it stays null because no button name is passed. The
    // group's button is made separately below and put in the free cell.
    QToolButton* none = nullptr;
    QGroupBox* sceneGroup = rangeGroup(this, QStringLiteral("Сцен (все каналы)"), unused, "SpinEditScenaFirst",
                                       "SpinEditScenaLast", "SpinEditScenaFrom", none, nullptr);
    SpeedButtonScenaBlocCopy = copyButton(sceneGroup, "SpeedButtonScenaBlocCopy");
    static_cast<QGridLayout*>(sceneGroup->layout())->addWidget(SpeedButtonScenaBlocCopy, 2, 2);

    names = new NameCopyGroup(image, colours, dialogs, std::move(nameHooks), this);

    const auto undoPair = scenes.addUndoPair(this, 5);

    auto* grid = new QGridLayout(this);
    grid->addWidget(levelGroup, 0, 0);
    grid->addWidget(allGroup, 0, 1);
    // Spans rows 1 and 2, while the name group spans rows 2 and 3 on the right, which leaves row 3
    // on the left for the undo buttons.
    grid->addWidget(inGroup, 1, 0, 2, 1);
    grid->addWidget(sceneGroup, 1, 1);
    grid->addWidget(names, 2, 1, 2, 1);
    auto* undoRow = new QHBoxLayout;
    undoRow->addWidget(undoPair.memorise);
    undoRow->addWidget(undoPair.undo);
    undoRow->addStretch();
    grid->addLayout(undoRow, 3, 0);
    // The empty row 4 takes the spare height, so the groups stay together at the top.
    grid->setRowStretch(4, 1);

    // The command receives the boxes, not numbers fixed at construction. The lambda keeps a
    // reference to scenes, so that object must outlive the page's buttons.
    connect(SpeedButtonLevelBlocCopy, &QToolButton::clicked, this, [this, &scenes] { scenes.ButtonLevelBlocCopyClick(level); });
    connect(SpeedButtonLevelJobScens, &QToolButton::clicked, this,
            [this, &scenes] { scenes.SpeedButtonLevelJobScensClick(allScenes); });
    connect(SpeedButtonScenAllCopy, &QToolButton::clicked, this,
            [this, &scenes] { scenes.SpeedButtonScenAllCopyClick(allScenes); });
    connect(SpeedButtonScenaBlocCopy, &QToolButton::clicked, this,
            [this, &scenes] { scenes.ButtonScenaBlocCopyClick(inScenes, sceneRange); });
}
