// What the static-picture editor needs of the main window while it borrows
// scene 0 and the selection: nothing more than these few operations.
#pragma once

#include <string>

class PictureEditorHost {
public:
    virtual ~PictureEditorHost() = default;
    // Clears the playing state (the show stops; the counters run on).
    virtual void stopShowForPictures() = 0;
    // The fader page's selection check boxes into the selection row, and back.
    virtual void selectionToRow() = 0;
    virtual void selectionFromRow() = 0;
    virtual void setPlayButtonVisible(bool visible) = 0;
    virtual void setCrossfadeOff() = 0;
    virtual void refreshPages() = 0;
    virtual void refreshFaders() = 0;
    // The shared one-level undo image of the scene commands.
    virtual void storeUndoImage() = 0;
    virtual void restoreUndoImage() = 0;
    // A Yes/No question (UTF-8); true on Yes.
    virtual bool confirmPictures(const std::string& question) = 0;
};
