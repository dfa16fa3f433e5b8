// One render of the 3D stage with 34 fixtures (18 moving, 16 PAR cans, all
// lit) into a 400 × 400 framebuffer, on whatever OpenGL the display gives
// (Mesa's software renderer under Xvfb): stage_render [renders=300]
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "view3d/StageFeed.h"
#include "view3d/StageRenderer.h"

// Times only the drawing: each pass changes one frame byte, hands the frame to the feed built on
// the fixture table, and starts the clock just before the renderer draws from that same table. The
// OpenGL context has to be current before the framebuffer and the renderer are set up, and it
// stays current until the renderer is released.
int main(int argc, char** argv) {
    const int renders = argc > 1 ? std::atoi(argv[1]) : 300;
    QGuiApplication app(argc, argv);
    QSurfaceFormat f;
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    QOpenGLContext context;
    context.setFormat(f);
    QOffscreenSurface surface;
    surface.setFormat(f);
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::printf("no OpenGL context\n");
        return 1;
    }
    QOpenGLFramebufferObject fbo(400, 400, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    orv::FixtureTable table;
    orv::StageFeed feed(table);
    for (std::size_t d = 1; d <= 34; ++d) {
        table.set(d, orv::Dev::Type, d <= 18 ? 1 : 3);
        // The multipliers scatter the fixtures while every result fits a byte: X stays within 20
        // to 234, so fixture 1 lands at 57 and fixture 6 at 20 + 222 % 215 = 27.
        table.set(d, orv::Dev::X, static_cast<std::uint8_t>(20 + (d * 37) % 215));
        table.set(d, orv::Dev::Y, static_cast<std::uint8_t>(d <= 18 ? 230 : 200));
        table.set(d, orv::Dev::Z, static_cast<std::uint8_t>(40 + (d * 13) % 150));
        table.set(d, orv::Dev::RotY, 220);
    }
    orv::Frame frame{};
    for (std::size_t i = 1; i < 256; ++i) frame[i] = static_cast<std::uint8_t>((i * 53) % 256);
    orv::StageRenderer renderer;
    renderer.initialize();
    renderer.resize(400, 400);
    std::vector<double> ms;
    for (int r = 0; r < renders; ++r) {
        frame[21] = static_cast<std::uint8_t>(r);
        feed.frameReady(frame);
        QElapsedTimer t;
        t.start();
        renderer.render(table);
        // OpenGL may queue commands and return early; glFinish waits until they are done, so the
        // sample covers the drawing and not just its submission.
        glFinish();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    renderer.release();
    std::sort(ms.begin(), ms.end());
    // Takes the sample at rank p of the sorted times: with 300 renders, p50 is index 150.
    const auto pct = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))]; };
    std::printf("stage_render fixtures=34 renderer=%s ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), pct(0.5), pct(0.9), pct(0.99), ms.back());
    return 0;
}
