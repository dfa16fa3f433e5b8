// The menu items and tool buttons of the show files and the scene commands,
// each wired to the one command it runs.
#pragma once

struct MainMenu;
struct MainToolBar;
class SceneCommands;
class ScenePlayGroup;
class ShowFiles;

void wireFileCommands(const MainMenu& menu, const MainToolBar& tools, ShowFiles& files);
// The scene panel's buttons too; a copy offers paste in the menu and on the panel.
void wireSceneCommands(const MainMenu& menu, const MainToolBar& tools, SceneCommands& scenes, ScenePlayGroup& play);
