/*
 * Edits the colour tables entry by entry through scroll bars. Two selections live side by side:
 * editChannel_, set by UpdateScrollRGBtxt, receives the name colour as the three colour bars move,
 * while ScrollBar35 picks the entry for the gobo hint and the separator colour. The colour bars
 * serve both, as the name colour at once and as the separator colour when SpeedButton22 is
 * clicked. Changes go straight into the shared tables, and showChannel_ is called after a name
 * colour changes.
 */
#include "console/ChannelColourPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include "show/ColorEdit.h"
#include "console/ColorShape.h"

namespace {

// The range must be set before the value: a new scroll bar ends at 99, and a start value of 196
// would be cut to that.
QScrollBar* bar(QWidget* parent, const char* name, int min, int max, int value, const QString& hint) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(min, max);
    b->setValue(value);
    b->setToolTip(hint);
    return b;
}

ColorShape* marker(QWidget* parent, const QColor& c) {
    auto* s = new ColorShape(parent);
    s->setColor(c);
    s->setFixedSize(8, 12);
    return s;
}

}  // namespace

// Keeps a reference to the tables, which must outlive the page. The signals are connected last,
// after the bars have their start values, so building the page writes nothing into the tables.
ChannelColourPage::ChannelColourPage(orv::ColorEditData& colours, std::function<void(int)> showChannel, QWidget* parent)
    : QWidget(parent), colours_(colours), showChannel_(std::move(showChannel)) {
    setObjectName(QStringLiteral("TabSheetColorChannel"));
    setToolTip(QStringLiteral("Для установки цвета канала двойной клик на поле измения"));
    const QString colourHint = QStringLiteral("Цвет пля для ввода имени канала ");
    ScrollBar31 = bar(this, "ScrollBar31", 128, 255, 196, colourHint);
    ScrollBar32 = bar(this, "ScrollBar32", 128, 255, 196, colourHint);
    ScrollBar33 = bar(this, "ScrollBar33", 128, 255, 196, colourHint);
    ShapeCltrey = new ColorShape(this);
    ShapeCltrey->setObjectName(QStringLiteral("ShapeCltrey"));
    // Matches the start value of the three colour bars, since no signal has coloured the swatch
    // yet.
    ShapeCltrey->setColor(QColor(196, 196, 196));
    ShapeCltrey->setFixedSize(28, 28);
    LabelEditColor = new QLabel(QStringLiteral("---"), this);
    LabelEditColor->setObjectName(QStringLiteral("LabelEditColor"));
    SpeedButton21 = new QToolButton(this);
    SpeedButton21->setObjectName(QStringLiteral("SpeedButton21"));
    SpeedButton21->setText(QStringLiteral("OFF"));
    SpeedButton21->setToolTip(QStringLiteral("Выключить изменение цвета"));
    ScrollBar35 = bar(this, "ScrollBar35", 1, 255, 1, QStringLiteral("Выбор канала для графической подсказки"));
    ScrollBar36 = bar(this, "ScrollBar36", 0, 255, 0,
                      QStringLiteral("Установка типа изображения сопоставимого с типом регулировки прибора"));
    SpeedButton22 = new QToolButton(this);
    SpeedButton22->setObjectName(QStringLiteral("SpeedButton22"));
    SpeedButton22->setText(QStringLiteral("setColor"));
    SpeedButton22->setToolTip(QStringLiteral("Устанвить выбранный Цвет группы"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(marker(this, Qt::red), 0, 0);
    grid->addWidget(ScrollBar31, 0, 1);
    grid->addWidget(marker(this, Qt::green), 1, 0);
    grid->addWidget(ScrollBar32, 1, 1);
    grid->addWidget(marker(this, Qt::blue), 2, 0);
    grid->addWidget(ScrollBar33, 2, 1);
    // The swatch spans the red and green rows, leaving the blue row's last cell for the OFF
    // button.
    grid->addWidget(ShapeCltrey, 0, 2, 2, 1);
    grid->addWidget(SpeedButton21, 2, 2);
    grid->addWidget(LabelEditColor, 3, 0, 1, 3);
    grid->addWidget(ScrollBar35, 4, 0, 1, 2);
    grid->addWidget(SpeedButton22, 4, 2);
    grid->addWidget(ScrollBar36, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The empty row 6 takes the spare height and keeps the controls together at the top.
    grid->setRowStretch(6, 1);

    connect(ScrollBar31, &QScrollBar::valueChanged, this, [this](int v) { colourBarChanged(0, v); });
    connect(ScrollBar32, &QScrollBar::valueChanged, this, [this](int v) { colourBarChanged(1, v); });
    connect(ScrollBar33, &QScrollBar::valueChanged, this, [this](int v) { colourBarChanged(2, v); });
    connect(SpeedButton21, &QToolButton::clicked, this, [this] {
        // With no channel chosen, moving the colour bars changes only the swatch, until
        // UpdateScrollRGBtxt chooses one again.
        editChannel_ = NoChannel;
        LabelEditColor->setText(QStringLiteral("Нет выбора"));
    });
    // Choosing an entry only changes the label; its stored hint changes when ScrollBar36 moves.
    connect(ScrollBar35, &QScrollBar::valueChanged, this, [this] { showGoboLabel(); });
    connect(ScrollBar36, &QScrollBar::valueChanged, this, [this](int v) {
        showGoboLabel();
        // With ScrollBar35 at 12, moving ScrollBar36 to 3 stores 3 in goboHint[12]. Both bars end
        // at 255, so the value fits the byte.
        colours_.goboHint[static_cast<std::size_t>(ScrollBar35->value())] = static_cast<std::uint8_t>(v);
    });
    connect(SpeedButton22, &QToolButton::clicked, this, [this] {
        auto& c = colours_;
        // The entry comes from ScrollBar35, not from editChannel_, so this works after OFF as
        // well.
        const auto ch = static_cast<std::size_t>(ScrollBar35->value());
        c.separatorRed[ch] = static_cast<std::uint8_t>(ScrollBar31->value());
        c.separatorGreen[ch] = static_cast<std::uint8_t>(ScrollBar32->value());
        c.separatorBlue[ch] = static_cast<std::uint8_t>(ScrollBar33->value());
    });
}

// Loads a channel's name colour into the bars and makes it the one being edited. The channel must
// be a valid index of the tables, as it is used here unchecked.
void ChannelColourPage::UpdateScrollRGBtxt(int channel) {
    // Set before the bars move: each setValue that changes a bar runs colourBarChanged, which
    // would otherwise write the new channel's colour into the previous one. A stored 200 is simply
    // written back as 200.
    editChannel_ = channel;
    const auto& c = colours_;
    const auto i = static_cast<std::size_t>(channel);
    ScrollBar31->setValue(c.nameRed[i]);  // a component below 128 shows as 128
    ScrollBar32->setValue(c.nameGreen[i]);
    ScrollBar33->setValue(c.nameBlue[i]);
    LabelEditColor->setText(QString::number(channel));
}

void ChannelColourPage::colourBarChanged(int component, int value) {
    // Done before the check, so the swatch follows the bars even when no channel is chosen.
    ShapeCltrey->setColor(QColor(ScrollBar31->value(), ScrollBar32->value(), ScrollBar33->value()));
    if (editChannel_ < 0 || editChannel_ >= static_cast<int>(orv::DisplayEntries)) return;  // 1000: none
    auto& c = colours_;
    // A reference to the chosen table, so the assignment below lands in the shared data: component
    // 1 with value 210 on channel 7 sets nameGreen[7] to 210.
    auto& row = component == 0 ? c.nameRed : (component == 1 ? c.nameGreen : c.nameBlue);
    row[static_cast<std::size_t>(editChannel_)] = static_cast<std::uint8_t>(value);
    showChannel_(editChannel_);
}

// Writes to the same label that shows the channel being edited, so the latest action decides what
// it reads; editChannel_ itself is not touched.
void ChannelColourPage::showGoboLabel() {
    LabelEditColor->setText(QStringLiteral("Канал: %1 - N: %2").arg(ScrollBar35->value()).arg(ScrollBar36->value()));
}
