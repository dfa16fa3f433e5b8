// The fader page's widgets: the 27 strips over the page bar, the column
// captions, and the row of selection, level and output-mode buttons.
// FaderPage.cpp holds what they do.
#include "console/FaderPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/CachedScrollBar.h"
#include "console/ColorShape.h"
#include "console/ColumnCaptions.h"
#include "console/LevelColumn.h"
#include "console/NumberLabel.h"
#include "console/SceneCommands.h"
#include "controls/ControlState.h"
#include "controls/QtText.h"
#include "core/ConsoleState.h"
#include "show/ShowImage.h"

namespace {

constexpr int RowHeight = 17;

// The parent owns the button. Its look is not set here: buildButtons() styles all tool buttons of
// the page at its end.
QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = named(new QToolButton(parent), QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(false);
    return b;
}

}  // namespace

// The name box's background is its channel's name colour.
QString FaderPage::nameBoxStyle(const QColor& c) {
    // QColor::name() gives #rrggbb, so 230, 238, 245 becomes #e6eef5. Padding and border are
    // repeated each time because a new sheet replaces the whole previous one.
    return QStringLiteral("QLineEdit { padding: 0px 2px; border: 1px solid gray; background: %1; }").arg(c.name());
}

// Makes one row widget for each k and files its parts in the arrays at index k, then adds the
// level column and the page bar and installs the page's layout. The captions get their columns
// after the loop, since the first row's widgets are their anchors.
void FaderPage::buildStrips() {
    auto* captions = named(new ColumnCaptions(QStringLiteral("Канал             Уровень             Выход    Тип   Границы   "
                                                              "Имя  канала              Время изменения     Выбор"),
                                              this),
                           QStringLiteral("LabelOpis"));
    // Ignored lets the long caption text shrink, so it does not dictate the page's minimum width.
    captions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelOpis = captions;
    // One small container per strip keeps each repaint's sibling walk short.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // Pads to two digits, 3 to 03. The number labels and the rate bars are named with it, the
    // other widgets with the bare number, and a search by object name must match that.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    for (int k = 0; k < Strips; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const int n = k + 1;
        auto* strip = new QWidget(this);
        strip->setFixedHeight(RowHeight + 1);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        column->addWidget(strip);

        auto* number = named(new QLabel(two(n), strip), QStringLiteral("Label%1c").arg(two(n)));
        number->setToolTip(QStringLiteral("Номер канала в строке DMX"));
        number->setFixedWidth(22);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        auto* fader = named(new CachedScrollBar(Qt::Horizontal, strip), QStringLiteral("ScrollBar%1").arg(n));
        // The range of one byte, so a position is the DMX level itself with no scaling.
        fader->setRange(0, 255);
        fader->setPageStep(10);
        fader->setToolTip(QStringLiteral("Уровень канала DMX высттавленный пользователем в текущем шаге"));
        fader->setFixedHeight(RowHeight - 2);
        fader->setMinimumWidth(60);

        auto* output = named(new NumberLabel(QStringLiteral("255"), strip), QStringLiteral("Label%1").arg(n));
        output->setToolTip(QStringLiteral("Реальный уровень канала DMX на выходе"));
        output->setFixedSize(26, RowHeight + 1);
        output->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        auto* picture = named(new QLabel(strip), QStringLiteral("Image%1").arg(n));
        picture->setFixedSize(16, RowHeight + 1);

        auto* swatch = named(new ColorShape(strip), QStringLiteral("Shape%1").arg(n));
        swatch->setFixedSize(14, RowHeight + 1);

        auto* name = named(new QLineEdit(strip), QStringLiteral("Edit%1").arg(n));
        // The limit is set before the text: the placeholder has 18 characters and is cut to the
        // first 16. ReturnName() later puts the stored name in its place.
        name->setMaxLength(16);
        name->setText(n <= 20 ? QStringLiteral("Имя канала - %1 -").arg(n, 3, 10, QLatin1Char('0'))
                              : QStringLiteral("Имя канала - 00х -"));
        name->setToolTip(QStringLiteral("Имя канала. Максимальное число символов - 16. Для изменения цвета дабл-клик"));
        name->setFixedHeight(RowHeight);
        name->setTextMargins(0, 0, 0, 0);
        // A starting colour only. It is not entered in shownNameColour_, so the strip's first
        // UstColorEditOne() still applies the channel's own colour.
        name->setStyleSheet(nameBoxStyle(QColor(230, 238, 245)));
        name->setMinimumWidth(60);
        // Focus loss and clicks reach the page through eventFilter(), which recognises the box by
        // its place in nameBoxes.
        name->installEventFilter(this);

        auto* rate = named(new QScrollBar(Qt::Horizontal, strip), QStringLiteral("ScrollBarRate%1").arg(two(n)));
        // Eight positions. The bar holds an index, not the stored byte: rateIndex() translates on
        // the way in and the rateForIndex hook on the way back.
        rate->setRange(0, 7);
        rate->setPageStep(2);
        // Set before valueChanged is connected further down, so the starting position writes no
        // rate into the show image.
        rate->setValue(5);
        rate->setToolTip(QStringLiteral("Время изменения уровня DMX канала"));
        rate->setFixedHeight(RowHeight - 2);
        rate->setFixedWidth(60);

        auto* check = named(new QCheckBox(strip), QStringLiteral("CheckBox%1").arg(n));
        check->setToolTip(k == 0 ? QStringLiteral("Индивидуальный выбор канала для режимов и блоков: Флэш, Ручной, Уровни, Время")
                                 : QStringLiteral("Индивидуальный выбор канала "));

        numberLabels[i] = number;
        faders[i] = fader;
        // The custom policy replaces the scroll bar's built-in menu with the signal below. k is
        // captured by value: the strip stays the same while its channel follows the page.
        fader->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(fader, &QWidget::customContextMenuRequested, this, [this, k] { offerStripCapabilities(k); });
        outputLabels[i] = output;
        pictures[i] = picture;
        swatches[i] = swatch;
        nameBoxes[i] = name;
        rateBars[i] = rate;
        checkBoxes[i] = check;

        row->addWidget(number);
        // Spare width is shared 3 to 2 between the fader and the name; the other cells have no
        // stretch and take no part in it.
        row->addWidget(fader, 3);
        // Fader and picture fill their own background, so a beat or a
        // refresh repaints only them, not every panel beneath. The level
        // column paints the levels.
        paintsOwnBackground({fader, picture});
        // A nested row without spacing of its own: the three live cells stand 3 pixels apart and
        // share one caption.
        auto* live = new QHBoxLayout;
        live->setSpacing(0);
        live->addWidget(output);
        live->addSpacing(3);
        live->addWidget(picture);
        live->addSpacing(3);
        live->addWidget(swatch);
        row->addLayout(live);
        row->addWidget(name, 2);
        row->addWidget(rate);
        row->addWidget(check);
        // The invert buttons sit beside the first check box of their five.
        if (k % 5 == 0 && k / 5 < static_cast<int>(invertButtons.size())) {
            // k = 0, 5, 10, 15 and 20 give first = 1, 6, 11, 16 and 21. k = 25 gives 25 / 5 = 5,
            // past the last button, so strips 26 and 27 belong to no group and get a spacer.
            const int first = k + 1;
            auto* b = button(strip, "", QStringLiteral("±"), QStringLiteral("Инвертирует состояние флажков в поле  Выбор "));
            // Named here because the name carries the strip number, which the helper's plain
            // character pointer cannot build.
            b->setObjectName(QStringLiteral("SpeedButtonInv%1").arg(first));
            b->setFixedSize(18, RowHeight);
            row->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, first] { invertGroup(first); });
            invertButtons[static_cast<std::size_t>(k / 5)] = b;
        } else {
            auto* gap = new QWidget(strip);  // keeps the columns of all rows aligned
            gap->setFixedSize(18, RowHeight);
            row->addWidget(gap);
        }

        // Fires on a change of value by the operator and by ReturnRate() alike.
        connect(rate, &QScrollBar::valueChanged, this, [this, k](int v) { rateBarChanged(k, v); });
        // It is toggled and not clicked, so boxes set from the image by CheckBoxFromMemory()
        // report their selection too.
        connect(check, &QCheckBox::toggled, this, [this, k](bool on) { checkBoxChanged(k, on); });
    }
    // Takes up any extra height, so the strips stay packed at the top.
    column->addStretch();
    // Each caption over its column, wherever the layout puts it.
    captions->setColumns({{QStringLiteral("Канал"), numberLabels[0], numberLabels[0], Qt::AlignLeft},
                          {QStringLiteral("Уровень"), faders[0], faders[0], Qt::AlignHCenter},
                          {QStringLiteral("Выход Тип Границы"), outputLabels[0], swatches[0], Qt::AlignRight},
                          {QStringLiteral("Имя канала"), nameBoxes[0], nameBoxes[0], Qt::AlignHCenter},
                          {QStringLiteral("Время изменения"), rateBars[0], rateBars[0], Qt::AlignHCenter},
                          {QStringLiteral("Выбор"), checkBoxes[0], invertButtons[0], Qt::AlignHCenter}});
    // Made after the strips: it lies over their levels.
    levelColumn_ = new LevelColumn(outputLabels, this);

    // Nothing is connected here: offset_ stays at 0 until bindControls() ties the bar to the
    // registry.
    ScrolbarVertPos = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("ScrolbarVertPos"));
    // At 228 the strips show channels 229..255; a higher limit would push channel numbers past one
    // byte.
    ScrolbarVertPos->setRange(0, MaxOffset);
    // Smaller than the 27 strips, so a page step keeps 7 of the channels in view: from offset 0 to
    // 20, channels 21..27 stay.
    ScrolbarVertPos->setPageStep(20);

    auto* rows = new QHBoxLayout;
    rows->addLayout(column, 1);
    rows->addWidget(ScrolbarVertPos);
    // A member because buildButtons() later adds the undo pair to this row.
    header_ = new QHBoxLayout;
    header_->setSpacing(1);
    header_->addWidget(LabelOpis, 1);
    // Constructed on the page, so it becomes the page's layout; buildButtons() relies on its being
    // a QVBoxLayout.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(header_);
    layout->addLayout(rows, 1);
}

