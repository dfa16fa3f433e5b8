/*
 * Joins menu actions and tool buttons to the methods that carry out their commands. Nothing is
 * stored here: the three functions only make Qt connections, which last until the sender or the
 * receiver is destroyed. Whatever a lambda captures by reference must live as long as its
 * connection can fire. Calling one of the functions a second time would run its commands twice for
 * each click.
 */
#include "console/CommandWiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include "console/AboutBox.h"
#include "console/MainMenu.h"
#include "console/MainToolBar.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "console/ShowFiles.h"
#include "controls/Dialogs.h"
#include "controls/PathText.h"
#include "show/WorkingFolder.h"

namespace {

// A menu item and its tool button run one command.
template <typename Receiver, typename Command>
void both(QAction* item, QToolButton* button, Receiver& receiver, Command command) {
    // Two separate connections, neither going through the other: disabling the action leaves the
    // button working, and the reverse.
    QObject::connect(item, &QAction::triggered, &receiver, command);
    QObject::connect(button, &QToolButton::clicked, &receiver, command);
}

}  // namespace

void wireFileCommands(const MainMenu& menu, const MainToolBar& tools, ShowFiles& files) {
    both(menu.NewItem, tools.SpeedButtonNEW, files, &ShowFiles::NewItemClick);
    both(menu.OpenItem, tools.SpeedButtonOPEN, files, &ShowFiles::OpenItemClick);
    both(menu.SaveAsItem, tools.SpeedButtonSAVEAS, files, &ShowFiles::SaveAsItemClick);
    both(menu.SaveItem, tools.SpeedButtonSAVE, files, &ShowFiles::SaveFile);
}

void wireSceneCommands(const MainMenu& menu, const MainToolBar& tools, SceneCommands& scenes, ScenePlayGroup& play) {
    QObject::connect(&scenes, &SceneCommands::pasteHintsChanged, &play, &ScenePlayGroup::setPasteHints);
    QObject::connect(&scenes, &SceneCommands::pasteOffered, &play, &ScenePlayGroup::offerPaste);
    // The menu's actions are enabled apart from the panel, since both() does not link their
    // states. menu is captured by reference, so it must live as long as scenes and play do.
    QObject::connect(&scenes, &SceneCommands::pasteOffered, &play, [&menu] {
        menu.NewPasteItem->setEnabled(true);
        menu.PasteFromBufferItem->setEnabled(true);
    });
    // This switches the action that stands for the whole Edit menu. The items inside keep their
    // own enabled state, so a paste offered meanwhile is there when the menu comes back.
    QObject::connect(&play, &ScenePlayGroup::sceneEditingAllowed, menu.EditItem->menuAction(), &QAction::setEnabled);
    both(menu.CopyPredScena, tools.SpeedButtonCOPYPREDSCEN, scenes, &SceneCommands::CopyPredScenaClick);
    both(menu.CopyToBufferItem, tools.SpeedButtonCOPY, scenes, &SceneCommands::CopyToBufferItemClick);
    both(menu.PasteFromBufferItem, play.ButtonScenaPaste, scenes, &SceneCommands::PasteFromBufferItemClick);
    both(menu.ClearScenaItem, tools.SpeedButtonCLEAR, scenes, &SceneCommands::ClearScenaItemClick);
    both(menu.DeleteScenaItem, tools.SpeedButtonDELSCEN, scenes, &SceneCommands::DeleteScenaItemClick);
    both(menu.InsertScenaItem, play.SpeedButtonNewScena, scenes, &SceneCommands::InsertScenaItemClick);
    // The panel's copy and delete buttons are a second way to commands joined above; both() takes
    // one button to an action, so they are connected singly.
    QObject::connect(play.SpeedButtonScenaCopy, &QToolButton::clicked, &scenes, &SceneCommands::CopyToBufferItemClick);
    QObject::connect(play.SpeedButtonScenaDelete, &QToolButton::clicked, &scenes, &SceneCommands::DeleteScenaItemClick);
    QObject::connect(play.SpeedButtonNewScenaPaste, &QToolButton::clicked, &scenes, &SceneCommands::SpeedButtonNewScenaPasteClick);
}

void wireHelpCommands(const MainMenu& menu, const MainToolBar& tools, Dialogs& dialogs, QWidget* window,
                      std::function<int()> inputPage) {
    const auto about = [&dialogs, window] {
        TAboutForm box(window);
        dialogs.runModal(box);
    };
    // inputPage is called at each press, not at wiring, so the section follows the page open at
    // that moment.
    const auto help = [&dialogs, inputPage = std::move(inputPage)] {
        // A section's place is the input page's index, so a page added or moved needs the same
        // change here. Index 2 adds #beam; -1 or 7 lies outside the list and opens the help with
        // no section.
        static const char* const Sections[] = {"faders", "graph", "beam", "copy", "automata", "options", "coder"};
        const auto page = orv::programDataFile(qStringToPath(QCoreApplication::applicationDirPath()), "Helporva.html");
        const int shown = inputPage();
        const bool known = shown >= 0 && shown < static_cast<int>(std::size(Sections));
        dialogs.openHelp(pathToQString(page.string()) + (known ? QStringLiteral("#") + QLatin1String(Sections[shown]) : QString()));
    };
    QObject::connect(menu.AboutItem, &QAction::triggered, window, about);
    QObject::connect(menu.HelpItem, &QAction::triggered, window, help);
    QObject::connect(tools.SpeedButtonABOUT, &QToolButton::clicked, window, about);
    QObject::connect(tools.SpeedButtonHELP, &QToolButton::clicked, window, help);
}
