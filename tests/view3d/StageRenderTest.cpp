// The stage drawn by a real OpenGL context (Mesa under Xvfb) into an
// offscreen framebuffer, read back pixel by pixel. Skipped, and said so,
// where no OpenGL context can be had.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <memory>

#include "view3d/StageFeed.h"
#include "view3d/StageRenderer.h"
#include "view3d/f3Dorva.h"

namespace {

constexpr int Size = 200;

struct Counts {
    int red = 0, grey = 0, lit = 0;
    double redX = 0;  // mean column of the red pixels
};

// Sorts pixels with wide margins. Red must lead both other channels by more than 60: (200, 100,
// 100) counts, (150, 100, 100) does not. Grey needs red and green, and green and blue, less than
// 12 apart, and red above 20, so black is neither.
Counts count(const QImage& image) {
    Counts c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.red() + p.green() + p.blue() > 30) ++c.lit;
            if (p.red() > p.green() + 60 && p.red() > p.blue() + 60) {
                ++c.red;
                c.redX += x;
            } else if (std::abs(p.red() - p.green()) < 12 && std::abs(p.green() - p.blue()) < 12 && p.red() > 20) {
                ++c.grey;
            }
        }
    // redX is a sum up to here. With no red pixel it stays 0, which callers must not take for a
    // position.
    if (c.red) c.redX /= c.red;
    return c;
}

}  // namespace

// Draws fixture tables offscreen and judges them by their pixels. initTestCase() builds the OpenGL
// objects once, and each test passes its own table to draw(). The context and surface are declared
// before the framebuffer and renderer and so outlive them, as OpenGL objects need their context
// when they are freed.
class StageRenderTest : public QObject {
    Q_OBJECT

private:
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    orv::StageRenderer renderer_;
    // Set as the last step of initTestCase(), so an early return there leaves it false and init()
    // skips each test.
    bool ready_ = false;

    QImage draw(const orv::FixtureTable& table) {
        // OpenGL draws into the framebuffer that is bound, so this comes before render().
        fbo_->bind();
        renderer_.resize(Size, Size);
        renderer_.render(table);
        glFinish();
        return fbo_->toImage();
    }
    // Values must lie in 0..255: the casts keep the low eight bits, so 256 would become 0.
    static void place(orv::FixtureTable& t, std::size_t d, orv::DevType type, int x, int y, int z) {
        t.set(d, orv::Dev::Type, static_cast<std::uint8_t>(type));
        t.set(d, orv::Dev::X, static_cast<std::uint8_t>(x));
        t.set(d, orv::Dev::Y, static_cast<std::uint8_t>(y));
        t.set(d, orv::Dev::Z, static_cast<std::uint8_t>(z));
    }

private slots:
    void initTestCase() {
        QSurfaceFormat f;
        f.setProfile(QSurfaceFormat::CompatibilityProfile);
        f.setVersion(2, 1);
        f.setDepthBufferSize(24);
        context_.setFormat(f);
        surface_.setFormat(f);
        surface_.create();
        if (!context_.create() || !surface_.isValid() || !context_.makeCurrent(&surface_)) return;
        // Needs the context made current above. It also needs a depth attachment of its own, as
        // the 24 bits requested earlier belong to the surface.
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(Size, Size, QOpenGLFramebufferObject::Depth);
        if (!fbo_->isValid()) return;
        renderer_.initialize();
        ready_ = true;
        qInfo("OpenGL: %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    void init() {
        if (!ready_) QSKIP("no OpenGL context can be created on this display: render tests skipped");
    }
    void cleanupTestCase() {
        // Runs while the context still exists, before the members are destroyed.
        if (ready_) renderer_.release();
    }

    void withNoFixtureOnlyTheGreyBoxShows() {
        orv::FixtureTable table;
        const Counts c = count(draw(table));
        // A quarter of the 200 x 200 image is 10,000 pixels.
        QVERIFY2(c.grey > Size * Size / 4, qPrintable(QString::number(c.grey)));
        QCOMPARE(c.red, 0);
    }

    void aLitParShowsARedConeAndADarkOneOnlyItsBody() {
        orv::FixtureTable table;
        orv::StageFeed feed(table);
        place(table, 19, orv::DevType::Par, 127, 200, 127);
        table.set(19, orv::Dev::RotX, 127);
        table.set(19, orv::Dev::RotY, 147 + 90);  // straight down
        table.set(19, orv::Dev::Wide, 40);
        orv::Frame frame{};
        frame[1] = 255;
        feed.frameReady(frame);
        const Counts lit = count(draw(table));
        QVERIFY2(lit.red > 200, qPrintable(QString::number(lit.red)));
        // The table keeps the placement; only the level on channel 1 changes, which takes the
        // brightness from 255 to 0.
        frame[1] = 0;
        feed.frameReady(frame);
        const QImage darkImage = draw(table);
        const Counts dark = count(darkImage);
        QCOMPARE(dark.red, 0);
        // A new table has no fixture to draw, so a difference between the pictures comes from the
        // dark PAR.
        orv::FixtureTable empty;
        const QImage boxOnly = draw(empty);
        QVERIFY2(darkImage != boxOnly, "the PAR's body is drawn");
    }

    void aHeadPannedByTheFeedMovesItsCone() {
        orv::FixtureTable table;
        orv::StageFeed feed(table);
        place(table, 1, orv::DevType::Head, 127, 200, 60);
        orv::Frame frame{};
        frame[18] = 0;    // bright (inverted)
        frame[23] = 0;    // red full (inverted)
        frame[24] = 255;  // no blue
        frame[25] = 255;  // no green
        frame[22] = 255;  // tilted down towards the viewer
        frame[21] = 100;
        feed.frameReady(frame);
        const Counts left = count(draw(table));
        // Only the pan channel differs between the two pictures; the rest of the frame is reused.
        frame[21] = 160;
        feed.frameReady(frame);
        const Counts right = count(draw(table));
        // Comes before the centres are compared: a picture without red has redX 0 and could pass
        // for a cone that moved.
        QVERIFY2(left.red > 100 && right.red > 100, qPrintable(QStringLiteral("%1 %2").arg(left.red).arg(right.red)));
        QVERIFY2(std::abs(left.redX - right.redX) > 15,
                 qPrintable(QStringLiteral("cone centres %1 and %2").arg(left.redX).arg(right.redX)));
    }
};

QTEST_MAIN(StageRenderTest)
#include "StageRenderTest.moc"
