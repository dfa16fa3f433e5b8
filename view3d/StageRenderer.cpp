/*
 * Draws one picture of the rig from the fixture table: the opaque box first, then every fixture
 * that is not Off, with blending on for the beams. The quadrics are made in initialize and the
 * camera is set in resize, so both must precede render. Fixtures push and pop the modelview
 * matrix, which therefore stays at identity between them.
 */
#include "view3d/StageRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace orv {

namespace {

// Maps a placement byte to box coordinates: 0 gives -1, 127 the centre, 255 about 1.008.
float position(std::uint8_t v) { return (static_cast<float>(v) - 127.0f) / 127.0f; }

void material(float r, float g, float b, float a) {
    const GLfloat colour[] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

void grey() { material(0.5f, 0.5f, 0.5f, 1.0f); }

}  // namespace

StageRenderer::~StageRenderer() { release(); }

void StageRenderer::initialize() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat light[] = {0.5f, 0.75f, 1.5f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    if (!bodies_) bodies_ = gluNewQuadric();
    if (!beams_) beams_ = gluNewQuadric();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void StageRenderer::release() {
    if (bodies_) gluDeleteQuadric(bodies_);
    if (beams_) gluDeleteQuadric(beams_);
    // Cleared so that a second call, such as the destructor's, deletes nothing.
    bodies_ = beams_ = nullptr;
}

void StageRenderer::resize(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 1.0, 0.01, 10);
    // The camera goes into the projection matrix, leaving the modelview in stage coordinates. At
    // the open front, z = 1, the visible half-height is 1.577 · tan 30°, about 0.91, so the box
    // edges fall just outside the picture.
    gluLookAt(0, 0, 2.577, 0, 0, -5, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Floor, ceiling, the two side walls and the back wall of the cube −1..1.
void StageRenderer::drawStage() {
    material(0.3f, 0.3f, 0.3f, 0.9f);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-1, -1, -1), glVertex3f(1, -1, -1), glVertex3f(1, -1, 1), glVertex3f(-1, -1, 1);
    glNormal3f(0, -1, 0);
    glVertex3f(-1, 1, -1), glVertex3f(-1, 1, 1), glVertex3f(1, 1, 1), glVertex3f(1, 1, -1);
    glNormal3f(1, 0, 0);
    glVertex3f(-1, -1, -1), glVertex3f(-1, -1, 1), glVertex3f(-1, 1, 1), glVertex3f(-1, 1, -1);
    glNormal3f(-1, 0, 0);
    glVertex3f(1, -1, -1), glVertex3f(1, 1, -1), glVertex3f(1, 1, 1), glVertex3f(1, -1, 1);
    glNormal3f(0, 0, 1);
    glVertex3f(-1, -1, -1), glVertex3f(-1, 1, -1), glVertex3f(1, 1, -1), glVertex3f(1, -1, -1);
    glEnd();
}

void StageRenderer::drawFixture(const FixtureTable& t, std::size_t d) {
    const DevType type = t.type(d);
    const float px = position(t.get(d, Dev::X)), py = position(t.get(d, Dev::Y)), pz = position(t.get(d, Dev::Z));
    const bool moving = type == DevType::Head || type == DevType::Scan;
    if (moving) {  // the base
        glPushMatrix();
        glTranslatef(px, py - 0.05f, pz);
        glRotatef(90, 0, 1, 0);
        glRotatef(45, 0, 0, 1);
        grey();
        const double r = type == DevType::Head ? 0.04 : 0.05;
        // Four slices make a square prism; the 45° turn sets its sides level.
        gluCylinder(bodies_, r, r, 0.05, 4, 1);
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(px, py, pz);
    glRotatef((t.get(d, Dev::RotX) - 127) * 2.0f, 0, 1, 0);
    // Tilt acts before pan, as the later call applies first. The beam runs along +z, toward the
    // viewer, at tilt 217 for heads and scanners or 147 for others; 90 steps lower it points
    // straight up.
    glRotatef(static_cast<float>(t.get(d, Dev::RotY) - (moving ? 217 : 147)), 1, 0, 0);

    const int r = t.get(d, Dev::Red), g = t.get(d, Dev::Green), b = t.get(d, Dev::Blue);
    // Black or fully dimmed fixtures give exactly 0.01 and draw no beam. Full colour at full
    // brightness gives about 0.51, so even the strongest beam stays translucent.
    const double alpha = std::max({r, g, b}) * t.get(d, Dev::Bright) / 131072.0 + 0.01;
    if (alpha > 0.01) {
        material(r / 48.0f, g / 48.0f, b / 48.0f, static_cast<float>(alpha));
        const int wide = t.get(d, Dev::Wide);
        gluCylinder(beams_, 0, wide / 50.0 + 0.2, wide / 100.0 + 5, 21, 1);
    }
    grey();
    if (type == DevType::Head) gluCylinder(bodies_, 0.03, 0.03, 0.1, 21, 1);
    else if (type == DevType::Scan) gluDisk(bodies_, 0, 0.03, 4, 1);
    else gluCylinder(bodies_, 0.03, 0.04, 0.1, 21, 1);
    glPopMatrix();
}

void StageRenderer::render(const FixtureTable& table) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawStage();
    // The walls are already in the depth buffer, so beams, longer than the box, are cut off where
    // they meet them.
    glEnable(GL_BLEND);
    for (std::size_t d = 0; d < FixtureCount; ++d)
        if (table.type(d) != DevType::Off) drawFixture(table, d);
    glDisable(GL_BLEND);
}

}  // namespace orv
