// The main menu: every item with its name, text and shortcut. The window
// connects the items to its commands.
#pragma once

class QAction;
class QMainWindow;
class QMenu;

struct MainMenu {
    QMenu* FileItem = nullptr;
    QAction* NewItem = nullptr;
    QAction* OpenItem = nullptr;
    QAction* SaveAsItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* FixturesItem = nullptr;       // "Приборы…": the rig's patch window
    QAction* FixtureImportItem = nullptr;  // the rig's list in and out
    QAction* FixtureExportItem = nullptr;
    QAction* ExitItem = nullptr;

    QMenu* EditItem = nullptr;
    QAction* CopyPredScena = nullptr;
    QAction* CopyToBufferItem = nullptr;
    QAction* NewPasteItem = nullptr;
    QAction* PasteFromBufferItem = nullptr;
    QAction* ClearScenaItem = nullptr;
    QAction* DeleteScenaItem = nullptr;
    QAction* InsertScenaItem = nullptr;

    QMenu* UstanovItem = nullptr;
    QAction* ClearNameChannelItem = nullptr;
    QAction* itemColor = nullptr;
    QAction* itemGrafHint = nullptr;
    QAction* itemColSplit = nullptr;

    QMenu* OptionItem = nullptr;
    QAction* AreaItem = nullptr;
    QAction* ChaserItem = nullptr;
    QAction* DmxMonitorItem = nullptr;
    QAction* AvtoDobScenaItem = nullptr;
    QAction* ItemSound = nullptr;

    QMenu* HelpMenuItem = nullptr;
    QAction* AboutItem = nullptr;
    QAction* HelpItem = nullptr;
};

// Builds the menu bar of window and returns its items.
MainMenu buildMainMenu(QMainWindow& window);
