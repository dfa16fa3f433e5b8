// Draws the stage with OpenGL and GLU in immediate mode: light 0, the grey
// box open toward the viewer, and each placed fixture's base, beam cone and
// body. Needs a current OpenGL (compatibility) context for every call.
#pragma once

#include "view3d/FixtureTable.h"

struct GLUquadric;

namespace orv {

class StageRenderer {
public:
    StageRenderer() = default;
    ~StageRenderer();
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    void initialize();  // context set-up
    void resize(int width, int height);
    void render(const FixtureTable& table);
    void release();  // deletes the quadrics (the context still current)

private:
    void drawStage();
    void drawFixture(const FixtureTable& table, std::size_t fixture);

    GLUquadric* bodies_ = nullptr;
    GLUquadric* beams_ = nullptr;
};

}  // namespace orv
