// Widgets as views of the control model: each shows its control's value as
// the model tells it, and sets the control when the operator moves it, so a
// move runs the same chain as a surface's set. Nothing sets a widget to make
// something happen. (Switches and choices bind to their states directly:
// controls/ControlState.h.)
//
// Thread: the registry's (the window's).
#pragma once

#include <functional>
#include <string>

class QString;
class QAbstractButton;
class QAbstractSlider;
namespace orv {
class ControlRegistry;
}

// The bar shows the value control name and sets it when moved (a drag, a
// wheel, a key); a move the console refuses or brings into range shows as
// what the console took. The bar's own range stays the bar's.
void bindSlider(QAbstractSlider* slider, orv::ControlRegistry& registry, const std::string& name);
// A button bound to a switch (bindButton) sets switch name in the control
// model when clicked, as a surface's set does; a press that waits shows as
// the state stands until it lands.
void routeToControl(QAbstractButton* button, orv::ControlRegistry& registry, const std::string& name);
// A click on the button runs command name, as a surface's set does.
void bindPush(QAbstractButton* button, orv::ControlRegistry& registry, const std::string& name);
// A command of the window's own that a click on button runs as well (button
// may be null): the click runs its own chain and is told as the command.
void registerCommand(orv::ControlRegistry& registry, const QString& name, QAbstractButton* button, std::function<void()> run);
