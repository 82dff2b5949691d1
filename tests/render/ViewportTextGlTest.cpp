// Viewport text drawn in a real context: descenders below the baseline, the
// queued 3D labels where the camera projects their anchors, and no GL state
// touched without a font.
#include "tests/scene/GlTestContext.h"

#include "render/core/FontUtil.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/vec4.hpp>

#include <algorithm>

namespace {

class ViewportTextGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        gl.gl->glDisable(GL_DEPTH_TEST);
    }

    // Lit pixels (red above half) in [x0, x1) x [y0, y1), clipped to the
    // target.
    int lit(int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, GlTestContext::kSize); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, GlTestContext::kSize); ++x)
                count += gl.pixel(x, y)[0] > 128 ? 1 : 0;
        return count;
    }

    // The window pixel where a world point lands.
    glm::ivec2 project(const glm::vec3& p) const
    {
        const glm::vec4 clip =
            gl.camera.projectionMatrix() * gl.camera.viewMatrix() * glm::vec4(p, 1.0f);
        return glm::ivec2((glm::vec2(clip) / clip.w + 1.0f) * 0.5f *
                          static_cast<float>(GlTestContext::kSize));
    }

    GlTestContext gl;
};

} // namespace

TEST_F(ViewportTextGl, DescendersReachBelowTheBaseline)
{
    FontUtil font;
    ASSERT_TRUE(font.ready());
    font.setWindowSize(GlTestContext::kSize, GlTestContext::kSize);
    const FontUtil::Character g = font.character('g');
    const int below = static_cast<int>((g.size.y - g.bearing.y) * 0.5f);
    ASSERT_GT(below, 2);
    font.drawText("g", 10.0f, 30.0f, 0.5f, {1.0f, 1.0f, 1.0f});
    EXPECT_GT(lit(0, 30 - below, 64, 30), 0) << "the tail of the g";
    EXPECT_EQ(lit(0, 0, 64, 30 - below - 1), 0);
    gl.clear();
    font.drawText("X", 10.0f, 30.0f, 0.5f, {1.0f, 1.0f, 1.0f});
    EXPECT_GT(lit(0, 30, 64, 64), 0);
    EXPECT_EQ(lit(0, 0, 64, 29), 0) << "X stands on the baseline";
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewportTextGl, QueuedLabelsAreDrawnWhereTheCameraProjectsTheirAnchors)
{
    FontUtil font;
    ASSERT_TRUE(font.ready());
    // Small labels: 0.2 x 0.05 world units per glyph pixel.
    FontUtil::Text3D starts;
    starts.anchor = {0.3f, 0.3f, 0.0f};
    starts.text = "X1";
    starts.horizontalAlign = 2;
    starts.verticalAlign = 2;
    starts.right = {0.05f, 0.0f, 0.0f};
    starts.up = {0.0f, 0.05f, 0.0f};
    FontUtil::Text3D ends = starts;
    ends.anchor = {-0.3f, -0.3f, 0.0f};
    ends.text = "Y1";
    ends.horizontalAlign = 0;
    ends.verticalAlign = 0;
    font.texts3D = {starts, ends};
    font.drawAllText3D(&gl.camera);

    // "X1" starts at its anchor and stands on it: up and right of it only.
    const glm::ivec2 a = project(starts.anchor);
    EXPECT_GT(lit(a.x, a.y, a.x + 16, a.y + 16), 0);
    EXPECT_EQ(lit(a.x - 16, a.y - 16, a.x - 1, a.y + 16), 0);
    EXPECT_EQ(lit(a.x - 16, a.y - 16, a.x + 16, a.y - 1), 0);
    // "Y1" ends at its anchor with its top there: down and left of it only.
    const glm::ivec2 b = project(ends.anchor);
    EXPECT_GT(lit(b.x - 16, b.y - 16, b.x, b.y), 0);
    EXPECT_EQ(lit(b.x + 1, b.y - 16, b.x + 16, b.y + 16), 0);
    EXPECT_EQ(lit(b.x - 16, b.y + 1, b.x + 16, b.y + 16), 0);
    EXPECT_EQ(font.texts3D.size(), 2u) << "drawing leaves the queue";
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewportTextGl, WithoutAFontDrawingChangesNoState)
{
    FontUtil font("/nonexistent/brenwick/font.ttf");
    auto* f = gl.gl;
    GLuint vao = 0;
    f->glGenVertexArrays(1, &vao);
    f->glBindVertexArray(vao);
    f->glDisable(GL_BLEND);
    f->glActiveTexture(GL_TEXTURE1);
    font.texts3D = {FontUtil::Text3D{}};
    font.texts3D[0].text = "X";
    font.drawText("X", 10.0f, 10.0f, 1.0f, {1.0f, 1.0f, 1.0f});
    font.drawText3d(&gl.camera, "X", glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, {1, 1, 1});
    font.drawAllText3D(&gl.camera);
    GLint bound = 0, active = 0, program = -1;
    f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    f->glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(bound, static_cast<GLint>(vao));
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(f->glIsEnabled(GL_BLEND));
    EXPECT_EQ(lit(0, 0, 64, 64), 0);
    EXPECT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    f->glBindVertexArray(0);
    f->glDeleteVertexArrays(1, &vao);
}
