/*
 * Builds and runs a page that edits two neighbouring channels over a range of scenes as points in
 * a plane, one point for a scene. The edits write straight into the show image, and ReturnEditXY
 * brings the field up to date with them. Mouse work goes from fieldPressed through fieldMoved to
 * fieldReleased, which share mouseMode_ and found_; a held step button leaves its code in
 * stepCode_ for a timer that runs all the time. ReLabelEdiXY rewrites the texts and, while all
 * scenes are ticked, the scene range too.
 */
#include "editors/BeamEditorPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QtText.h"
#include "editors/BeamField.h"
#include "show/ChannelNames.h"

namespace {

// Means that no scene was found. Scene indexes on this page end at 254 (the last spin box value,
// 255, less one), so 300 can't be mistaken for one; it must be tested before a cast to 8 bits,
// which would turn it into scene index 44.
constexpr int NoScene = 300;
constexpr int FirstRepeatMs = 700;
// The timer starts with the 700 ms interval, drops to this one while a step button is held, and
// goes to the idle interval at each release.
constexpr int RepeatMs = 50;
constexpr int IdleRepeatMs = 1000;

struct StepButton {
    const char* name;
    const char* text;
    const char* hint;
};
// Ops 1..8 in order.
constexpr StepButton Steps[8] = {
    {"SpeedButtonEditPosRight", "→", "Смещение фигуры"},  {"SpeedButtonEditPosLeft", "←", "Смещение фигуры"},
    {"SpeedButtonEditPosUp", "↑", "Смещение фигуры"},     {"SpeedButtonEditPosDown", "↓", "Смещение фигуры"},
    {"SpeedButtonGorizontMirror", "↔", "Зеркальное отображение"},
    {"SpeedButtonVerticalMirror", "↕", "Зеркальное отображение"},
    {"SpeedButtonEditRazmerMene", "−", "Уменьшить фигуру"}, {"SpeedButtonEditRazmerMore", "+", "Увеличить фигуру"},
};

struct FigureButton {
    const char* name;
    const char* text;
    orv::Figure figure;
};
// The order here is the order of the buttons from left to right; the click handler looks the
// figure up by the same index.
constexpr FigureButton Figures[9] = {
    {"SpeedButtonEditXYmadeLine", "╱", orv::Figure::Line},      {"SpeedButtonEditXYmadeTreug", "△", orv::Figure::Triangle},
    {"SpeedButtonEditXYmadeRect", "□", orv::Figure::Square},    {"SpeedButtonEditXYmadeSix", "X", orv::Figure::BowTie},
    {"SpeedButtonEditXYmadeSnake", "≋", orv::Figure::Snake},    {"SpeedButtonEditXYmadeCucle", "○", orv::Figure::Circle},
    {"SpeedButtonEditXYmade8", "8", orv::Figure::Eight},        {"SpeedButtonEditXYmadePent", "88", orv::Figure::FourLoops},
    {"SpeedButtonEditSpiral", "◎", orv::Figure::Spiral},
};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setFixedSize(26, 24);
    return b;
}

QGroupBox* group(QWidget* parent, const QString& title) {
    auto* g = new QGroupBox(title, parent);
    return g;
}

}  // namespace

// The controls must all exist before ReLabelEdiXY runs, because it reads the selectors, spin boxes
// and bars and writes to their labels.
BeamEditorPage::BeamEditorPage(orv::ShowImage& image, const orv::OutputControls& controls, Hooks hooks, QWidget* parent)
    : QWidget(parent), image_(image), controls_(controls), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetEdit"));
    buildControls();
    ReLabelEdiXY();
}

