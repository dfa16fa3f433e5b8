// The main window's controls in the control registry: every one an outside
// surface may drive, by its objectName and its name by meaning. Commands
// that create, open, save or delete shows or files are not among them.
#pragma once

#include <QString>
#include <string>

class FaderPage;
class LevelsPage;
class PicturesPage;
class QScrollBar;
class ScenePlayGroup;
namespace orv {
class ControlRegistry;
struct Console;
}  // namespace orv

// SceneNext and ScenePrevious step the scene control by one, as a drag of
// it by one scene does.
inline const QString SceneNextName = QStringLiteral("scene/next");
inline const QString ScenePreviousName = QStringLiteral("scene/previous");
// The tempo a step faster or slower (the tempo bar runs the other way: its
// value is the beat's length).
inline const QString TempoFasterName = QStringLiteral("tempo/faster");
inline const QString TempoSlowerName = QStringLiteral("tempo/slower");

// The mouse wheel in whole notches (multiples of 120): a page with a channel
// bar of its own steps that bar (stepped: the graph's channel, the beam
// editor's first pair); else the fader page's offset moves one channel a
// notch, and a turn of more than two notches at once runs to the end.
void turnWheel(orv::ControlRegistry& registry, const std::string& pageOffset, QScrollBar* stepped, int delta);

// The console's controls (the same as --play's), the desk's own (the
// keyboard switch, adding scenes), and the widgets that show them.
void registerDeskControls(orv::Console& console, ScenePlayGroup& play, FaderPage& faders, PicturesPage& pictures,
                          LevelsPage& levels);
