/*
 * Builds the rows shared by the surfaces' groups. The operator's edits go straight to the
 * surface's setters; after finish(), each changed() makes follow() copy the surface's values back
 * into the widgets.
 */
#include "surfaces/SurfaceOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "controls/QtText.h"
#include "surfaces/Surface.h"

SurfaceOptions::SurfaceOptions(Surface& surface, const Names& names, QWidget* parent)
    : QGroupBox(surface.title(), parent), surface_(surface), grid_(new QGridLayout(this)) {
    setObjectName(QString::fromLatin1(names.group));
    state_ = named(new QLabel(this), names.state);
    if (surface.switchable()) {
        switchBox_ = named(new QCheckBox(names.switchText, this), names.switchBox);
        switchBox_->setToolTip(names.switchHint);
        switchBox_->setFocusPolicy(Qt::TabFocus);
        portBox_ = named(new QSpinBox(this), names.port);
        portBox_->setRange(1024, 65535);
        // Typing 12345 sets the port once, at the end, not first to 1234.
        portBox_->setKeyboardTracking(false);
        portBox_->setToolTip(names.portHint);
        grid_->addWidget(switchBox_, 0, 0);
        grid_->addWidget(portBox_, 0, 1);
        connect(switchBox_, &QCheckBox::toggled, &surface_, &Surface::setEnabled);
        connect(portBox_, &QSpinBox::valueChanged, &surface_, &Surface::setPort);
    }
}

void SurfaceOptions::finish(bool wrapState) {
    state_->setWordWrap(wrapState);
    // An empty grid already reports one row, hence the test; with rows 0 and 1 filled, rowCount()
    // is 2 and the state goes to row 2.
    grid_->addWidget(state_, grid_->count() == 0 ? 0 : grid_->rowCount(), 0, 1, 2);  // under the rows above
    grid_->setColumnStretch(0, 1);
    connect(&surface_, &Surface::changed, this, &SurfaceOptions::follow);
    // Called here, not in the constructor, since followMore() reaches the derived group's widgets.
    follow();
}

void SurfaceOptions::follow() {
    if (switchBox_) {
        // Without the blockers, showing the surface's values would call its setters again.
        const QSignalBlocker a(switchBox_), b(portBox_);
        switchBox_->setChecked(surface_.enabled());
        portBox_->setValue(surface_.port());
    }
    state_->setText(surface_.stateText());
    followMore();
}
