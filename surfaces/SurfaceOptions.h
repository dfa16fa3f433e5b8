// The pattern every surface's group on "Опции" follows: the group takes the
// surface's title; its switch and port come first when it has them, bound
// to the surface; its own rows follow; its state is the last row; and all
// of it follows the surface's changes. A surface's group adds its own
// widgets between the constructor and finish().
#pragma once

#include <QGroupBox>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class Surface;

class SurfaceOptions : public QGroupBox {
    Q_OBJECT
protected:
    struct Names {
        const char* group;               // the group's objectName
        const char* state;               // the state label's
        const char* switchBox = nullptr;  // the switch's and the port's, when the surface has them
        const char* port = nullptr;
        QString switchText = {};
        QString switchHint = {};
        QString portHint = {};
    };
    SurfaceOptions(Surface& surface, const Names& names, QWidget* parent);

    QGridLayout* grid() const { return grid_; }
    // The state under the surface's rows; the first look at the surface.
    void finish(bool wrapState = true);
    // The surface's own widgets follow it here (after the state is set).
    virtual void followMore() {}

    QCheckBox* switchBox_ = nullptr;
    QSpinBox* portBox_ = nullptr;
    QLabel* state_ = nullptr;

private:
    void follow();
    Surface& surface_;
    QGridLayout* grid_ = nullptr;
};
