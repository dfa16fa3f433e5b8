/*
 * Fills the window's menu bar in one pass and returns a plain struct of pointers to its menus and
 * actions. Two local helpers create each entry and give it an object name spelled like its struct
 * member, so an item can be found by name as well as by pointer. Nothing is connected here: an
 * action does nothing until the caller connects its signal. Entries appear in the order of the
 * calls, so moving a line moves the item on screen.
 */
#include "console/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu bar owns the new menu, so the returned pointer must not be deleted. The name goes
// through fromLatin1 and has to stay plain ASCII or Latin-1; the Cyrillic title comes as a QString
// instead.
QMenu* addMenu(QMainWindow& w, const char* name, const QString& title) {
    QMenu* menu = w.menuBar()->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The menu owns the action. Leaving out key gives an empty sequence, and the item then gets no
// shortcut.
QAction* addItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

}  // namespace

// The struct holds borrowed pointers that live as long as the window's menu bar. Call this once
// per window: a second call would append a second set of menus with the same names.
MainMenu buildMainMenu(QMainWindow& w) {
    w.menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu m;
    m.FileItem = addMenu(w, "FileItem", QStringLiteral("Шоу"));
    // Each shortcut in this function is used once. Keep it so when adding an item: Qt treats a key
    // shared by two enabled actions of one window as ambiguous and triggers neither.
    m.NewItem = addItem(m.FileItem, "NewItem", QStringLiteral("Создать новое Шоу"), QKeySequence(Qt::CTRL | Qt::Key_N));
    m.FileItem->addSeparator();
    m.OpenItem = addItem(m.FileItem, "OpenItem", QStringLiteral("Открыть Шоу"), QKeySequence(Qt::CTRL | Qt::Key_O));
    m.SaveAsItem =
        addItem(m.FileItem, "SaveAsItem", QStringLiteral("Сохранить Шоу как ..."), QKeySequence(Qt::CTRL | Qt::Key_W));
    m.SaveItem = addItem(m.FileItem, "SaveItem", QStringLiteral("Сохранить Шоу"), QKeySequence(Qt::CTRL | Qt::Key_S));
    m.FileItem->addSeparator();
    m.FixturesItem = addItem(m.FileItem, "FixturesItem", QStringLiteral("Приборы…"));
    m.FixtureImportItem = addItem(m.FileItem, "FixtureImportItem", QStringLiteral("Импорт списка приборов…"));
    m.FixtureExportItem = addItem(m.FileItem, "FixtureExportItem", QStringLiteral("Экспорт списка приборов…"));
    m.FileItem->addSeparator();
    m.ExitItem = addItem(m.FileItem, "ExitItem", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    m.EditItem = addMenu(w, "EditItem", QStringLiteral("Сцены"));
    m.EditItem->addSeparator();
    m.CopyPredScena = addItem(m.EditItem, "CopyPredScena", QStringLiteral("Копировать предыдущую сцену"),
                              QKeySequence(Qt::CTRL | Qt::Key_P));
    m.CopyToBufferItem = addItem(m.EditItem, "CopyToBufferItem", QStringLiteral("Копировать сцену в буфер"),
                                 QKeySequence(Qt::CTRL | Qt::Key_C));
    m.NewPasteItem = addItem(m.EditItem, "NewPasteItem", QStringLiteral("Создать новую и заменить сценой из буфера"),
                             QKeySequence(Qt::CTRL | Qt::Key_V));
    m.PasteFromBufferItem = addItem(m.EditItem, "PasteFromBufferItem", QStringLiteral("Заменить сценой  из буфера"));
    // No scene has been copied yet, so both paste items start disabled, which also silences
    // Ctrl+V. SceneCommands announces the first usable buffer with pasteOffered.
    m.NewPasteItem->setEnabled(false);
    m.PasteFromBufferItem->setEnabled(false);
    m.EditItem->addSeparator();
    m.ClearScenaItem =
        addItem(m.EditItem, "ClearScenaItem", QStringLiteral("Очистить Сцену"), QKeySequence(Qt::CTRL | Qt::Key_E));
    m.DeleteScenaItem = addItem(m.EditItem, "DeleteScenaItem", QStringLiteral("Удалить Сцену из Шоу "),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m.InsertScenaItem = addItem(m.EditItem, "InsertScenaItem", QStringLiteral("Создать новую Сцену"),
                                QKeySequence(Qt::CTRL | Qt::Key_Insert));

    m.UstanovItem = addMenu(w, "UstanovItem", QStringLiteral("Установки"));
    m.ClearNameChannelItem = addItem(m.UstanovItem, "ClearNameChannelItem", QStringLiteral("Очистить имена каналов"),
                                     QKeySequence(Qt::CTRL | Qt::Key_I));
    m.itemColor = addItem(m.UstanovItem, "itemColor", QStringLiteral("Очистить цвета имен каналов"));
    m.itemGrafHint = addItem(m.UstanovItem, "itemGrafHint", QStringLiteral("Очистить графическую подсказку каналов"));
    m.itemColSplit =
        addItem(m.UstanovItem, "itemColSplit", QStringLiteral("Очистить цвет условного разделения каналов"));

    m.OptionItem = addMenu(w, "OptionItem", QStringLiteral("Опции"));
    m.AreaItem = addItem(m.OptionItem, "AreaItem", QStringLiteral("Поле для ручного управления лучем сканера"),
                         QKeySequence(Qt::CTRL | Qt::Key_A));
    m.ChaserItem = addItem(m.OptionItem, "ChaserItem", QStringLiteral("Запись и редактирование Статических картинок"));
    m.DmxMonitorItem = addItem(m.OptionItem, "DmxMonitorItem", QStringLiteral("Монитор DMX"));
    m.AvtoDobScenaItem = addItem(m.OptionItem, "AvtoDobScenaItem", QStringLiteral("Разрешить автодобавление сцен"));
    // Checkable, so the item itself carries an on/off state; it starts unchecked.
    m.AvtoDobScenaItem->setCheckable(true);
    m.ItemSound = addItem(m.OptionItem, "ItemSound", QStringLiteral("Опции окна зука"));

    m.HelpMenuItem = addMenu(w, "HelpMenuItem", QStringLiteral("Помощь"));
    m.AboutItem = addItem(m.HelpMenuItem, "AboutItem", QStringLiteral("О программе"));
    m.HelpItem = addItem(m.HelpMenuItem, "HelpItem", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1));
    return m;
}
