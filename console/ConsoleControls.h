// The main window's controls in the control registry: every one an outside
// surface may drive, by its objectName. Commands that create, open, save or
// delete shows or files are not among them.
#pragma once

#include <QString>

class FaderPage;
class PicturesPage;
class ScenePlayGroup;
struct ControlStates;
namespace orv {
class ControlRegistry;
}

// SceneNext and ScenePrevious step the scene control by one, as a drag of
// it by one scene does.
inline const QString SceneNextName = QStringLiteral("SceneNext");
inline const QString ScenePreviousName = QStringLiteral("ScenePrevious");

void registerConsoleControls(orv::ControlRegistry& registry, ControlStates& states, ScenePlayGroup& play, FaderPage& faders,
                             PicturesPage& pictures);
