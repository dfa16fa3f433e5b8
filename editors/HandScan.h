// The hand-scan window "Ручное управление лучем сканера ": the mouse on a
// 256 × 256 field steers every selected scanner pair; with "Приоритет"
// ticked, and only while this window is active, the output carries it even
// while the show plays.
#pragma once

#include <QWidget>
#include <functional>

#include "output/OutputWriter.h"
#include "editors/HandScanCore.h"
#include "output/OutputControls.h"

class QCheckBox;
class QGroupBox;
class QLabel;

class HandScanField : public QWidget {
    Q_OBJECT
public:
    explicit HandScanField(QWidget* parent = nullptr);

signals:
    void pressed(QPoint at);
    void moved(QPoint at);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class THandScanForm : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> selectionFromRow;  // the main window's selection boxes
        std::function<void()> refreshPages;      // the main window's page refresh
    };
    THandScanForm(orv::ShowImage& image, orv::OutputControls& controls, Hooks hooks, QWidget* parent = nullptr);

    QGroupBox* GroupBoxXY = nullptr;
    HandScanField* ShapeXY = nullptr;
    QLabel* ShapeCentr = nullptr;
    QCheckBox* CheckBoxX = nullptr;
    QCheckBox* CheckBoxY = nullptr;
    QCheckBox* CheckBoxX_Y = nullptr;
    QCheckBox* CheckBoxManualArea = nullptr;

    // Menu item, Ctrl+A and the tool button.
    void AreaItemClick();
    void calcMouse();
    void fieldPressed(QPoint at);
    void fieldMoved(QPoint at);
    void fieldReleased() { held_ = false; }
    bool mouseHeld() const { return held_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void priorityOff();

    orv::ShowImage& image_;
    orv::OutputControls& controls_;
    orv::OutputWriter out_{controls_};  // the stores into them
    Hooks hooks_;
    int mx_ = 0, my_ = 0;
    bool held_ = false;
};
