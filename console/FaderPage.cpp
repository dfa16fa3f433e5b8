#include "console/FaderPage.h"

#include "console/ColumnCaptions.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/CachedScrollBar.h"
#include "console/ColorShape.h"
#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "console/GoboImages.h"
#include "console/LevelColumn.h"
#include "console/LevelDisplay.h"
#include "console/NumberLabel.h"
#include "controls/QtText.h"
#include "console/SceneCommands.h"
#include "controls/RegistryBinding.h"
#include "core/Console.h"
#include "output/OutputEngine.h"
#include "show/ChannelNames.h"
#include "show/FadeRates.h"

namespace {

constexpr int RowHeight = 17;
constexpr int RefreshMs = 100;
constexpr auto relaxed = std::memory_order_relaxed;

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = named(new QToolButton(parent), QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(false);
    return b;
}

// The name box's background is its channel's name colour.
QString nameBoxStyle(const QColor& c) {
    return QStringLiteral("QLineEdit { padding: 0px 2px; border: 1px solid gray; background: %1; }").arg(c.name());
}

}  // namespace

FaderPage::FaderPage(orv::Console& console, SceneCommands& scenes, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      console_(console),
      core_(console.core),
      engine_(console.engine),
      states_(console.state),
      scenes_(scenes),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetScroll"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildStrips();
    buildButtons();

    // The refresh runs on the display clock (the main window passes its ticks
    // on): the output tick's while the show plays, so that it shares a beat's
    // wake-up, the window's own while it is stopped. This timer only holds
    // the interval.
    static_assert(orv::OutputEngine::DisplayTicks * orv::OutputPeriod == RefreshMs);
    TimerDataDmxToDsp = named(new QTimer(this), QStringLiteral("TimerDataDmxToDsp"));
    TimerDataDmxToDsp->setInterval(RefreshMs);
}

void FaderPage::displayTick() {
    if (followsDisplayClock_) TimerDataDmxToDspTimer();
}

void FaderPage::buildStrips() {
    auto* captions = named(new ColumnCaptions(QStringLiteral("Канал             Уровень             Выход    Тип   Границы   "
                                                              "Имя  канала              Время изменения     Выбор"),
                                              this),
                           QStringLiteral("LabelOpis"));
    captions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelOpis = captions;
    // One small container per strip keeps each repaint's sibling walk short.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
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
        name->setMaxLength(16);
        name->setText(n <= 20 ? QStringLiteral("Имя канала - %1 -").arg(n, 3, 10, QLatin1Char('0'))
                              : QStringLiteral("Имя канала - 00х -"));
        name->setToolTip(QStringLiteral("Имя канала. Максимальное число символов - 16. Для изменения цвета дабл-клик"));
        name->setFixedHeight(RowHeight);
        name->setTextMargins(0, 0, 0, 0);
        name->setStyleSheet(nameBoxStyle(QColor(230, 238, 245)));
        name->setMinimumWidth(60);
        name->installEventFilter(this);

        auto* rate = named(new QScrollBar(Qt::Horizontal, strip), QStringLiteral("ScrollBarRate%1").arg(two(n)));
        rate->setRange(0, 7);
        rate->setPageStep(2);
        rate->setValue(5);
        rate->setToolTip(QStringLiteral("Время изменения уровня DMX канала"));
        rate->setFixedHeight(RowHeight - 2);
        rate->setFixedWidth(60);

        auto* check = named(new QCheckBox(strip), QStringLiteral("CheckBox%1").arg(n));
        check->setToolTip(k == 0 ? QStringLiteral("Индивидуальный выбор канала для режимов и блоков: Флэш, Ручной, Уровни, Время")
                                 : QStringLiteral("Индивидуальный выбор канала "));

        numberLabels[i] = number;
        faders[i] = fader;
        outputLabels[i] = output;
        pictures[i] = picture;
        swatches[i] = swatch;
        nameBoxes[i] = name;
        rateBars[i] = rate;
        checkBoxes[i] = check;

        row->addWidget(number);
        row->addWidget(fader, 3);
        // Fader and picture fill their own background, so a beat or a
        // refresh repaints only them, not every panel beneath. The level
        // column paints the levels.
        paintsOwnBackground({fader, picture});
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
            const int first = k + 1;
            auto* b = button(strip, "", QStringLiteral("±"), QStringLiteral("Инвертирует состояние флажков в поле  Выбор "));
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

        connect(rate, &QScrollBar::valueChanged, this, [this, k](int v) { rateBarChanged(k, v); });
        connect(check, &QCheckBox::toggled, this, [this, k](bool on) { checkBoxChanged(k, on); });
    }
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

    ScrolbarVertPos = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("ScrolbarVertPos"));
    ScrolbarVertPos->setRange(0, MaxOffset);
    ScrolbarVertPos->setPageStep(20);

    auto* rows = new QHBoxLayout;
    rows->addLayout(column, 1);
    rows->addWidget(ScrolbarVertPos);
    header_ = new QHBoxLayout;
    header_->setSpacing(1);
    header_->addWidget(LabelOpis, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(header_);
    layout->addLayout(rows, 1);
}

