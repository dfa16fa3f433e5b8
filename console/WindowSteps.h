// What the show's reset and the picture editor ask of the main window,
// done on its panels: the window makes this once its panels stand.
//
// Thread: the window's.
#pragma once

#include <QString>
#include <functional>

#include "effects/PictureEditorHost.h"
#include "show/ShowReset.h"

class Dialogs;
class FaderPage;
class QTabWidget;
class QWidget;
class SceneCommands;
class ScenePlayGroup;
class ShowFiles;
namespace orv {
struct Console;
struct GraphZoom;
}  // namespace orv

class WindowSteps final : public orv::ShowResetHooks, public PictureEditorHost {
public:
    struct Parts {
        orv::Console& console;
        FaderPage& faders;
        ScenePlayGroup& play;
        SceneCommands& scenes;
        ShowFiles& files;
        Dialogs& dialogs;
        orv::GraphZoom& graphZoom;
        QTabWidget& inputPages;
        QTabWidget& channelPages;
        std::function<void()> refresh;                 // every display follows the show image
        std::function<void(const QString&)> caption;   // the window's title after its prefix
        std::function<QWidget*()> pictureEditor;       // the editor's window, which asks the questions
    };
    explicit WindowSteps(Parts parts) : p_(std::move(parts)) {}

    // The show reset's steps outside the image.
    void clearSceneBuffer() override;
    void clearOutputFrame() override;
    void forgetUndoAndFileName() override;
    void showUntitledCaption() override;
    void resetPagesAndSelection() override;
    void stopPlaying() override;
    void applyTempo() override;
    void resetGraphZoom() override;
    // The picture editor's borrowing of the main window.
    void stopShowForPictures() override { stopPlaying(); }
    void selectionToRow() override;
    void selectionFromRow() override;
    void setPlayButtonVisible(bool visible) override;
    void setCrossfadeOff() override;
    void refreshPages() override { p_.refresh(); }
    void refreshFaders() override;
    void storeUndoImage() override;
    void restoreUndoImage() override;
    bool confirmPictures(const std::string& question) override;

private:
    Parts p_;
};
