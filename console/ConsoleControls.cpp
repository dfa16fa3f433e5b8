/*
 * Ties the desk's widgets to the control registry, so that a press on the desk travels by the same
 * named control as one from another surface. registerDeskControls registers the controls, binds
 * the widgets and adds a listener that colours a widget while its control waits. turnWheel stands
 * apart from that: it turns a wheel movement into one step of a scroll bar or a new value of a
 * registry control.
 */
#include "console/ConsoleControls.h"

#include <QScrollBar>

#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"
#include "console/UtilityPages.h"
#include "controls/RegistryBinding.h"
#include "effects/PicturesPage.h"
#include <QCheckBox>
#include <QSignalBlocker>
#include <map>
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
    // A box whose press waits for the beat is marked until it lands or is
    // taken back (it stays as the state stands: a second click takes the
    // press back).
    std::map<std::string, QWidget*> marks{{"blackout", levels.CheckBoxBlackOut},
                                          {"macro", faders.SpeedButtonMacrosOut},
                                          {"play", play.SpeedButtonPlay},
                                          {"stop", play.SpeedButtonStop},
                                          {"scene", play.LabelStep},
                                          {"scene/next", play.LabelStep},
                                          {"scene/previous", play.LabelStep}};
    // Control names count from 1 and the vector from 0: picture/1 marks pictures[0].
    for (std::size_t k = 0; k < pictures.pictures.size(); ++k) marks["picture/" + std::to_string(k + 1)] = pictures.pictures[k];
    // The listener keeps its own copy of the map, since the local one ends with this function. The
    // widgets in it are plain pointers and must live as long as the registry reports changes.
    console.controls.listen([marks](const orv::ControlInfo& c, int waiting) {
        if (!c.name.starts_with("wait/")) return;
        // Five is the length of the prefix: wait/scene/next looks up scene/next. A name with no
        // widget in the map is passed over.
        const auto mark = marks.find(c.name.substr(5));
        if (mark == marks.end()) return;
        QWidget* w = mark->second;
        w->setProperty("waiting", waiting != 0);
        // The widget's whole style sheet is replaced, and emptied when the wait ends, so these
        // widgets cannot keep a sheet of their own.
        w->setStyleSheet(waiting ? QStringLiteral("background: #f5b400;") : QString());
    });
}

void turnWheel(orv::ControlRegistry& registry, const std::string& page, QScrollBar* stepped, int delta) {
    if (stepped) {
        // One step a call, however large delta is; the bar itself holds the value within its
        // range.
        stepped->setValue(stepped->value() + (delta > 0 ? 1 : -1));
        return;
    }
    int offset = registry.value(page).value_or(0) + (delta > 0 ? 1 : -1);
    // With 120 to a notch, 240 still moves one channel, 360 jumps to the maximum and -360 to 0.
    // page must name a registered control, because its maximum is read through find.
    if (delta > 250) offset = registry.find(page)->maximum;
    if (delta < -250) offset = 0;
    registry.set(page, offset);
}