void FaderPage::buildButtons() {
    SpeedButtonOutLevel255 = button(this, "SpeedButtonOutLevel255", QStringLiteral("DMX"),
                                    QStringLiteral("Уровень в стандарте DMX512  0-255"));
    SpeedButtonOutLevel100 = button(this, "SpeedButtonOutLevel100", QStringLiteral("%"), QStringLiteral("Уровень в процентах"));
    // Units and output mode are two groups of their own (auto-exclusive
    // buttons of one parent would make them one).
    auto* units = new QButtonGroup(this);
    for (QToolButton* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100}) {
        b->setCheckable(true);
        units->addButton(b);
    }
    SpeedButtonOutLevel255->setChecked(true);
    SpeedButtonLevel255 = button(this, "SpeedButtonLevel255", QStringLiteral("»"),
                                 QStringLiteral("Скорость презаписи данных на мониторе"));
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
    for (QToolButton* b : {SpeedButtonOnScena, SpeedButtonBlackOut, SpeedButtonMacrosOut}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    SpeedButtonOnScena->setChecked(true);
    // A blinking button must not let the row jump while it is hidden.
    QSizePolicy keep = SpeedButtonBlackOut->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    SpeedButtonBlackOut->setSizePolicy(keep);

    connect(SpeedButtonOnVisCheck, &QToolButton::clicked, this, [this] { setAllVisibleFlags(1); });
    connect(SpeedButtonOffVisCheck, &QToolButton::clicked, this, [this] { setAllVisibleFlags(0); });
    connect(SpeedButtonOffAllCheck, &QToolButton::clicked, this, [this] {
        hooks_.status(QStringLiteral(" Все флажки Установлены "));
        core_.image().fill(orv::SelectOffset, orv::SelectOffset + 256, 0);
        CheckBoxFromMemory();
    });
    connect(SpeedButtonVis0, &QToolButton::clicked, this, [this] { setLevels(0); });
    connect(SpeedButtonVis127, &QToolButton::clicked, this, [this] { setLevels(127); });
    connect(SpeedButtonVis255, &QToolButton::clicked, this, [this] { setLevels(255); });
    connect(SpeedButtonAllScrl0, &QToolButton::clicked, this, [this] {
        if (states_.playing.value()) return;
        hooks_.status(QStringLiteral(" Вся сцена установлена в 0"));
        auto& image = core_.image();
        image.RaschetAdr(image.currentScene());
        const auto base = static_cast<std::size_t>(image.SceneAdr);
        image.fill(base, base + orv::SceneSize, 0);
        ReturnScrollBars();
    });
    connect(SpeedButtonBlackOut, &QToolButton::clicked, this, [this] { states_.blackout.set(true); });
    connect(SpeedButtonOnScena, &QToolButton::clicked, this, [this] { states_.blackout.set(false); });
    bindButton(SpeedButtonMacrosOut, states_.macroOut);
    // Macro-out darkens the rest (the console sees to it); let go, the mode
    // buttons show the blackout as it stands (a button of an exclusive group
    // cannot just go up).
    follow(states_.macroOut, this, [this](bool on) {
        if (!on && SpeedButtonMacrosOut->isChecked())
            (states_.blackout.value() ? SpeedButtonBlackOut : SpeedButtonOnScena)->setChecked(true);
    });
    // Blackout set from anywhere shows on the output-mode buttons, unless
    // macro-out holds them.
    follow(states_.blackout, this, [this](bool dark) {
        if (SpeedButtonMacrosOut->isChecked()) return;
        (dark ? SpeedButtonBlackOut : SpeedButtonOnScena)->setChecked(true);
    });

    for (QToolButton* b : findChildren<QToolButton*>()) b->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 3px; }"));
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (QToolButton* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100, SpeedButtonLevel255}) row->addWidget(b);
    row->addSpacing(4);
    for (QToolButton* b : {SpeedButtonOnVisCheck, SpeedButtonOffVisCheck, SpeedButtonOffAllCheck}) row->addWidget(b);
    row->addSpacing(4);
    for (QToolButton* b : {SpeedButtonVis0, SpeedButtonVis127, SpeedButtonVis255, SpeedButtonAllScrl0}) row->addWidget(b);
    row->addStretch();
    for (QToolButton* b : {SpeedButtonOnScena, SpeedButtonBlackOut, SpeedButtonMacrosOut}) row->addWidget(b);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void FaderPage::bindControls(orv::ControlRegistry& registry) {
    for (int k = 0; k < Strips; ++k) bindSlider(faders[static_cast<std::size_t>(k)], registry, orv::stripControlName(k));
    bindSlider(ScrolbarVertPos, registry, orv::PageControl);
    registry.listen([this](const orv::ControlInfo& c, int page) {
        if (c.name == orv::PageControl) pageShown(page);
    });
}

