/*
 * Builds the placement controls and links them to the fixture table. Moving a position bar or
 * clicking a type button writes to the fixture whose number is selected at that moment, and only
 * while recording is ticked; captions follow the bars either way. Choosing another number goes the
 * opposite way, from the table to the bars, and those moves pass through the same handlers as a
 * user's. The table is held by reference and must outlive the group.
 */
#include "view3d/FixturePlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The range is set before the value: a new scroll bar covers 0 to 99 and would cut a start value
// such as 127 down to 99.
QScrollBar* slider(QWidget* parent, const char* name, Qt::Orientation o, int min, int max, int value, const QString& hint) {
    auto* s = new QScrollBar(o, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setToolTip(hint);
    return s;
}

// The plain caption lasts until the matching bar first moves; from then on it carries the axis and
// value, such as "<Fix X 70".
QCheckBox* fixBox(QWidget* parent, const char* name) {
    auto* b = new QCheckBox(QStringLiteral("<Fix"), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

// Widgets get their start values before the signals are connected at the end, so building the
// group writes nothing to the table. It does not load fixture 1 either: the bars show their start
// values until selectFixture() runs.
FixturePlacementGroup::FixturePlacementGroup(orv::FixtureTable& table, std::function<void()> show3D, QWidget* parent)
    : QGroupBox(QStringLiteral("Позиционирование приборов "), parent), table_(table) {
    setObjectName(QStringLiteral("GroupBoxPosition"));
    ScrollBarNomberDev = slider(this, "ScrollBarNomberDev", Qt::Horizontal, 1, 32, 1, QStringLiteral("Номер прибора "));
    LabelNomberPosDevice = new QLabel(QStringLiteral("Device: 1"), this);
    LabelNomberPosDevice->setObjectName(QStringLiteral("LabelNomberPosDevice"));
    ScrollBarXdev = slider(this, "ScrollBarXdev", Qt::Horizontal, 20, 235, 127, QStringLiteral("Позиция по X"));
    // The range is symmetric about the mirroring 255 - v: 20 becomes 235 and 235 becomes 20, so
    // stored Y values written from here stay within 20 to 235 as well.
    ScrollBarYdev = slider(this, "ScrollBarYdev", Qt::Vertical, 20, 235, 120, QStringLiteral("Позиция по Y"));
    ScrollBarZdev = slider(this, "ScrollBarZdev", Qt::Vertical, 0, 255, 127, QStringLiteral("Позиция по Z"));
    CheckBoxFixX = fixBox(this, "CheckBoxFixX");
    CheckBoxFixY = fixBox(this, "CheckBoxFixY");
    CheckBoxFixZ = fixBox(this, "CheckBoxFixZ");
    CheckBoxEnableRecord = new QCheckBox(QStringLiteral("Enable Record"), this);
    CheckBoxEnableRecord->setObjectName(QStringLiteral("CheckBoxEnableRecord"));
    // The three arrays and typeButtons share one index, so a change of order has to be made in all
    // of them; callers reach the buttons by number, with 0 for HEAD and 3 for OFF.
    const char* typeNames[4] = {"SpeedButtonDev3D", "SpeedButtonscan", "SpeedButtonpar", "SpeedButtonDevoff"};
    const char* typeCaptions[4] = {"HEAD", "SCAN", "PAR", "OFF"};
    const orv::DevType types[4] = {orv::DevType::Head, orv::DevType::Scan, orv::DevType::Par, orv::DevType::Off};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(typeNames[i]));
        b->setText(QString::fromLatin1(typeCaptions[i]));
        typeButtons[i] = b;
        // Copied for the lambda, as the types array is gone by the time a button is clicked.
        const orv::DevType type = types[i];
        connect(b, &QToolButton::clicked, this, [this, type] {
            if (recording()) table_.set(static_cast<std::size_t>(fixture()), orv::Dev::Type, static_cast<std::uint8_t>(type));
        });
    }
    ScrollBarRotatx = slider(this, "ScrollBarRotatx", Qt::Horizontal, 0, 255, 127, {});
    ScrollBaRotaty = slider(this, "ScrollBaRotaty", Qt::Horizontal, 0, 255, 127, {});
    ScrollBarWide = slider(this, "ScrollBarWide", Qt::Horizontal, 0, 255, 127, {});
    SpeedButton3Don = new QToolButton(this);
    SpeedButton3Don->setObjectName(QStringLiteral("SpeedButton3Don"));
    SpeedButton3Don->setText(QStringLiteral("показать 3D (demo version) "));
    auto* tc = new QLabel(
        QStringLiteral("Если лучи двигаются рывками, необходимо выбрать режим =Автомат= на закладке =Плавность="), this);
    tc->setObjectName(QStringLiteral("tc"));
    tc->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(LabelNomberPosDevice, 0, 0);
    grid->addWidget(ScrollBarNomberDev, 0, 1, 1, 3);
    grid->addWidget(CheckBoxEnableRecord, 0, 4, 1, 2);
    grid->addWidget(CheckBoxFixX, 1, 0);
    grid->addWidget(ScrollBarXdev, 1, 1, 1, 3);
    grid->addWidget(CheckBoxFixY, 2, 0);
    grid->addWidget(CheckBoxFixZ, 3, 0);
    // The two vertical bars stand side by side across rows 2 to 4, beside the type buttons and the
    // first rotation bar.
    grid->addWidget(ScrollBarYdev, 2, 4, 3, 1);
    grid->addWidget(ScrollBarZdev, 2, 5, 3, 1);
    // Fills a two by two block row by row: i = 1 goes to row 2, column 2, and i = 2 to row 3,
    // column 1.
    for (std::size_t i = 0; i < 4; ++i) grid->addWidget(typeButtons[i], 2 + static_cast<int>(i) / 2, 1 + static_cast<int>(i) % 2);
    grid->addWidget(new QLabel(QStringLiteral("Поворот"), this), 4, 0);
    grid->addWidget(ScrollBarRotatx, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Наклон"), this), 5, 0);
    grid->addWidget(ScrollBaRotaty, 5, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ширина луча"), this), 6, 0);
    grid->addWidget(ScrollBarWide, 6, 1, 1, 3);
    grid->addWidget(SpeedButton3Don, 5, 4, 2, 2);
    grid->addWidget(tc, 7, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(ScrollBarNomberDev, &QScrollBar::valueChanged, this, &FixturePlacementGroup::selectFixture);
    // The fixture number is read when the bar moves, not when the handler is connected, so one
    // handler serves all fixtures.
    connect(ScrollBarXdev, &QScrollBar::valueChanged, this, [this](int v) {
        if (recording()) table_.set(static_cast<std::size_t>(fixture()), orv::Dev::X, static_cast<std::uint8_t>(v));
        CheckBoxFixX->setText(QStringLiteral("<Fix X %1").arg(v));
    });
    // The bar's value is mirrored before it is stored, and the caption shows the stored number: 50
    // gives 205. selectFixture() has to apply the same mirroring in reverse.
    connect(ScrollBarYdev, &QScrollBar::valueChanged, this, [this](int v) {
        if (recording()) table_.set(static_cast<std::size_t>(fixture()), orv::Dev::Y, static_cast<std::uint8_t>(255 - v));
        CheckBoxFixY->setText(QStringLiteral("<Fix Y %1").arg(255 - v));
    });
    connect(ScrollBarZdev, &QScrollBar::valueChanged, this, [this](int v) {
        if (recording()) table_.set(static_cast<std::size_t>(fixture()), orv::Dev::Z, static_cast<std::uint8_t>(v));
        CheckBoxFixZ->setText(QStringLiteral("<Fix Z %1").arg(v));
    });
    // Pan, tilt and width are set here for PAR cans only; the output drives the heads'.
    for (auto [bar, field] : {std::pair{ScrollBarRotatx, orv::Dev::RotX}, std::pair{ScrollBaRotaty, orv::Dev::RotY},
                              std::pair{ScrollBarWide, orv::Dev::Wide}})
        connect(bar, &QScrollBar::valueChanged, this, [this, field](int v) {
            // The type is checked at each move. A bar moved while the fixture is a head writes
            // nothing, and a later switch to PAR does not write its position until it moves again.
            const auto d = static_cast<std::size_t>(fixture());
            if (recording() && table_.type(d) == orv::DevType::Par) table_.set(d, field, static_cast<std::uint8_t>(v));
        });
    // show3D is copied into the handler and must hold a callable, since calling an empty
    // std::function throws.
    connect(SpeedButton3Don, &QToolButton::clicked, this, [show3D] { show3D(); });
}

int FixturePlacementGroup::fixture() const { return ScrollBarNomberDev->value(); }

bool FixturePlacementGroup::recording() const { return CheckBoxEnableRecord->isChecked(); }

// Each setValue() that changes a bar runs that bar's handler, and fixture() already returns the
// new number there. With recording ticked, a stored Y of 155 thus sets the bar to 100 and is
// written back as 155. The rotation and width bars are left where they are.
void FixturePlacementGroup::selectFixture() {
    const auto d = static_cast<std::size_t>(fixture());
    LabelNomberPosDevice->setText(QStringLiteral("Device: %1").arg(d));
    // A fixed bar is not moved, so it keeps its value and caption and writes nothing to the new
    // fixture until the user moves it.
    if (!CheckBoxFixX->isChecked()) ScrollBarXdev->setValue(table_.get(d, orv::Dev::X));
    if (!CheckBoxFixY->isChecked()) ScrollBarYdev->setValue(255 - table_.get(d, orv::Dev::Y));
    if (!CheckBoxFixZ->isChecked()) ScrollBarZdev->setValue(table_.get(d, orv::Dev::Z));
}