// Makes the buttons, connects them, lets the mode buttons follow the shared states, and lays them
// out in one row. The clicks on the blackout and scene buttons get their effect in bindControls();
// here those two only show the state.
void FaderPage::buildButtons() {
    SpeedButtonOutLevel255 = button(this, "SpeedButtonOutLevel255", QStringLiteral("DMX"),
                                    QStringLiteral("Уровень в стандарте DMX512  0-255"));
    SpeedButtonOutLevel100 = button(this, "SpeedButtonOutLevel100", QStringLiteral("%"), QStringLiteral("Уровень в процентах"));
    // Units and output mode are two groups of their own (auto-exclusive
    // buttons of one parent would make them one).
    auto* units = new QButtonGroup(this);
    // Checking one releases the other. No connection is needed, because the display refresh reads
    // the percent button each time.
    for (QToolButton* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100}) {
        b->setCheckable(true);
        units->addButton(b);
    }
    SpeedButtonOutLevel255->setChecked(true);
    SpeedButtonLevel255 = button(this, "SpeedButtonLevel255", QStringLiteral("»"),
                                 QStringLiteral("Скорость презаписи данных на мониторе"));
    // Stands outside both groups and so toggles by itself. While it is checked a refresh updates
    // all 27 levels, otherwise three of them.
    SpeedButtonLevel255->setCheckable(true);
    SpeedButtonLevel255->setChecked(true);

    SpeedButtonOnVisCheck = button(this, "SpeedButtonOnVisCheck", QStringLiteral("☑"),
                                   QStringLiteral("Включить все видимые флажки в столбце Выбор "));
    SpeedButtonOffVisCheck = button(this, "SpeedButtonOffVisCheck", QStringLiteral("☐"),
                                    QStringLiteral("Сбросить все видимые флажки в столбце Выбор "));
    SpeedButtonOffAllCheck = button(this, "SpeedButtonOffAllCheck", QStringLiteral("☐☐"),
                                    QStringLiteral("Сбросить все флажки в столбце Выбор "));
    SpeedButtonVis0 = button(this, "SpeedButtonVis0", QStringLiteral("0"), QStringLiteral("Установить уровни видимых каналов в '0' "));
    SpeedButtonVis127 =
        button(this, "SpeedButtonVis127", QStringLiteral("127"), QStringLiteral("Установить уровни видимых каналов в '127' "));
    SpeedButtonVis255 =
        button(this, "SpeedButtonVis255", QStringLiteral("255"), QStringLiteral("Установить уровни видимых каналов в '255' "));
    SpeedButtonAllScrl0 = button(this, "SpeedButtonAllScrl0", QStringLiteral("Всё 0"),
                                 QStringLiteral("Установить уровни все каналов сцены  в '0'"));
    SpeedButtonOnScena =
        button(this, "SpeedButtonOnScena", QStringLiteral("Сцена"), QStringLiteral("Разрешить нормальную работу "));
    SpeedButtonBlackOut = button(this, "SpeedButtonBlackOut", QStringLiteral("BlackOut"),
                                 QStringLiteral("Выключает все каналы DMX  Горячая кнопка = O = "));
    SpeedButtonMacrosOut = button(this, "SpeedButtonMacrosOut", QStringLiteral("M"),
                                  QStringLiteral("Выключает все каналы  и включает  каналы статической каркинки =M= "));
    // The header's room goes to the column titles: this page's undo pair
    // shows as icons, its captions in the hints.
    const auto undoPair = scenes_.addUndoPair(this, 1);
    undoPair.memorise->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    undoPair.undo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    for (QToolButton* b : {undoPair.memorise, undoPair.undo}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setToolTip(b->text() + QStringLiteral(": ") + b->toolTip());
    }
    header_->addWidget(undoPair.memorise);
    header_->addWidget(undoPair.undo);
    auto* modes = new QButtonGroup(this);
    // The group is exclusive, so checking one mode from code releases the one before; the
    // followers below count on that.
    for (QToolButton* b : {SpeedButtonOnScena, SpeedButtonBlackOut, SpeedButtonMacrosOut}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    SpeedButtonOnScena->setChecked(true);
    // A blinking button must not let the row jump while it is hidden.
    QSizePolicy keep = SpeedButtonBlackOut->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    SpeedButtonBlackOut->setSizePolicy(keep);

    // This button and the next act on the 27 strips in view; channels of other pages keep their
    // selection.
    connect(SpeedButtonOnVisCheck, &QToolButton::clicked, this, [this] { setAllVisibleFlags(1); });
    connect(SpeedButtonOffVisCheck, &QToolButton::clicked, this, [this] { setAllVisibleFlags(0); });
    connect(SpeedButtonOffAllCheck, &QToolButton::clicked, this, [this] {
        hooks_.status(QStringLiteral(" Все флажки Установлены "));
        // Reaches past the page: the selection bytes of the other pages' channels go to 0 as well,
        // then the visible boxes are read back.
        core_.image().fill(orv::SelectOffset, orv::SelectOffset + 256, 0);
        CheckBoxFromMemory();
    });
    // The level buttons share setLevels(), which does nothing while the show plays.
    connect(SpeedButtonVis0, &QToolButton::clicked, this, [this] { setLevels(0); });
    connect(SpeedButtonVis127, &QToolButton::clicked, this, [this] { setLevels(127); });
    connect(SpeedButtonVis255, &QToolButton::clicked, this, [this] { setLevels(255); });
    connect(SpeedButtonAllScrl0, &QToolButton::clicked, this, [this] {
        // Refused during playback, the same rule as in setLevels().
        if (states_.playing.value()) return;
        hooks_.status(QStringLiteral(" Вся сцена установлена в 0"));
        auto& image = core_.image();
        image.RaschetAdr(image.currentScene());
        const auto base = static_cast<std::size_t>(image.SceneAdr);
        // Clears the scene's whole block from SceneAdr, where setLevels() writes only the 27
        // channels in view. The address is taken after RaschetAdr() has run for the current scene.
        image.fill(base, base + orv::SceneSize, 0);
        // The image changed beneath the faders, so the bank has to follow it.
        ReturnScrollBars();
    });
    // The button is tied to the shared state, and the follower below reacts to that state and not
    // to a click, so a change from elsewhere is handled as well.
    bindButton(SpeedButtonMacrosOut, states_.macroOut);
    // Macro-out darkens the rest (the console sees to it); let go, the mode
    // buttons show the blackout as it stands (a button of an exclusive group
    // cannot just go up).
    follow(states_.macroOut, this, [this](bool on) {
        // If another mode button has already taken over, nothing is left to do. Otherwise checking
        // a neighbour releases this one: the blackout button if blackout is still on, else the
        // scene button.
        if (!on && SpeedButtonMacrosOut->isChecked())
            (states_.blackout.value() ? SpeedButtonBlackOut : SpeedButtonOnScena)->setChecked(true);
    });
    // Blackout set from anywhere shows on the output-mode buttons, unless
    // macro-out holds them.
    follow(states_.blackout, this, [this](bool dark) {
        // Skipping loses nothing: when macro-out ends, the follower above reads the blackout state
        // afresh.
        if (SpeedButtonMacrosOut->isChecked()) return;
        (dark ? SpeedButtonBlackOut : SpeedButtonOnScena)->setChecked(true);
    });

    // findChildren() searches every level below the page, so the invert buttons inside the strips
    // are styled too. A button made after this line would miss the padding.
    for (QToolButton* b : findChildren<QToolButton*>()) b->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 3px; }"));
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (QToolButton* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100, SpeedButtonLevel255}) row->addWidget(b);
    row->addSpacing(4);
    for (QToolButton* b : {SpeedButtonOnVisCheck, SpeedButtonOffVisCheck, SpeedButtonOffAllCheck}) row->addWidget(b);
    row->addSpacing(4);
    for (QToolButton* b : {SpeedButtonVis0, SpeedButtonVis127, SpeedButtonVis255, SpeedButtonAllScrl0}) row->addWidget(b);
    // Pushes the output-mode buttons to the right end, away from the level buttons.
    row->addStretch();
    for (QToolButton* b : {SpeedButtonOnScena, SpeedButtonBlackOut, SpeedButtonMacrosOut}) row->addWidget(b);
    // Added last, so the row lies under the strips. The cast is unchecked and holds only because
    // buildStrips() has run and installed that type of layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

