// The page "Копирование": block copies of channel ranges, the name block
// copy and the page's memorise and undo buttons.
#pragma once

#include <QWidget>

#include "console/NameCopyGroup.h"
#include "console/SceneCommands.h"

class QSpinBox;
class QToolButton;

class CopyPage : public QWidget {
    Q_OBJECT
public:
    CopyPage(SceneCommands& scenes, orv::ShowImage& image, orv::ColorEditData& colours, Dialogs& dialogs,
             NameCopyGroup::Hooks nameHooks, QWidget* parent = nullptr);

    SceneCommands::Range level{};       // "Каналов текущей Сцены "
    SceneCommands::Range allScenes{};   // "Каналов (все сцены)"
    SceneCommands::Range inScenes{};    // "Каналов в сценах": channels
    SceneCommands::Range sceneRange{};  // "Каналов в сценах": scenes B, E and offset U
    SceneCommands::Range unused{};      // "Сцен (все каналы)": shown, read by nothing
    QToolButton* SpeedButtonLevelBlocCopy = nullptr;
    QToolButton* SpeedButtonLevelJobScens = nullptr;
    QToolButton* SpeedButtonScenAllCopy = nullptr;
    QToolButton* SpeedButtonScenaBlocCopy = nullptr;
    NameCopyGroup* names = nullptr;
};
