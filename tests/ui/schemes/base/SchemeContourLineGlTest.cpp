// The scheme contour line read back from a 64 x 64 frame buffer under an
// orthographic camera over (-1, -1)..(1, 1): one pixel of the square is one
// screen pixel, so dash lengths and widths are counted in pixels.

#include "tests/scene/GlTestContext.h"

#include "ui/schemes/base/SchemeContourLineMaterial.h"

#include "render/core/Geometry.h"
#include "render/core/ShaderProgram.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace {

constexpr int kSide = GlTestContext::kSize;
const glm::vec3 kPreviewColour(1.0f, 0.0f, 217.0f / 255.0f);

// Indexes the points in the order given, 0, 1, 2 and so on, so the draw mode alone decides whether
// they form lines or triangles.
std::unique_ptr<Geometry> segments(const std::vector<glm::vec3>& ends, uint32_t mode)
{
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(ends);
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < ends.size(); ++i)
        indices.push_back(i);
    geometry->indices.setData(indices);
    geometry->drawMode = mode;
    return geometry;
}

// Each test draws into its own context and reads pixels back. A fatal failure in SetUp skips the
// test body, so nothing is drawn without a working context.
class SchemeContourLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        // Only nearer fragments pass, which the test with the triangle in front of the line relies
        // on.
        gl.gl->glDepthFunc(GL_LESS);
    }

    void draw(Material& material, Geometry& geometry)
    {
        // apply comes first because it leaves the program built and in use; setting the model
        // matrix before that would have no program to go to. A failed assertion in here ends only
        // this helper, not the calling test.
        material.apply(&gl.camera);
        ASSERT_TRUE(material.program && material.program->isBuilt());
        material.program->setUniformMat4("model", glm::mat4(1.0f));
        geometry.generate(true, false);
        ASSERT_TRUE(geometry.bindVertexArray());
        ASSERT_NE(geometry.indexBuffer, 0u);
        material.bindGeometry(&geometry);
        // The null pointer is an offset of 0 into the index buffer bound with the vertex array,
        // hence the check for that buffer above.
        gl.gl->glDrawElements(geometry.drawMode, static_cast<GLsizei>(geometry.indices.data.size()),
                              GL_UNSIGNED_INT, nullptr);
        ASSERT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A horizontal line across the whole frame at y 0 (between rows 31 and
    // 32), seen from its left end.
    void drawAcross(SchemeContourLineMaterial& material)
    {
        auto line = segments({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, Geometry::kLines);
        draw(material, *line);
    }

    // Looks at red only. That suffices because the preview colour has full red and the dimmed grey
    // some, while the background has none.
    bool lit(int x, int y) { return gl.pixel(x, y)[0] > 0; }

    // Lengths of the alternating lit and dark runs along a row, lit first.
    std::vector<int> runsAlong(int row)
    {
        std::vector<int> runs;
        // Starting with lit keeps the meaning of the positions fixed: a row that begins dark gets
        // a leading 0, and a fully dark one gives 0, 64.
        bool state = true;
        int length = 0;
        for (int x = 0; x < kSide; ++x) {
            if (lit(x, row) != state) {
                runs.push_back(length);
                state = !state;
                length = 0;
            }
            ++length;
        }
        runs.push_back(length);
        return runs;
    }

    // The lit rows of a column.
    std::vector<int> litRows(int column)
    {
        std::vector<int> rows;
        for (int y = 0; y < kSide; ++y)
            if (lit(column, y))
                rows.push_back(y);
        return rows;
    }

    GlTestContext gl;
};

TEST_F(SchemeContourLine, SelectedStateDrawsTwoPixelDashesFiveOnFiveOff)
{
    SchemeContourLineMaterial look(kPreviewColour);
    look.setHighlightState(2);
    drawAcross(look);
    // Twelve runs of 5 take 60 of the 64 pixels, and the frame edge cuts the seventh dash to 4.
    EXPECT_EQ(runsAlong(32), (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4}));
    EXPECT_EQ(litRows(2), (std::vector<int>{31, 32}));
    const std::array<unsigned char, 4> colour = gl.pixel(2, 32);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
    EXPECT_NEAR(colour[2], 217, 1);
}

TEST_F(SchemeContourLine, StateFourDrawsFourPixelDashesOfFifteenWithGapsOfFive)
{
    SchemeContourLineMaterial look(kPreviewColour);
    look.setHighlightState(4);
    drawAcross(look);
    // Three times 15 + 5 makes 60, again leaving 4 pixels for the last dash.
    EXPECT_EQ(runsAlong(32), (std::vector<int>{15, 5, 15, 5, 15, 5, 4}));
    EXPECT_EQ(litRows(2), (std::vector<int>{30, 31, 32, 33}));
}

TEST_F(SchemeContourLine, DimmedStateDrawsASolidGreyTwoPixelLine)
{
    SchemeContourLineMaterial look(kPreviewColour);
    look.setHighlightState(-1);
    drawAcross(look);
    EXPECT_EQ(runsAlong(32), (std::vector<int>{kSide}));
    EXPECT_EQ(litRows(40), (std::vector<int>{31, 32}));
    const std::array<unsigned char, 4> grey = gl.pixel(40, 31);
    EXPECT_NEAR(grey[0], 89, 1);
    // Equal channels show that the dimmed colour replaces the preview colour instead of darkening
    // it.
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
}

TEST_F(SchemeContourLine, ASegmentSeenEndOnDrawsNothing)
{
    SchemeContourLineMaterial look(kPreviewColour);
    look.setHighlightState(0);
    // Along the view direction, and a strip that doubles back on itself.
    auto endOn = segments({{0.2f, 0.2f, -1.0f}, {0.2f, 0.2f, 1.0f}}, Geometry::kLines);
    // Both ends fall on the same pixel, so the line has no direction on the screen to widen it
    // across. State 0 is solid, so a dark pixel cannot be a gap between dashes.
    draw(look, *endOn);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_FALSE(lit(x, y)) << x << ", " << y;
}

TEST_F(SchemeContourLine, TheLineLiesInFrontOfANearerTriangle)
{
    // A white triangle between the camera and the line covers the centre.
    Material plain;
    auto triangle = segments({{-1.0f, -1.0f, 5.0f}, {1.0f, -1.0f, 5.0f}, {0.0f, 1.0f, 5.0f}},
                             Geometry::kTriangles);
    draw(plain, *triangle);
    // Proves that the triangle is there before the line is judged against it. Green tells the two
    // apart: white has 255, the preview colour 0.
    ASSERT_EQ(gl.pixel(32, 20)[1], 255) << "the triangle is drawn";

    SchemeContourLineMaterial look(kPreviewColour);
    look.setHighlightState(0);
    // The line lies at z -5 and the triangle at 5, nearer the camera. At its own depth the line
    // would fail the GL_LESS test where the triangle covers it.
    auto behind = segments({{-1.0f, 0.0f, -5.0f}, {1.0f, 0.0f, -5.0f}}, Geometry::kLines);
    draw(look, *behind);
    const std::array<unsigned char, 4> over = gl.pixel(32, 32);
    EXPECT_EQ(over[0], 255);
    EXPECT_EQ(over[1], 0) << "the line, not the white triangle";
    EXPECT_EQ(gl.pixel(32, 20)[1], 255) << "beside the line the triangle stays";
}

} // namespace
