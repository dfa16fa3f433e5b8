// The 3D stage window "3D wiever": always on top, black, square. It draws
// the rig with OpenGL when the output fed new data (33 ms timer); where no
// OpenGL can be had it says so in words and the console runs on unaffected.
#pragma once

#include <QOpenGLWidget>
#include <QWidget>

#include "view3d/StageFeed.h"
#include "view3d/StageRenderer.h"

class QLabel;
class QTimer;

class StageView : public QOpenGLWidget {
    Q_OBJECT
public:
    StageView(const orv::FixtureTable& table, QWidget* parent = nullptr);
    ~StageView() override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    const orv::FixtureTable& table_;
    orv::StageRenderer renderer_;
};

class Tform3Dorva : public QWidget {
    Q_OBJECT
public:
    Tform3Dorva(const orv::FixtureTable& table, orv::StageFeed& feed, QWidget* parent = nullptr);

    // Whether this display gives an OpenGL context the view can draw with.
    static bool openGLAvailable();

    // Made at the window's first showing: OpenGL (and the drivers it loads,
    // some 50 MB of them) is not touched before the operator asks for 3D.
    StageView* view() const { return view_; }
    QLabel* noOpenGL() const { return noOpenGL_; }
    QTimer* Timer3D = nullptr;
    int renders() const { return renders_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const orv::FixtureTable& table_;
    orv::StageFeed& feed_;
    StageView* view_ = nullptr;
    QLabel* noOpenGL_ = nullptr;
    int renders_ = 0;
};
