/*
 * Carries out what the show reset and the picture editor ask for by forwarding each step to the
 * panels, the console or the callbacks in p_. Apart from those references and callbacks it keeps
 * no state, so the objects behind them must outlive it.
 */
#include "console/WindowSteps.h"

#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include "console/FaderPage.h"
#include "console/SceneCommands.h"
#include "console/ScenePlayGroup.h"
#include "console/ShowFiles.h"
#include "controls/Dialogs.h"
#include "core/Console.h"
#include "editors/GraphZoom.h"

void WindowSteps::clearSceneBuffer() { p_.console.core.sceneBuffer().fill(0); }
void WindowSteps::clearOutputFrame() { p_.console.engine.clearFrame(); }

void WindowSteps::forgetUndoAndFileName() {
    p_.scenes.disableUndo();
    p_.files.forgetFileName();
}

void WindowSteps::showUntitledCaption() { p_.caption(QStringLiteral(" Нет имени файла ")); }

// The channel pages return to their third tab (index 2), the other tab controls to their first.
// PageControl is set through the console's controls, not on a widget.
void WindowSteps::resetPagesAndSelection() {
    p_.faders.CheckBoxFromMemory();
    p_.console.controls.set(orv::PageControl, 0);
    p_.inputPages.setCurrentIndex(0);
    p_.channelPages.setCurrentIndex(2);
    p_.play.PageControlTemp->setCurrentIndex(0);
}

void WindowSteps::stopPlaying() { p_.console.state.playing.set(false); }
void WindowSteps::applyTempo() { p_.play.TempStatus(); }
// graphZoom is a reference in Parts, so this assignment changes the owner's zoom itself.
void WindowSteps::resetGraphZoom() { p_.graphZoom = orv::graphZoomAt(3); }
void WindowSteps::selectionToRow() { p_.faders.CheckBoxToMemory(); }
void WindowSteps::selectionFromRow() { p_.faders.CheckBoxFromMemory(); }
void WindowSteps::setPlayButtonVisible(bool visible) { p_.play.SpeedButtonPlay->setVisible(visible); }
void WindowSteps::setCrossfadeOff() { p_.console.state.crossfade.set(static_cast<int>(orv::CrossfadeMode::Off)); }
void WindowSteps::refreshFaders() { p_.faders.ReturnScrollBars(); }
void WindowSteps::storeUndoImage() { p_.console.core.storeUndo(); }
void WindowSteps::restoreUndoImage() { p_.console.core.restoreUndo(); }

// The parent window is fetched anew for each question, so nothing here holds a pointer to an
// editor window between calls.
bool WindowSteps::confirmPictures(const std::string& question) {
    return p_.dialogs.confirm(p_.pictureEditor(), QString::fromStdString(question));
}
