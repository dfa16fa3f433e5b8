// The main window's companions, made and closed in their order: the picture
// editor and hand-scan windows on the console's parts, the DMX monitor and
// the 3D window shown on demand, and the close order with the 3D window second.
#include <QAction>
#include <QToolButton>

#include "console/Base.h"
#include "console/ConsoleSettings.h"
#include "console/OperatorReports.h"
#include "controls/QtText.h"
#include "console/DmxMonitor.h"
#include "console/FaderPage.h"
#include "console/WindowSteps.h"
#include "editors/HandScan.h"
#include "effects/Static.h"

// pictureEditorHost() dereferences steps_, so the window's steps must exist before this runs.
void makeHelperWindows(TBaseForm& window, ConsoleParts& parts) {
    window.attachPictureEditor(new TStaticForm(parts.core.image(), parts.core.pictureSession(), window.pictureEditorHost(), &window));
    window.attachHandScan(new THandScanForm(parts.core.image(), parts.engine.controls(), window.handScanHooks(), &window));
}

// The close order's own steps.
void TBaseForm::saveColourEdit() {
    // A failed save is reported and nothing more: the close goes on to its next step.
    const orv::FileResult colours = core_.saveColorEdit();
    if (!colours.ok()) files_->reportFileError(toQString(colours.error));
}

void TBaseForm::offerSaveOnClose() {
    if (reports_->quiet()) files_->TimerAvtoSaveTimer();
    else files_->SaveFileAs();
}

void TBaseForm::writeSettingsOnClose() {
    if (settings_) settings_->save();
}

// No step's outcome is looked at, so none calls the close off. The output is released before the
// save, which may wait on the operator; view3d may be null.
void closeInOrder(TBaseForm& window, QWidget* view3d) {
    window.saveColourEdit();
    if (view3d) view3d->close();
    window.releaseOutput();
    window.offerSaveOnClose();
    window.writeSettingsOnClose();
}

// Call it once: a second editor would be connected beside the first, while staticForm_ keeps the
// last one alone.
void TBaseForm::attachPictureEditor(TStaticForm* editor) {
    staticForm_ = editor;
    connect(menu_.ChaserItem, &QAction::triggered, editor, &TStaticForm::ChaserItemClick);
    connect(tools_.SpeedButtonRECORD, &QToolButton::clicked, editor, &TStaticForm::ChaserItemClick);
}

void TBaseForm::attachHandScan(THandScanForm* window) {
    handScan_ = window;
    connect(menu_.AreaItem, &QAction::triggered, window, &THandScanForm::AreaItemClick);
    connect(tools_.SpeedButtonAREA, &QToolButton::clicked, window, &THandScanForm::AreaItemClick);
}

THandScanForm::Hooks TBaseForm::handScanHooks() {
    // The hooks capture the window and read faderPage_ when they run, not here; the page must be
    // there by the first call, and the window must outlive them.
    return {[this] { faderPage_->CheckBoxFromMemory(); }, [this] { ReturnPageControlAll(); }};
}

void TBaseForm::showDmxMonitor() {
    // Made on the first call and kept; later calls bring the same window to the front.
    if (!dmxMonitor_) dmxMonitor_ = new DmxMonitorForm(engine().outputFrame(), image(), &engine().input(), this);
    dmxMonitor_->show();
    dmxMonitor_->raise();
}

void TBaseForm::show3D() {
    if (!view3d_) return;
    view3d_->show();
    view3d_->raise();
}

PictureEditorHost& TBaseForm::pictureEditorHost() { return *steps_; }

void TBaseForm::closePictureEditor() {
    // Before attachPictureEditor there is no editor, and with no open session nothing is closed.
    if (staticForm_ && core_.pictureSession().isOpen()) staticForm_->close();
}
