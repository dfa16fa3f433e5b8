#include "console/ConsoleControls.h"

#include <QScrollBar>

#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "controls/RegistryBinding.h"
#include "effects/PicturesPage.h"
#include <QCheckBox>
#include <QToolButton>
#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "controls/StateControls.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"

void registerDeskControls(orv::Console& console, ScenePlayGroup& play, FaderPage& faders, PicturesPage& pictures,
                          LevelsPage& levels) {
    orv::registerConsoleControls(console);
    orv::registerFlag(console.controls, "keyboard", console.state.keyboard);
    orv::registerFlag(console.controls, "autoadd", console.state.autoAdd);
    orv::addDeskNames(console.controls);
    play.bindControls(console.controls);
    faders.bindControls(console.controls);
    // The desk's presses go through the control model, as every surface's
    // do: one that waits for the music's grid waits from the desk too.
    for (std::size_t k = 0; k < pictures.pictures.size(); ++k)
        routeToControl(pictures.pictures[k], console.controls, "picture/" + std::to_string(k + 1));
    routeToControl(levels.CheckBoxBlackOut, console.controls, "blackout");
    routeToControl(faders.SpeedButtonMacrosOut, console.controls, "macro");
}

void turnWheel(orv::ControlRegistry& registry, const std::string& page, QScrollBar* stepped, int delta) {
    if (stepped) {
        stepped->setValue(stepped->value() + (delta > 0 ? 1 : -1));
        return;
    }
    int offset = registry.value(page).value_or(0) + (delta > 0 ? 1 : -1);
    if (delta > 250) offset = registry.find(page)->maximum;
    if (delta < -250) offset = 0;
    registry.set(page, offset);
}
