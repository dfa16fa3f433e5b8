// The menu items and tool buttons of the show files and the scene commands,
// each wired to the one command it runs.
#pragma once

#include <functional>

class Dialogs;
class QWidget;
struct MainMenu;
struct MainToolBar;
class SceneCommands;
class ScenePlayGroup;
class ShowFiles;

void wireFileCommands(const MainMenu& menu, const MainToolBar& tools, ShowFiles& files);
// The scene panel's buttons too; a copy offers paste in the menu and on the panel.
void wireSceneCommands(const MainMenu& menu, const MainToolBar& tools, SceneCommands& scenes, ScenePlayGroup& play);
// "О программе" and the help (F1), which opens at the section of the
// input page shown (inputPage: its index).
void wireHelpCommands(const MainMenu& menu, const MainToolBar& tools, Dialogs& dialogs, QWidget* window,
                      std::function<int()> inputPage);
