/*
 * Carries out the scene edits on the show image held by the core, with one undo image and one
 * scene buffer. The commands for whole scenes follow one path: return if the show is playing, take
 * the undo snapshot, change the image, then call the refresh hook. The block copies read channel
 * and scene numbers from spin boxes and report a range that does not fit in a dialog. Paste
 * controls elsewhere learn of a filled buffer through the two signals.
 */
#include "console/SceneCommands.h"

#include <QAbstractButton>
#include <QSpinBox>
#include <QToolButton>

#include "controls/ControlState.h"
#include "core/ConsoleState.h"
#include "controls/Dialogs.h"

namespace {
const QString TooManyChannels = QStringLiteral(" Копирование не выполнено:Максимальное число каналов > 256 ! ");
const QString TooManyScenes = QStringLiteral(" Копирование не выполнено:Максимальное число сцен > 256 ! ");
}  // namespace

// Both hooks are called without a test for empty, so the caller must set refresh and status.
SceneCommands::SceneCommands(orv::ConsoleCore& core, orv::ConsoleState& states, Dialogs& dialogs, QWidget* dialogParent,
                             Hooks hooks, QObject* parent)
    : QObject(parent), core_(core), states_(states), dialogs_(dialogs), dialogParent_(dialogParent), hooks_(std::move(hooks)) {}

// The page owns both buttons, while undoButtons_ keeps a plain pointer to the undo one, so the
// page has to live as long as these commands are used. A new undo button starts disabled even if
// an image is already held; add the pairs before the first snapshot.
SceneCommands::UndoPair SceneCommands::addUndoPair(QWidget* page, int number) {
    UndoPair pair{new QToolButton(page), new QToolButton(page)};
    pair.memorise->setObjectName(QStringLiteral("SpeedButtonMem%1").arg(number));
    pair.memorise->setText(QStringLiteral("Запомнить"));
    pair.memorise->setToolTip(QStringLiteral("Запомнить Сцену"));
    pair.undo->setObjectName(QStringLiteral("SpeedButtonUndo%1").arg(number));
    pair.undo->setText(QStringLiteral("Вернуть"));
    pair.undo->setToolTip(QStringLiteral("Вернуть прежнюю сцену"));
    pair.undo->setEnabled(false);
    connect(pair.memorise, &QToolButton::clicked, this, &SceneCommands::ToMemoryUndo);
    connect(pair.undo, &QToolButton::clicked, this, &SceneCommands::SpeedButtonUndo1Click);
    undoButtons_.push_back(pair.undo);
    return pair;
}

// Must run before the image is changed, since it stores the image as it stands. Every page's undo
// button is enabled together because they all bring back the same snapshot.
void SceneCommands::ToMemoryUndo() {
    hooks_.status(QStringLiteral("  данные сохранены "));
    for (QAbstractButton* b : undoButtons_) b->setEnabled(true);
    core_.storeUndo();
}

// The buttons go off before the restore: an undo can't be repeated, and there is no redo, until
// the next snapshot enables them again.
void SceneCommands::SpeedButtonUndo1Click() {
    if (!core_.undoHeld()) return;
    hooks_.status(QStringLiteral(" данные возвращены "));
    disableUndo();
    core_.restoreUndo();
    hooks_.refresh();
}

void SceneCommands::disableUndo() {
    for (QAbstractButton* b : undoButtons_) b->setEnabled(false);
}

// The undo buttons are switched together, so the first one speaks for all; with no pair added the
// answer is false.
bool SceneCommands::undoEnabled() const { return !undoButtons_.empty() && undoButtons_.front()->isEnabled(); }

bool SceneCommands::refusedWhilePlaying() const { return states_.playing.value(); }

void SceneCommands::InsertScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::InsertNewScena(core_.image());
    hooks_.refresh();
}

void SceneCommands::DeleteScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::DeleteScena(core_.image());
    hooks_.refresh();
}

