/*
 * Shows the stage in a square window and repaints it when the output has news. The first showing
 * probes OpenGL and makes either the view or a label in its place. The timer then polls the feed's
 * refresh flag and requests updates, and the paint reads the fixture table. Table and feed are
 * held by reference and must outlive the window.
 */
#include "view3d/f3Dorva.h"

#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int RenderMs = 33;

// Immediate mode and GLU need a compatibility context.
QSurfaceFormat stageFormat() {
    // Shared by the probe and the view, so a successful probe speaks for the format the view will
    // request.
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return f;
}

}  // namespace

StageView::StageView(const orv::FixtureTable& table, QWidget* parent) : QOpenGLWidget(parent), table_(table) {
    setObjectName(QStringLiteral("StageView"));
    // Must be set before the widget is first shown, as QOpenGLWidget makes its context from this
    // format.
    setFormat(stageFormat());
}

StageView::~StageView() {
    // The quadrics are freed with the context current, before the base class destroys it.
    makeCurrent();
    renderer_.release();
    doneCurrent();
}

void StageView::initializeGL() { renderer_.initialize(); }
void StageView::resizeGL(int width, int height) { renderer_.resize(width, height); }
void StageView::paintGL() { renderer_.render(table_); }

bool Tform3Dorva::openGLAvailable() {
    QOpenGLContext context;
    context.setFormat(stageFormat());
    if (!context.create()) return false;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, which may differ from the one
    // requested.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

Tform3Dorva::Tform3Dorva(const orv::FixtureTable& table, orv::StageFeed& feed, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      table_(table),
      feed_(feed) {
    setObjectName(QStringLiteral("form3Dorva"));
    setWindowTitle(QStringLiteral("3D wiever"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // Square from the start, as the resize rule below keeps it: a first
    // showing at 325 × 306 left the view short of the window.
    resize(325, 325);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Timer3D = new QTimer(this);
    Timer3D->setObjectName(QStringLiteral("Timer3D"));
    Timer3D->setInterval(RenderMs);
    connect(Timer3D, &QTimer::timeout, this, [this] {
        // takeRefresh() comes first and clears the flag even without a view. renders_ counts
        // update requests; Qt may merge several into one paint.
        if (!feed_.takeRefresh() || !view_) return;
        ++renders_;
        view_->update();
    });
    Timer3D->start();
}

void Tform3Dorva::showEvent(QShowEvent* event) {
    // Later showings keep the first result, view or label, and do not probe again.
    if (!view_ && !noOpenGL_) {
        if (openGLAvailable()) {
            view_ = new StageView(table_, this);
            layout()->addWidget(view_);
        } else {
            noOpenGL_ = new QLabel(QStringLiteral("OpenGL недоступен на этом дисплее: трёхмерный вид не может быть показан. "
                                                  "Пульт работает как обычно."),
                                   this);
            noOpenGL_->setObjectName(QStringLiteral("LabelNoOpenGL"));
            noOpenGL_->setWordWrap(true);
            noOpenGL_->setAlignment(Qt::AlignCenter);
            layout()->addWidget(noOpenGL_);
        }
    }
    QWidget::showEvent(event);
}

// The window stays square: its height follows its width.
void Tform3Dorva::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 400 × 300 becomes 400 × 400; the resize event this causes is already square, which ends the
    // recursion.
    if (event->size().height() != event->size().width()) resize(event->size().width(), event->size().width());
}
