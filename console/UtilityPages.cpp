/*
 * Builds two settings pages whose bars write a rate or a level into the show image for the
 * selected channels. Both bar handlers keep one order: the selection hook brings the image's
 * select bytes up to date, the loop writes the channels marked there, and a last hook shows the
 * result. The mode buttons and the check boxes are bound to the shared ConsoleState instead, so
 * they have no handler here.
 */
#include "console/UtilityPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "controls/QtText.h"
#include "show/FadeRates.h"
#include "show/ShowImage.h"

RatePage::RatePage(orv::ShowImage& image, orv::ConsoleState& states, SelectionHooks hooks, QWidget* parent)
    : QWidget(parent), image_(image), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetRate"));
    ScrollBarRateLeuel = new QScrollBar(Qt::Horizontal, this);
    ScrollBarRateLeuel->setObjectName(QStringLiteral("ScrollBarRateLeuel"));
    ScrollBarRateLeuel->setRange(0, 7);
    // The page step is longer than the whole range, so a click beside the slider runs to that end
    // of the bar.
    ScrollBarRateLeuel->setPageStep(10);
    ScrollBarRateLeuel->setValue(7);
    ScrollBarRateLeuel->setToolTip(QStringLiteral("Время изменения уровня выбранных каналов DMX "));
    LabelRate = new QLabel(QStringLiteral("2 sec"), this);
    LabelRate->setObjectName(QStringLiteral("LabelRate"));
    LabelRate->setToolTip(QStringLiteral("Время изменения уровня всех каналов DMX  в секундах"));

    RadioGroupRate = new QGroupBox(QStringLiteral("Плавность перехода  сцен "), this);
    RadioGroupRate->setObjectName(QStringLiteral("RadioGroupRate"));
    auto* modes = new QHBoxLayout(RadioGroupRate);
    modes->setContentsMargins(4, 2, 4, 2);
    const QString captions[] = {QStringLiteral("Фейдера"), QStringLiteral("Автомат"), QStringLiteral("Выкл")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], RadioGroupRate);
        b->setObjectName(QStringLiteral("RadioGroupRateItem%1").arg(i));
        modes->addWidget(b);
        rateModes[static_cast<std::size_t>(i)] = b;
    }
    bindChoice(rateModes, states.crossfade);

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(ScrollBarRateLeuel, 1);
    rateRow->addWidget(LabelRate);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(rateRow);
    layout->addWidget(RadioGroupRate);
    layout->addStretch();

    // Connected only after setValue(7), so that building the page writes no rate into the image;
    // the label therefore gets its first text directly in this constructor.
    connect(ScrollBarRateLeuel, &QScrollBar::valueChanged, this, &RatePage::ScrollBarRateLeuelChange);
}

// The index is clamped before it reaches either table, so -1 reads entry 0 and 12 reads entry 7.
// The image is not touched, so a caller can use this just to show a rate's text.
std::uint8_t RatePage::TabRate(int index) {
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, 7));
    setTextIfChanged(LabelRate, toQString(orv::RateLabel[i]));
    return orv::RateForIndex[i];
}

void RatePage::ScrollBarRateLeuelChange(int index) {
    const std::uint8_t rate = TabRate(index);
    auto& image = image_;
    // The group rate is stored even when no channel is selected; the loop below then changes
    // nothing.
    image.set(orv::param::GroupRate, rate);
    hooks_.selectionToImage();
    // Channels count from 1. The counter is an int and is narrowed only for the byte lookups,
    // since an 8-bit counter could not step past a count of 255.
    for (int c = 1; c <= orv::ChannelCount; ++c)
        if (image.get(orv::selectByte(static_cast<std::uint8_t>(c))) != 0)
            image.set(orv::rateByte(static_cast<std::uint8_t>(c)), rate);
    hooks_.showRates();
}

LevelsPage::LevelsPage(orv::ShowImage& image, orv::ConsoleState& states, SelectionHooks hooks, QWidget* parent)
    : QWidget(parent), image_(image), states_(states), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetLevel"));
    CheckBoxManual = new QCheckBox(QStringLiteral("Ручное управление"), this);
    CheckBoxManual->setObjectName(QStringLiteral("CheckBoxManual"));
    CheckBoxManual->setToolTip(QStringLiteral("Ручное управление выделенными каналами в текущей сцене"));
    LabelLevelAll = new QLabel(QStringLiteral("Изменение выделенных уровней"), this);
    LabelLevelAll->setObjectName(QStringLiteral("LabelLevelAll"));
    ScrollBarLevelAll = new QScrollBar(Qt::Horizontal, this);
    ScrollBarLevelAll->setObjectName(QStringLiteral("ScrollBarLevelAll"));
    // The range is exactly that of one byte, so the cast in ScrollBarLevelAllChange loses nothing.
    ScrollBarLevelAll->setRange(0, 255);
    ScrollBarLevelAll->setPageStep(16);
    ScrollBarLevelAll->setValue(127);
    ScrollBarLevelAll->setToolTip(QStringLiteral("Общий абсолютный уровень каналов"));
    CheckBoxBlackOut = new QCheckBox(QStringLiteral("BlackOut"), this);
    CheckBoxBlackOut->setObjectName(QStringLiteral("CheckBoxBlackOut"));
    CheckBoxBlackOut->setToolTip(QStringLiteral("Выключает все каналы DMX  Горячая кнопка = O = "));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(CheckBoxManual);
    layout->addWidget(LabelLevelAll);
    layout->addWidget(ScrollBarLevelAll);
    layout->addWidget(CheckBoxBlackOut);
    layout->addStretch();

    bindButton(CheckBoxManual, states.manual);
    // Connected after the starting value is set, so that opening the page does not push 127 into
    // the current scene.
    connect(ScrollBarLevelAll, &QScrollBar::valueChanged, this, &LevelsPage::ScrollBarLevelAllChange);
    bindButton(CheckBoxBlackOut, states.blackout);
}

// No playing guard: while the show plays the bar writes the scene being played.
void LevelsPage::ScrollBarLevelAllChange(int level) {
    auto& image = image_;
    // Must come before the loop, which finds each level through SceneAdr: channel 5 of the current
    // scene lies at SceneAdr + 5.
    image.RaschetAdr(image.currentScene());
    hooks_.selectionToImage();
    // Each selected channel receives the same absolute level, so differences between them are
    // lost; unselected channels keep theirs.
    for (int c = 1; c <= orv::ChannelCount; ++c)
        if (image.get(orv::selectByte(static_cast<std::uint8_t>(c))) != 0)
            image.set(static_cast<std::size_t>(image.SceneAdr + c), static_cast<std::uint8_t>(level));
    hooks_.showLevels();
}