void SceneCommands::ClearScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::writeScene(core_.image(), core_.image().currentScene(), orv::SceneRow{});
    hooks_.refresh();
}

void SceneCommands::CopyPredScenaClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    auto& image = core_.image();
    const std::uint8_t s = image.currentScene();
    // Scene indexes start at 0. Without the test, the first scene would compute 0 - 1 = -1, which
    // the cast turns into 255, and the copy would come from the far end of the show.
    if (s > 0) orv::writeScene(image, s, orv::readScene(image, static_cast<std::uint8_t>(s - 1)));
    hooks_.refresh();
}

void SceneCommands::CopyToBufferItemClick() {
    // The index is turned into the number the operator sees: index 4 is announced as scene 5.
    emit pasteHintsChanged(core_.image().currentScene() + 1);
    if (refusedWhilePlaying()) return;
    emit pasteOffered();
    // Filling the buffer leaves the show unchanged, so this command takes no undo snapshot.
    core_.sceneBuffer() = orv::readScene(core_.image(), core_.image().currentScene());
    hooks_.status(QStringLiteral(" Записать в буфер "));
    hooks_.refresh();
}

// Overwrites the current scene with the buffer. It does not test for playing; both callers do so
// first.
void SceneCommands::LoadFromPaste() {
    ToMemoryUndo();
    orv::writeScene(core_.image(), core_.image().currentScene(), core_.sceneBuffer());
}

void SceneCommands::PasteFromBufferItemClick() {
    if (refusedWhilePlaying()) return;
    // LoadFromPaste takes a second snapshot, but nothing changes between the two, so an undo here
    // returns to the scene as it was before the paste.
    ToMemoryUndo();
    LoadFromPaste();
    hooks_.refresh();
}

// The second snapshot inside LoadFromPaste makes an undo return to the state
// after the insertion, with the inserted copy still there.
void SceneCommands::SpeedButtonNewScenaPasteClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::InsertNewScena(core_.image());
    // Writes to whichever scene is current after the insertion, so it has to come second.
    LoadFromPaste();
    hooks_.refresh();
}

// Returns void so that a block copy can report and leave in one statement.
void SceneCommands::refuse(const QString& text) { dialogs_.error(dialogParent_, text); }

void SceneCommands::ButtonLevelBlocCopyClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    // The last channel written is l - f + t. Copying 1 to 10 onto 247 ends at 256 and passes; onto
    // 248 it would end at 257 and is refused.
    if (l - f + t > 256) return refuse(TooManyChannels);
    orv::blockCopy(core_.image(), core_.image().currentScene(), f, l, t);
}

void SceneCommands::SpeedButtonLevelJobScensClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    if (l - f + t >= 256) return refuse(TooManyChannels);
    // The counter is an int on purpose: a std::uint8_t would wrap from 255 to 0 and the loop would
    // not end.
    for (int s = 0; s < 256; ++s) orv::blockCopy(core_.image(), static_cast<std::uint8_t>(s), f, l, t);
}

void SceneCommands::SpeedButtonScenAllCopyClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    if (l - f + t > 256) return refuse(TooManyChannels);
    for (int s = 0; s < 256; ++s) orv::blockCopy(core_.image(), static_cast<std::uint8_t>(s), f, l, t);
}

// Both ranges are tested before the loop starts, so a refused copy has changed no scene.
void SceneCommands::ButtonScenaBlocCopyClick(const Range& channels, const Range& scenes) {
    ToMemoryUndo();
    const int f = channels.first->value(), l = channels.last->value(), t = channels.target->value();
    const int b = scenes.first->value(), e = scenes.last->value(), u = scenes.target->value();
    if (l + t > 256) return refuse(TooManyChannels);
    if (e + u > 256) return refuse(TooManyScenes);
    for (int k = b; k <= e; ++k) orv::blockCopy(core_.image(), static_cast<std::uint8_t>((k + u) % 256), f, l, t);
}
