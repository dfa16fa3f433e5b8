// The main window's companions, made and closed in their order: the picture
// editor and hand-scan windows on the console's parts, and the close order
// with the 3D window second.
#include "console/Base.h"
#include "editors/HandScan.h"
#include "effects/Static.h"

void makeHelperWindows(TBaseForm& window, ConsoleParts& parts) {
    window.attachPictureEditor(new TStaticForm(parts.core.image(), parts.core.pictureSession(), window.pictureEditorHost(), &window));
    window.attachHandScan(new THandScanForm(parts.core.image(), parts.engine.controls(), window.handScanHooks(), &window));
}

void closeInOrder(TBaseForm& window, QWidget* view3d) {
    window.saveColourEdit();
    if (view3d) view3d->close();
    window.releaseOutput();
    window.offerSaveOnClose();
    window.writeSettingsOnClose();
}