// Start values are set before the signals are connected. The handlers reach controls that are
// built further down, so a signal sent halfway through would use a pointer that is not yet set.
void BeamEditorPage::buildControls() {
    auto* description = named(new QLabel(QStringLiteral("Динамика изменения двух соседних каналов по выделенным сценам "), this),
                               "LabelEditOpis");
    description->setWordWrap(true);
    description->setFixedWidth(260);
    field = new BeamField(image_, this);
    field->setToolTip(QString());
    connect(field, &BeamField::pressed, this, &BeamEditorPage::fieldPressed);
    connect(field, &BeamField::moved, this, &BeamEditorPage::fieldMoved);
    connect(field, &BeamField::released, this, &BeamEditorPage::fieldReleased);

    // "Редактируемые Каналы ": four pair selectors, their names and the copy.
    auto* pairsGroup = named(group(this, QStringLiteral("Редактируемые Каналы ")), "GroupBoxEditXYChannels");
    auto* pairsGrid = new QGridLayout(pairsGroup);
    pairsGrid->setContentsMargins(4, 2, 4, 2);
    pairsGrid->setVerticalSpacing(0);
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        pairs[i] = named(new QScrollBar(Qt::Horizontal, pairsGroup), QStringLiteral("ScrollBarEditXYCh%1").arg(k + 1));
        // The selector holds a zero-based pair start p, shown as channels p + 1 and p + 2. The top
        // value 253 therefore gives channels 254 and 255, the highest that fit the 8-bit channel
        // number passed to loadName.
        pairs[i]->setRange(0, 253);
        pairs[i]->setFixedWidth(80);
        xNames[i] = named(new QLabel(pairsGroup), QStringLiteral("LabelXYareaFirrtName%1").arg(k + 1));
        yNames[i] = named(new QLabel(pairsGroup), QStringLiteral("LabelXYareaSecondName%1").arg(k + 1));
        pairsGrid->addWidget(pairs[i], 2 * k, 1, 2, 1);
        pairsGrid->addWidget(xNames[i], 2 * k, 2);
        pairsGrid->addWidget(yNames[i], 2 * k + 1, 2);
        // The first pair is the one being edited and the source of the copy, so it has no check
        // box; its cell takes the copy button instead, and copyBoxes[0] is not set here.
        if (k > 0) {
            copyBoxes[i] = named(new QCheckBox(pairsGroup), QStringLiteral("CheckBoxEditXY%1").arg(k + 1));
            copyBoxes[i]->setToolTip(
                QStringLiteral("При включенном флажке содежимое Редактируемого поля  записывается в память"));
            pairsGrid->addWidget(copyBoxes[i], 2 * k, 0, 2, 1);
        }
        connect(pairs[i], &QScrollBar::valueChanged, this, [this] {
            ReLabelEdiXY();
            ReturnEditXY();
        });
    }
    SpeedButtonEditXYcopy = toolButton(pairsGroup, "SpeedButtonEditXYcopy", QStringLiteral("⇊"),
                                       QStringLiteral("Выполнить копирование в каналы, выбранные флажками "));
    pairsGrid->addWidget(SpeedButtonEditXYcopy, 0, 0, 2, 1);
    pairsGrid->setColumnStretch(2, 1);
    connect(SpeedButtonEditXYcopy, &QToolButton::clicked, this, &BeamEditorPage::SpeedButtonEditXYcopyClick);

    // "Видимые Сцены ".
    auto* scenes = named(group(this, QStringLiteral("Видимые Сцены ")), "GroupBoxVisibleScenes");
    SpinEditESSfrom = named(new QSpinBox(scenes), "SpinEditESSfrom");
    SpinEditESSfrom->setRange(1, 250);
    SpinEditESSfrom->setValue(1);
    SpinEditESSto = named(new QSpinBox(scenes), "SpinEditESSto");
    SpinEditESSto->setRange(2, 255);
    SpinEditESSto->setValue(32);
    CheckBoxEditXYAllScenes = named(new QCheckBox(QStringLiteral("Все сцены"), scenes), "CheckBoxEditXYAllScenes");
    CheckBoxEditXYAllScenes->setChecked(true);
    CheckBoxAllScen = named(new QCheckBox(QStringLiteral("Менять Сцену"), scenes), "CheckBoxAllScen");
    CheckBoxAllScen->setToolTip(QStringLiteral("Перетаскивание луча меняет текущую сцену"));
    CheckBoxAllScen->setChecked(true);
    auto* scenesGrid = new QGridLayout(scenes);
    scenesGrid->setContentsMargins(4, 2, 4, 2);
    scenesGrid->addWidget(new QLabel(QStringLiteral("От Сцены"), scenes), 0, 0);
    scenesGrid->addWidget(SpinEditESSfrom, 0, 1);
    scenesGrid->addWidget(new QLabel(QStringLiteral("До Сцены"), scenes), 0, 2);
    scenesGrid->addWidget(SpinEditESSto, 0, 3);
    scenesGrid->addWidget(CheckBoxEditXYAllScenes, 1, 0, 1, 2);
    scenesGrid->addWidget(CheckBoxAllScen, 1, 2, 1, 2);
    connect(SpinEditESSfrom, &QSpinBox::valueChanged, this, [this](int from) {
        // Holds the first scene at or below the last: with the last at 32, entering 40 brings it
        // back to 32. Setting the value runs this handler once more, where the values are equal
        // and nothing changes further. Equal ends are allowed and leave a range of one scene.
        if (from >= SpinEditESSto->value()) SpinEditESSfrom->setValue(SpinEditESSto->value());
        ReturnEditXY();
    });
    connect(SpinEditESSto, &QSpinBox::valueChanged, this, [this](int to) {
        if (to <= SpinEditESSfrom->value()) SpinEditESSto->setValue(SpinEditESSfrom->value());
        ReturnEditXY();
    });
    // Unticking keeps the range as it stands. Ticking sets the spin boxes, and their own handlers
    // then update the field if a value changed.
    connect(CheckBoxEditXYAllScenes, &QCheckBox::toggled, this, &BeamEditorPage::ReLabelEdiXY);

    // "Текущие".
    auto* current = named(group(this, QStringLiteral("Текущие")), "GroupBoxCurrent");
    LabelESPosX = named(new QLabel(QStringLiteral("X = "), current), "LabelESPosX");
    LabelESPosY = named(new QLabel(QStringLiteral("Y = "), current), "LabelESPosY");
    LabelEXYscena = named(new QLabel(QStringLiteral(" Сцена ? "), current), "LabelEXYscena");
    auto* currentRow = new QHBoxLayout(current);
    currentRow->setContentsMargins(4, 2, 4, 2);
    for (QLabel* l : {LabelESPosX, LabelESPosY, LabelEXYscena}) currentRow->addWidget(l, 1);

    // "Положение", "Отражение ", "Размер ".
    const QString stepGroups[] = {QStringLiteral("Положение"), QStringLiteral("Отражение "), QStringLiteral("Размер ")};
    // Op numbers count from 1 and run through the three groups: 1 to 4 move, 5 and 6 mirror, 7 and
    // 8 change the size. Both Steps and stepButtons are indexed by op - 1.
    const int firstOp[] = {1, 5, 7}, lastOp[] = {4, 6, 8};
    auto* stepRow = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* box = group(this, stepGroups[g]);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(0);
        for (int op = firstOp[g]; op <= lastOp[g]; ++op) {
            const StepButton& s = Steps[op - 1];
            QToolButton* b = toolButton(box, s.name, QString::fromUtf8(s.text), QString::fromUtf8(s.hint));
            stepButtons[static_cast<std::size_t>(op - 1)] = b;
            row->addWidget(b);
            // Steps act on the press, not on the click, so that holding the button down can repeat
            // them.
            connect(b, &QToolButton::pressed, this, [this, op] { stepPressed(op); });
            // Mirroring never repeats, since a second mirroring would turn the figure back, so its
            // buttons need no release handler.
            if (op != 5 && op != 6) connect(b, &QToolButton::released, this, &BeamEditorPage::stepReleased);
        }
        stepRow->addWidget(box);
    }

    // "Создание Фигур ".
    auto* figures = named(group(this, QStringLiteral("Создание Фигур ")), "GroupBoxFigures");
    auto* figureGrid = new QGridLayout(figures);
    figureGrid->setContentsMargins(4, 2, 4, 2);
    figureGrid->setSpacing(1);
    for (int k = 0; k < 9; ++k) {
        const FigureButton& fb = Figures[k];
        QToolButton* b = toolButton(figures, fb.name, QString::fromUtf8(fb.text), QStringLiteral("Вычертить фигугу по сценам"));
        figureButtons[static_cast<std::size_t>(k)] = b;
        figureGrid->addWidget(b, 0, k);
        connect(b, &QToolButton::clicked, this, [this, k] { makeFigure(Figures[k].figure); });
    }
    ScrollBarEditMaxX = named(new QScrollBar(Qt::Horizontal, figures), "ScrollBarEditMaxX");
    ScrollBarEditMaxX->setRange(20, 250);
    ScrollBarEditMaxX->setValue(200);
    ScrollBarEditMaxX->setToolTip(QStringLiteral("размер создаваемой фигуры"));
    ScrollBarEditWide = named(new QScrollBar(Qt::Vertical, figures), "ScrollBarEditWide");
    ScrollBarEditWide->setRange(0, 10);
    ScrollBarEditWide->setValue(7);
    ScrollBarEditWide->setToolTip(QStringLiteral("вид или длинна конца фигуры"));
    LabelmadeFigure = named(new QLabel(figures), "LabelmadeFigure");
    figureGrid->addWidget(ScrollBarEditMaxX, 1, 0, 1, 9);
    figureGrid->addWidget(LabelmadeFigure, 2, 0, 1, 9);
    figureGrid->addWidget(ScrollBarEditWide, 0, 9, 3, 1);
    connect(ScrollBarEditMaxX, &QScrollBar::valueChanged, this, &BeamEditorPage::ReLabelEdiXY);
    connect(ScrollBarEditWide, &QScrollBar::valueChanged, this, &BeamEditorPage::ReLabelEdiXY);

    // "Поворот".
    auto* rotation = named(group(this, QStringLiteral("Поворот")), "GroupBoxRotate");
    ScrollBarRotate = named(new QScrollBar(Qt::Horizontal, rotation), "ScrollBarRotate");
    ScrollBarRotate->setRange(1, 359);
    ScrollBarRotate->setValue(45);
    LabelEditRL = named(new QLabel(rotation), "LabelEditRL");
    LabelEditRL->setMinimumWidth(80);
    SpeedButtonRotateLeft = toolButton(rotation, "SpeedButtonRotateLeft", QStringLiteral("⟳"), QStringLiteral("Выполнить поворот "));
    auto* rotateRow = new QHBoxLayout(rotation);
    rotateRow->setContentsMargins(4, 2, 4, 2);
    rotateRow->addWidget(ScrollBarRotate, 1);
    rotateRow->addWidget(LabelEditRL);
    rotateRow->addWidget(SpeedButtonRotateLeft);
    connect(ScrollBarRotate, &QScrollBar::valueChanged, this, &BeamEditorPage::ReLabelEdiXY);
    connect(SpeedButtonRotateLeft, &QToolButton::clicked, this, &BeamEditorPage::SpeedButtonRotateLeftClick);

    TimerRepeatButton = new QTimer(this);
    TimerRepeatButton->setObjectName(QStringLiteral("TimerRepeatButton"));
    TimerRepeatButton->setInterval(FirstRepeatMs);
    connect(TimerRepeatButton, &QTimer::timeout, this, &BeamEditorPage::repeatTimer);
    // Runs for the whole life of the page; a firing with stepCode_ at 0 does nothing.
    TimerRepeatButton->start();

    // Left empty here; placeUndoPair fills it with buttons that are made elsewhere.
    undoRow_ = new QWidget(this);
    auto* left = new QVBoxLayout;
    left->addWidget(description);
    left->addWidget(field);
    left->addWidget(pairsGroup);
    left->addWidget(undoRow_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(scenes);
    right->addWidget(current);
    right->addLayout(stepRow);
    right->addWidget(figures);
    right->addWidget(rotation);
    right->addStretch();
    pairsGroup->setFixedWidth(260);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

// Call this once: a widget takes only one layout, and undoRow_ gets its layout here. Adding the
// two widgets makes undoRow_ their parent, so they are destroyed with the page.
void BeamEditorPage::placeUndoPair(QWidget* memorise, QWidget* undo) {
    auto* row = new QHBoxLayout(undoRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(memorise);
    row->addWidget(new QLabel(QStringLiteral("картинку "), undoRow_));
    row->addWidget(undo);
    row->addStretch();
}

// Turns the scene numbers on screen into zero-based indexes, with both ends included: scenes 1 to
// 32 and the first selector at 0 give {0, 31, 0}. The other three selectors only name targets for
// the copy.
orv::BeamRange BeamEditorPage::range() const {
    return {SpinEditESSfrom->value() - 1, SpinEditESSto->value() - 1, pairs[0]->value()};
}

void BeamEditorPage::ReLabelEdiXY() {
    setTextIfChanged(LabelEXYscena, QStringLiteral(" Сцена ? "));
    field->setToolTip(QString());
    if (CheckBoxEditXYAllScenes->isChecked()) {
        // The first scene must be set before the last. Going from 40..60 to a show of 20 scenes,
        // this gives 1..60 and then 1..20; the other way round, the last scene's handler would
        // hold 20 up at 40 and leave 1..40. A show of one scene ends at 2, the spin box's minimum.
        SpinEditESSfrom->setValue(1);
        SpinEditESSto->setValue(image_.lastScene() + 1);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const int p = pairs[k]->value();
        for (auto [label, channel] : {std::pair{xNames[k], p + 1}, std::pair{yNames[k], p + 2}})
            setTextIfChanged(label, QStringLiteral("Ch%1  ").arg(channel) +
                                        toQString(orv::loadName(image_, static_cast<std::uint8_t>(channel))));
    }
    // The bar counts one way from 1 to 359, and the text names the shorter turn: 45 shows as 45 to
    // the right, 270 as 90 to the left. Exactly 180 is shown as a left turn.
    const int a = ScrollBarRotate->value();
    setTextIfChanged(LabelEditRL, a < 180 ? QStringLiteral("Вправо %1").arg(a) : QStringLiteral("Влево %1").arg(360 - a));
    setTextIfChanged(LabelmadeFigure, QStringLiteral(" Размер фигуры %1       Опция %2")
                                          .arg(ScrollBarEditMaxX->value())
                                          .arg(ScrollBarEditWide->value()));
}

// The field gets the range first, so that its own update works with the scenes and the pair
// selected now.
void BeamEditorPage::ReturnEditXY() {
    field->setRange(range());
    field->ReturnEditXY();
}

void BeamEditorPage::refresh() {
    ReLabelEdiXY();
    // During playback only the texts are renewed. Otherwise a refresh also ends a drag in
    // progress: with mouseMode_ at 0, further moves show positions but write nothing until the
    // next press.
    if (playing()) return;
    mouseMode_ = 0;
    ReturnEditXY();
}

void BeamEditorPage::ButtonRepeat(int op) {
    orv::ButtonRepeat(image_, range(), op);
    ReturnEditXY();
}

void BeamEditorPage::stepPressed(int op) {
    const bool mirror = op == 5 || op == 6;
    // The code is what the timer repeats, so a mirror leaves 0. The first step is made at once,
    // without waiting for the timer.
    stepCode_ = mirror ? 0 : op;
    ButtonRepeat(op);
}

void BeamEditorPage::stepReleased() {
    stepCode_ = 0;
    // Setting the interval of a running timer restarts its wait. A press 300 ms after this release
    // therefore gets its first repeat 700 ms later, and the following ones every 50 ms.
    TimerRepeatButton->setInterval(IdleRepeatMs);
}

// Held position and size buttons repeat every 50 ms from the timer's next firing.
void BeamEditorPage::repeatTimer() {
    if (stepCode_ == 0) return;
    // The interval is set only when it differs, so that the running timer is not restarted at each
    // repeat.
    if (TimerRepeatButton->interval() != RepeatMs) TimerRepeatButton->setInterval(RepeatMs);
    ButtonRepeat(stepCode_);
}

void BeamEditorPage::SpeedButtonEditXYcopyClick() {
    // Taken before the loop, so that one undo covers all the ticked pairs.
    hooks_.takeUndo();
    const orv::BeamRange r = range();
    for (std::size_t k = 1; k < 4; ++k)
        if (copyBoxes[k]->isChecked()) orv::copyPair(image_, r, pairs[k]->value());
}

void BeamEditorPage::makeFigure(orv::Figure figure) {
    // A false result means the figure was not built; the operator is told through the hook and the
    // field is left alone.
    if (!orv::makeFigure(image_, range(), figure, ScrollBarEditMaxX->value(), ScrollBarEditWide->value())) {
        hooks_.refuse(QStringLiteral(" Фигура не построена: нужны хотя бы две сцены (От Сцены меньше До Сцены) "));
        return;
    }
    ReturnEditXY();
}

void BeamEditorPage::SpeedButtonRotateLeftClick() {
    orv::RotateArea(image_, range(), ScrollBarRotate->value());
    ReturnEditXY();
}

// A hit takes the lowest-numbered point within ±3 and names it; no hit
// leaves the found scene as it was, so a drag keeps hold of its point.
void BeamEditorPage::search(orv::BeamPoint at) {
    // NoScene is handed over as the value to return on a miss. The found scene is a zero-based
    // index, while the label and the tooltip show it plus one.
    const int hit = orv::SearchScena(image_, range(), at.x, at.y, NoScene);
    if (hit == NoScene) return;
    found_ = hit;
    const QString n = QString::number(found_ + 1);
    setTextIfChanged(LabelEXYscena, QStringLiteral(" Сцена ") + n);
    field->setToolTip(QStringLiteral("Переместить сцену ") + n);
}

void BeamEditorPage::fieldPressed(orv::BeamPoint at, Qt::MouseButton button) {
    mouseMode_ = button == Qt::RightButton ? 2 : 1;
    // The drag's cursor while the button is held, on a point or not.
    field->setCursor(mouseMode_ == 1 ? Qt::ClosedHandCursor : Qt::SizeAllCursor);
    // Forgets the point of the previous drag, which the release leaves in found_; otherwise a
    // press on an empty spot would go on moving it.
    found_ = NoScene;
    if (mouseMode_ == 1) search(at);
    // A right press never gets past this line, as it makes no search and found_ stays NoScene.
    // Playback stops only the change of the current scene here; fieldMoved can still write the
    // dragged point.
    if (playing() || found_ >= NoScene || !CheckBoxAllScen->isChecked()) return;
    image_.set(orv::param::CurrentScene, static_cast<std::uint8_t>(found_));
    // The range may reach beyond the show's last scene when all scenes are not ticked. Choosing
    // such a point lengthens the show, so that the current scene is never past its end.
    if (found_ > image_.lastScene()) image_.set(orv::param::LastScene, static_cast<std::uint8_t>(found_));
    hooks_.showScene();
}

void BeamEditorPage::fieldMoved(orv::BeamPoint at) {
    setTextIfChanged(LabelESPosY, QStringLiteral("Y = %1").arg(at.y));
    setTextIfChanged(LabelESPosX, QStringLiteral("X = %1").arg(at.x));
    setTextIfChanged(LabelEXYscena, QStringLiteral("  "));
    field->setToolTip(QString());
    search(at);
    // Keeps NoScene out of the 8-bit cast below. With no button held, mouseMode_ is 0 and the move
    // only updates the texts.
    if (mouseMode_ == 1 && found_ < 255) {
        image_.DataWriteXY(static_cast<std::uint8_t>(found_), at.x, at.y, static_cast<std::uint8_t>(pairs[0]->value()));
    } else if (mouseMode_ == 2) {
        setTextIfChanged(LabelEXYscena, QStringLiteral(" Размер "));
    }
    ReturnEditXY();
}

void BeamEditorPage::fieldReleased() {
    field->unsetCursor();
    mouseMode_ = 0;
    setTextIfChanged(LabelEXYscena, QStringLiteral(" "));
    field->setToolTip(QString());
}
