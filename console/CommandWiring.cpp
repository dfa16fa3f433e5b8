#include "console/CommandWiring.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "console/MainMenu.h"
#include "console/MainToolBar.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "console/ShowFiles.h"

void wireFileCommands(const MainMenu& menu, const MainToolBar& tools, ShowFiles& files) {
    const auto both = [&files](QAction* item, QToolButton* button, auto command) {
        QObject::connect(item, &QAction::triggered, &files, command);
        QObject::connect(button, &QToolButton::clicked, &files, command);
    };
    both(menu.NewItem, tools.SpeedButtonNEW, &ShowFiles::NewItemClick);
    both(menu.OpenItem, tools.SpeedButtonOPEN, &ShowFiles::OpenItemClick);
    both(menu.SaveAsItem, tools.SpeedButtonSAVEAS, &ShowFiles::SaveAsItemClick);
    both(menu.SaveItem, tools.SpeedButtonSAVE, &ShowFiles::SaveFile);
}

void wireSceneCommands(const MainMenu& menu, const MainToolBar& tools, SceneCommands& scenes, ScenePlayGroup& play) {
    QObject::connect(&scenes, &SceneCommands::pasteHintsChanged, &play, &ScenePlayGroup::setPasteHints);
    QObject::connect(&scenes, &SceneCommands::pasteOffered, &play, &ScenePlayGroup::offerPaste);
    QObject::connect(&scenes, &SceneCommands::pasteOffered, &play, [&menu] {
        menu.NewPasteItem->setEnabled(true);
        menu.PasteFromBufferItem->setEnabled(true);
    });
    QObject::connect(&play, &ScenePlayGroup::sceneEditingAllowed, menu.EditItem->menuAction(), &QAction::setEnabled);
    const auto both = [&scenes](QAction* item, QToolButton* button, void (SceneCommands::*command)()) {
        QObject::connect(item, &QAction::triggered, &scenes, command);
        QObject::connect(button, &QToolButton::clicked, &scenes, command);
    };
    both(menu.CopyPredScena, tools.SpeedButtonCOPYPREDSCEN, &SceneCommands::CopyPredScenaClick);
    both(menu.CopyToBufferItem, tools.SpeedButtonCOPY, &SceneCommands::CopyToBufferItemClick);
    both(menu.PasteFromBufferItem, play.ButtonScenaPaste, &SceneCommands::PasteFromBufferItemClick);
    both(menu.ClearScenaItem, tools.SpeedButtonCLEAR, &SceneCommands::ClearScenaItemClick);
    both(menu.DeleteScenaItem, tools.SpeedButtonDELSCEN, &SceneCommands::DeleteScenaItemClick);
    both(menu.InsertScenaItem, play.SpeedButtonNewScena, &SceneCommands::InsertScenaItemClick);
    QObject::connect(play.SpeedButtonScenaCopy, &QToolButton::clicked, &scenes, &SceneCommands::CopyToBufferItemClick);
    QObject::connect(play.SpeedButtonScenaDelete, &QToolButton::clicked, &scenes, &SceneCommands::DeleteScenaItemClick);
    QObject::connect(play.SpeedButtonNewScenaPaste, &QToolButton::clicked, &scenes, &SceneCommands::SpeedButtonNewScenaPasteClick);
}
