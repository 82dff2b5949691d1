// The asynchronous hover read-back: empty until a read has completed, then
// answers from a read one or more frames old, with the depth block and the
// camera of that read; a new rectangle size starts empty again.
#include "tests/scene/GlTestContext.h"
#include "tests/scene/SceneDrawFixtures.h"

#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

namespace {

class Hover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        auto* system = new AxisNodeMesh("system", nullptr);
        system->active = 1;
        square = flatSquare(0, 0, 0.5f, 0);
        system->add(square);
        scene.layers["Coordinate"] = {system};
    }

    // One frame's hover pick.
    std::vector<Mesh*> frame(int x, int y, int w, int h)
    {
        std::vector<Mesh*> found = scene.pickRectMesh(&gl.camera, x, y, w, h, false, true, &record);
        gl.gl->glFinish();
        return found;
    }

    // Frames until a read completes (bounded); the number of frames taken.
    int framesUntilValid(int x, int y, int w, int h, std::vector<Mesh*>& found)
    {
        for (int n = 1; n <= 20; ++n) {
            found = frame(x, y, w, h);
            if (record.valid)
                return n;
        }
        return -1;
    }

    GlTestContext gl;
    Scene scene;
    Mesh* square = nullptr;
    HoverPickReadback record;
};

} // namespace

TEST_F(Hover, AnswersLagAtLeastOneFrame)
{
    std::vector<Mesh*> found = frame(29, 29, 6, 6);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(record.valid);
    EXPECT_FALSE(record.fresh);

    ASSERT_GT(framesUntilValid(29, 29, 6, 6, found), 0);
    EXPECT_TRUE(record.fresh);
    EXPECT_EQ(found, std::vector<Mesh*>{square});
    EXPECT_EQ(record.x, 32);
    EXPECT_EQ(record.y, 32);
    EXPECT_EQ(record.view, gl.camera.viewMatrix());
    EXPECT_LT(record.depth[4], 1.0f) << "the square's depth, not the far plane";

    // A still cursor keeps answering; `fresh` only when a newer read landed.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(frame(29, 29, 6, 6), std::vector<Mesh*>{square});
        EXPECT_TRUE(record.valid);
    }
}

TEST_F(Hover, DepthBlockStaysInsideTheView)
{
    struct Case
    {
        int x, y, w, h;
        int cx, cy;
    };
    const int S = GlTestContext::kSize;
    for (const Case& c : {Case{0, 0, 1, 1, 1, 1}, Case{10, 10, 6, 6, 13, 13},
                          Case{S - 1, S - 1, 1, 1, S - 2, S - 2}}) {
        Scene local;
        HoverPickReadback r;
        bool valid = false;
        for (int n = 0; n < 20 && !valid; ++n) {
            local.pickRectMesh(&gl.camera, c.x, c.y, c.w, c.h, false, true, &r);
            gl.gl->glFinish();
            valid = r.valid;
        }
        ASSERT_TRUE(valid);
        EXPECT_EQ(r.x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(r.y, c.cy) << c.x << "," << c.y;
    }
}

TEST_F(Hover, NewRectangleSizeStartsEmpty)
{
    std::vector<Mesh*> found;
    ASSERT_GT(framesUntilValid(29, 29, 6, 6, found), 0);
    found = frame(29, 29, 4, 4);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(record.valid);
    ASSERT_GT(framesUntilValid(29, 29, 4, 4, found), 0);
    EXPECT_EQ(found, std::vector<Mesh*>{square});
}