void FaderPage::checkBoxChanged(int k, bool checked) { console_.selectStrip(k, checked); }

// The bank shows another page: the strips' numbers, names, rates and
// selection follow it.
void FaderPage::pageShown(int position) {
    offset_ = position;
    hooks_.refresh();
    NamberDmx();
}

void FaderPage::NamberDmx() {
    for (int k = 0; k < Strips; ++k) setTextIfChanged(numberLabels[static_cast<std::size_t>(k)], QString::number(offset_ + k + 1));
}

// The strips follow the current scene (those manual mode holds keep their
// levels); the bars show what the bank then holds.
void FaderPage::ReturnScrollBars() { console_.followShow(); }

void FaderPage::ReturnName() {
    for (int k = 0; k < Strips; ++k)
        setTextIfChanged(nameBoxes[static_cast<std::size_t>(k)],
                         toQString(orv::loadName(core_.image(), static_cast<std::uint8_t>(offset_ + k + 1))));
}

void FaderPage::SaveEditAll() {
    for (int k = 0; k < Strips; ++k)
        orv::saveName(core_.image(), static_cast<std::uint8_t>(offset_ + k + 1),
                      nameBoxes[static_cast<std::size_t>(k)]->text().left(16).toStdString());
    orv::spacesToZeros(core_.image());
}

void FaderPage::ReturnRate() {
    for (int k = 0; k < Strips; ++k)
        rateBars[static_cast<std::size_t>(k)]->setValue(
            orv::rateIndex(core_.image().get(orv::rateByte(static_cast<std::uint8_t>(offset_ + k + 1)))));
}

void FaderPage::rateBarChanged(int k, int index) {
    const std::uint8_t rate = hooks_.rateForIndex(index);
    core_.image().set(orv::rateByte(static_cast<std::uint8_t>(offset_ + k + 1)), rate);
}

void FaderPage::CheckBoxToMemory() {
    for (int k = 0; k < Strips; ++k)
        core_.image().set(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1)),
                          checkBoxes[static_cast<std::size_t>(k)]->isChecked() ? 1 : 0);
}

