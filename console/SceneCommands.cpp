#include "console/SceneCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QSpinBox>
#include <QToolButton>

#include "console/Base.h"
#include "console/Dialogs.h"
#include "console/ScenePlayGroup.h"

namespace {
const QString TooManyChannels = QStringLiteral(" Копирование не выполнено:Максимальное число каналов > 256 ! ");
const QString TooManyScenes = QStringLiteral(" Копирование не выполнено:Максимальное число сцен > 256 ! ");
}  // namespace

SceneCommands::SceneCommands(TBaseForm& form, QObject* parent) : QObject(parent), form_(form), core_(form.core()) {}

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

void SceneCommands::ToMemoryUndo() {
    form_.OutStatus(QStringLiteral("  данные сохранены "));
    for (QAbstractButton* b : undoButtons_) b->setEnabled(true);
    storeUndoImage();
}

void SceneCommands::storeUndoImage() { core_.storeUndo(); }

void SceneCommands::restoreUndoImage() { core_.restoreUndo(); }

void SceneCommands::SpeedButtonUndo1Click() {
    if (!core_.undoHeld()) return;
    form_.OutStatus(QStringLiteral(" данные возвращены "));
    disableUndo();
    restoreUndoImage();
    form_.ReturnPageControlAll();
}

void SceneCommands::disableUndo() {
    for (QAbstractButton* b : undoButtons_) b->setEnabled(false);
}

bool SceneCommands::undoEnabled() const { return !undoButtons_.empty() && undoButtons_.front()->isEnabled(); }

bool SceneCommands::refusedWhilePlaying() const { return form_.scenePlay().playing(); }

void SceneCommands::InsertScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::InsertNewScena(form_.image());
    form_.ReturnPageControlAll();
}

void SceneCommands::DeleteScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::DeleteScena(form_.image());
    form_.ReturnPageControlAll();
}

void SceneCommands::ClearScenaItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::writeScene(form_.image(), form_.image().currentScene(), orv::SceneRow{});
    form_.ReturnPageControlAll();
}

void SceneCommands::CopyPredScenaClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    auto& image = form_.image();
    const std::uint8_t s = image.currentScene();
    if (s > 0) orv::writeScene(image, s, orv::readScene(image, static_cast<std::uint8_t>(s - 1)));
    form_.ReturnPageControlAll();
}

void SceneCommands::CopyToBufferItemClick() {
    ScenePlayGroup& play = form_.scenePlay();
    const QString n = QString::number(form_.image().currentScene() + 1);
    play.SpeedButtonNewScenaPaste->setToolTip(QStringLiteral("Создать новую сцену после текущей и скопировать в нее сцену ") +
                                              n + QStringLiteral(" из буфера"));
    play.ButtonScenaPaste->setToolTip(QStringLiteral("Заменить текущую сцену Сценой ") + n + QStringLiteral(" из буфера"));
    if (refusedWhilePlaying()) return;
    form_.menu().NewPasteItem->setEnabled(true);
    form_.menu().PasteFromBufferItem->setEnabled(true);
    play.SpeedButtonNewScenaPaste->setEnabled(true);
    play.ButtonScenaPaste->setEnabled(true);
    core_.sceneBuffer() = orv::readScene(form_.image(), form_.image().currentScene());
    form_.OutStatus(QStringLiteral(" Записать в буфер "));
    form_.ReturnPageControlAll();
}

void SceneCommands::LoadFromPaste() {
    ToMemoryUndo();
    orv::writeScene(form_.image(), form_.image().currentScene(), core_.sceneBuffer());
}

void SceneCommands::PasteFromBufferItemClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    LoadFromPaste();
    form_.ReturnPageControlAll();
}

// The second snapshot inside LoadFromPaste makes an undo return to the state
// after the insertion, with the inserted copy still there.
void SceneCommands::SpeedButtonNewScenaPasteClick() {
    if (refusedWhilePlaying()) return;
    ToMemoryUndo();
    orv::InsertNewScena(form_.image());
    LoadFromPaste();
    form_.ReturnPageControlAll();
}

void SceneCommands::refuse(const QString& text) { form_.dialogs().error(&form_, text); }

void SceneCommands::ButtonLevelBlocCopyClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    if (l - f + t > 256) return refuse(TooManyChannels);
    orv::blockCopy(form_.image(), form_.image().currentScene(), f, l, t);
}

void SceneCommands::SpeedButtonLevelJobScensClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    if (l - f + t >= 256) return refuse(TooManyChannels);
    for (int s = 0; s < 256; ++s) orv::blockCopy(form_.image(), static_cast<std::uint8_t>(s), f, l, t);
}

void SceneCommands::SpeedButtonScenAllCopyClick(const Range& r) {
    ToMemoryUndo();
    const int f = r.first->value(), l = r.last->value(), t = r.target->value();
    if (l - f + t > 256) return refuse(TooManyChannels);
    for (int s = 0; s < 256; ++s) orv::blockCopy(form_.image(), static_cast<std::uint8_t>(s), f, l, t);
}

void SceneCommands::ButtonScenaBlocCopyClick(const Range& channels, const Range& scenes) {
    ToMemoryUndo();
    const int f = channels.first->value(), l = channels.last->value(), t = channels.target->value();
    const int b = scenes.first->value(), e = scenes.last->value(), u = scenes.target->value();
    if (l + t > 256) return refuse(TooManyChannels);
    if (e + u > 256) return refuse(TooManyScenes);
    for (int k = b; k <= e; ++k) orv::blockCopy(form_.image(), static_cast<std::uint8_t>((k + u) % 256), f, l, t);
}
