/*
 * Each handler asks the operator through the dialogs, changes the show's channel names or the
 * colour tables in place, and then calls back so the window shows the result. The names go through
 * showNames_, the three table handlers through refresh_. connectMenu ties the handlers to the menu
 * and has to be called once for the menu items to work.
 */
#include "console/ChannelClearing.h"

#include <QAction>
#include <QScrollBar>

#include "console/ColorGroup.h"
#include "console/MainMenu.h"
#include "controls/Dialogs.h"
#include "show/ChannelNames.h"
#include "show/ColorEdit.h"

namespace {
constexpr std::size_t LastEntry = 510;  // the display rows' entries the menu clears
}

// The image, tables, colour group and dialogs are kept as references and must outlive this object.
// The dialogs' parent is also its QObject parent and deletes it.
ChannelClearing::ChannelClearing(orv::ShowImage& image, orv::ColorEditData& colours, const ColorGroup& separatorColour,
                                 Dialogs& dialogs, QWidget* dialogParent, std::function<void()> showNames,
                                 std::function<void()> refresh)
    : QObject(dialogParent),
      image_(image),
      colours_(colours),
      separatorColour_(separatorColour),
      dialogs_(dialogs),
      dialogParent_(dialogParent),
      showNames_(std::move(showNames)),
      refresh_(std::move(refresh)) {}

void ChannelClearing::connectMenu(const MainMenu& menu) {
    connect(menu.ClearNameChannelItem, &QAction::triggered, this, &ChannelClearing::ClearNameChannelItemClick);
    connect(menu.itemColor, &QAction::triggered, this, &ChannelClearing::itemColorClick);
    connect(menu.itemGrafHint, &QAction::triggered, this, &ChannelClearing::itemGrafHintClick);
    connect(menu.itemColSplit, &QAction::triggered, this, &ChannelClearing::itemColSplitClick);
}

void ChannelClearing::ClearNameChannelItemClick() {
    // A refusal skips only the clearing; the names are shown again either way.
    if (dialogs_.confirm(dialogParent_, QStringLiteral("Очистить имена каналов?"))) orv::clearNames(image_);
    showNames_();
}

void ChannelClearing::itemColorClick() {
    if (!dialogs_.confirm(dialogParent_, QStringLiteral("Очистить цвета имен каналов?"))) return;
    // The bound is inclusive, so entries 0 to 510 are written, 511 in all. With all three
    // components at 255 the name colour becomes white.
    for (std::size_t i = 0; i <= LastEntry; ++i) colours_.nameRed[i] = colours_.nameGreen[i] = colours_.nameBlue[i] = 255;
    refresh_();
}

void ChannelClearing::itemGrafHintClick() {
    if (!dialogs_.confirm(dialogParent_, QStringLiteral("Очистить графическую подсказку каналов?"))) return;
    // A cleared hint is stored as 255, not 0.
    for (std::size_t i = 0; i <= LastEntry; ++i) colours_.goboHint[i] = 255;
    refresh_();
}

void ChannelClearing::itemColSplitClick() {
    if (!dialogs_.confirm(dialogParent_, QStringLiteral("Очистить цветовые границы каналов?"))) return;
    // The colour is read from the group's bars at the moment of the click, so the separators take
    // whatever is set there then. Bars at 10, 20 and 30 give every entry from 0 to 510 the colour
    // (10, 20, 30).
    const ColorGroup& g = separatorColour_;
    for (std::size_t i = 0; i <= LastEntry; ++i) {
        colours_.separatorRed[i] = static_cast<std::uint8_t>(g.ScrollBarRed->value());
        colours_.separatorGreen[i] = static_cast<std::uint8_t>(g.ScrollBarGreen->value());
        colours_.separatorBlue[i] = static_cast<std::uint8_t>(g.ScrollBarBlue->value());
    }
    refresh_();
}