void FaderPage::CheckBoxFromMemory() {
    for (int k = 0; k < Strips; ++k)
        checkBoxes[static_cast<std::size_t>(k)]->setChecked(
            core_.image().get(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1))) == 1);
}

void FaderPage::setAllVisibleFlags(std::uint8_t value) {
    for (int k = 0; k < Strips; ++k) core_.image().set(orv::selectByte(static_cast<std::uint8_t>(offset_ + k + 1)), value);
    CheckBoxFromMemory();
}

void FaderPage::invertGroup(int first) {
    for (int k = first - 1; k < first + 4; ++k) {
        QCheckBox* box = checkBoxes[static_cast<std::size_t>(k)];
        box->setChecked(!box->isChecked());
    }
    CheckBoxToMemory();
}

void FaderPage::setLevels(std::uint8_t level) {
    if (states_.playing.value()) return;
    hooks_.status(level == 0 ? QStringLiteral(" Установлено в 0 ")
                               : QStringLiteral(" Установлено в %1").arg(level));
    auto& image = core_.image();
    image.RaschetAdr(image.currentScene());
    for (int k = 1; k <= Strips; ++k) image.set(static_cast<std::size_t>(image.SceneAdr + offset_ + k), level);
    ReturnScrollBars();
}

void FaderPage::UpdateColorEditAll() {
    for (int k = 0; k < Strips; ++k) UstColorEditOne(offset_ + k + 1);
}

void FaderPage::UstColorEditOne(int channel) {
    const int k = channel - offset_;
    if (k < 1 || k > Strips) return;
    const auto& c = core_.colorEdit();
    const auto i = static_cast<std::size_t>(channel);
    const QColor colour(c.nameRed[i], c.nameGreen[i], c.nameBlue[i]);
    const auto i0 = static_cast<std::size_t>(k - 1);
    if (shownNameColour_[i0] == colour) return;
    shownNameColour_[i0] = colour;
    nameBoxes[i0]->setStyleSheet(nameBoxStyle(colour));
}

void FaderPage::TimerDataDmxToDspTimer() {
    hooks_.transportFollows();
    if (!hooks_.inFront()) return;

    const auto& colours = core_.colorEdit();
    for (int k = 0; k < Strips; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto c = static_cast<std::size_t>(offset_ + k + 1);
        const int hint = colours.goboHint[c];
        if (shownGobo_[i] != hint) {
            pictures[i]->setPixmap(goboImage(hint));
            pictures[i]->setToolTip(goboImageName(hint));
            shownGobo_[i] = hint;
        }
        swatches[i]->setColor(QColor(colours.separatorRed[c], colours.separatorGreen[c], colours.separatorBlue[c]));
    }

    const bool percent = SpeedButtonOutLevel100->isChecked();
    const auto& frame = engine_.outputFrame();
    const auto show = [&](int k) {
        const std::uint8_t v = frame.get(static_cast<std::size_t>(offset_ + k + 1));
        const QString text = QString::number(percent ? orv::levelPercent(v) : v);
        levelColumn_->setText(k, text);
    };
    if (SpeedButtonLevel255->isChecked()) {
        for (int k = 0; k < Strips; ++k) show(k);
    } else {
        refreshPhase_ = orv::nextRefreshPhase(refreshPhase_);
        for (int k = 3 * refreshPhase_ - 3; k < 3 * refreshPhase_; ++k) show(k);
    }
}

void FaderPage::refreshAll() {
    ReturnScrollBars();
    ReturnRate();
    ReturnName();
    CheckBoxFromMemory();
    UpdateColorEditAll();
}

bool FaderPage::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < Strips; ++k) {
        if (watched != nameBoxes[static_cast<std::size_t>(k)]) continue;
        if (event->type() == QEvent::FocusOut) SaveEditAll();  // Edit2Exit: all 27 names are stored
        if (event->type() == QEvent::MouseButtonPress) emit nameBoxClicked();
        if (event->type() == QEvent::MouseButtonDblClick) hooks_.editColour(offset_ + k + 1);
        break;
    }
    return QWidget::eventFilter(watched, event);
}
