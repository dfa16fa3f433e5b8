// The scene commands of the menu "Сцены", the tool bar, the scene group and
// the page "Копирование", with their one-level undo and the scene buffer.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "core/ConsoleCore.h"
#include "show/SceneEditing.h"

class Dialogs;
class QAbstractButton;
class QSpinBox;
class QToolButton;
class QWidget;
namespace orv {
struct ConsoleState;
}

class SceneCommands : public QObject {
    Q_OBJECT
public:
    // What the commands ask of the rest of the console.
    struct Hooks {
        std::function<void()> refresh;                      // show the changed show on every page
        std::function<void(const QString&)> status;         // a short status-bar message
    };

    // Refusals are worded over dialogParent.
    SceneCommands(orv::ConsoleCore& core, orv::ConsoleState& states, Dialogs& dialogs, QWidget* dialogParent, Hooks hooks,
                  QObject* parent = nullptr);

    // The "Запомнить" and "Вернуть" pair of a page (SpeedButtonMem<n>,
    // SpeedButtonUndo<n>); all pairs share one undo image.
    struct UndoPair {
        QToolButton* memorise;
        QToolButton* undo;
    };
    UndoPair addUndoPair(QWidget* page, int number);

    // The undo image and the scene buffer live in the core; the picture
    // editor's erases share the undo image through it directly.
    void ToMemoryUndo();
    void SpeedButtonUndo1Click();
    void disableUndo();  // opening a show, the show reset
    bool undoEnabled() const;

    void InsertScenaItemClick();
    void DeleteScenaItemClick();
    void ClearScenaItemClick();
    void CopyPredScenaClick();
    void CopyToBufferItemClick();
    void PasteFromBufferItemClick();
    void SpeedButtonNewScenaPasteClick();

    struct Range {
        QSpinBox* first;
        QSpinBox* last;
        QSpinBox* target;
    };
    // The four block copies of the page "Копирование".
    void ButtonLevelBlocCopyClick(const Range& r);
    void SpeedButtonLevelJobScensClick(const Range& r);
    void SpeedButtonScenAllCopyClick(const Range& r);
    void ButtonScenaBlocCopyClick(const Range& channels, const Range& scenes);

signals:
    // A copy into the buffer: the paste controls name scene sceneNumber
    // (1-based), even while playing; then, unless refused while playing,
    // they are offered.
    void pasteHintsChanged(int sceneNumber);
    void pasteOffered();

private:
    bool refusedWhilePlaying() const;
    void LoadFromPaste();
    void refuse(const QString& text);

    orv::ConsoleCore& core_;  // the show, the undo image and the scene buffer live there
    orv::ConsoleState& states_;
    Dialogs& dialogs_;
    QWidget* dialogParent_;
    Hooks hooks_;
    std::vector<QAbstractButton*> undoButtons_;
};
