// The mesh list of the knife prototypes in a real context: a cut sheet
// drawn in the colours of the lit-sphere picture (where program A alone
// paints white), lit grey without a picture, as lines in wireframe mode,
// and the caller's bindings and polygon mode as they were.

#include "simulation/prototypes/BlockNodeDisplay.h"
#include "simulation/prototypes/TinyOglMesh.h"
#include "tests/scene/GlTestContext.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace TinyOGL;

class TinyOglPiecesDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        BlockNodeDisplay block(4, 4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                block.updateGeometry(glm::vec3(x, y, 0), glm::vec3(1.5f, 1.5f, 0.0f), 0.9f);
        for (std::size_t i = 0; i + 2 < block.vertices.size(); i += 3)
            positions.emplace_back(block.vertices[i], block.vertices[i + 1], block.vertices[i + 2]);
        indices = block.indices;
    }
    void TearDown() override
    {
        if (gl.makeCurrent())
            list.releaseGL();
    }
    // Draws the sheet from above, slightly tilted so the walls show too.
    bool drawFromAbove(bool wireframe)
    {
        gl.clear();
        const glm::mat4 view = glm::lookAt(glm::vec3(1.5f, 1.0f, 10.0f),
                                           glm::vec3(1.5f, 1.5f, 0.0f), glm::vec3(0, 1, 0));
        const glm::mat4 projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 50.0f);
        return list.draw(view, projection, 3, wireframe);
    }
    int litPixels()
    {
        int count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const auto p = gl.pixel(x, y);
                count += p[0] + p[1] + p[2] > 0 ? 1 : 0;
            }
        return count;
    }

    GlTestContext gl;
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    MeshList list;
};

TEST_F(TinyOglPiecesDraw, TheSheetTakesThePicturesColoursNotWhite)
{
    const auto mesh = makeSharedModelMesh(positions, indices);
    auto* material = dynamic_cast<TextureMaterial*>(mesh->material.get());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->texture, nullptr) << TextureMaterial::defaultPicture();
    list.add(mesh);

    GLint program = 0, vao = 0, mode[2] = {0, 0};
    gl.gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    ASSERT_TRUE(drawFromAbove(false));
    EXPECT_EQ(gl.gl->glGetError(), GLenum(GL_NO_ERROR));
    GLint programAfter = 0, vaoAfter = 0;
    gl.gl->glGetIntegerv(GL_CURRENT_PROGRAM, &programAfter);
    gl.gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vaoAfter);
    gl.gl->glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(programAfter, program);
    EXPECT_EQ(vaoAfter, vao);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_NE(material->texture->handle, 0u) << "made on the first draw";

    // The top of an outer cell faces the eye: the red middle of the sphere.
    const auto top = gl.pixel(12, 12);
    EXPECT_GT(top[0], 120);
    EXPECT_GT(top[0], top[1] + 40);
    EXPECT_GT(top[0], top[2] + 40);
    const auto outside = gl.pixel(1, 62);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0) << "nothing beyond the sheet";
}

TEST_F(TinyOglPiecesDraw, WithoutAPictureLitGreyAndWireframeDrawsLines)
{
    const auto mesh = makeSharedModelMesh(positions, indices);
    mesh->material = std::make_shared<TextureMaterial>("/nonexistent/picture.png");
    list.add(mesh);
    ASSERT_TRUE(drawFromAbove(false));
    const auto grey = gl.pixel(12, 12);
    EXPECT_GT(grey[0], 60);
    EXPECT_LT(grey[0], 250) << "lit, not white";
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    const int filled = litPixels();

    ASSERT_TRUE(drawFromAbove(true));
    const int lines = litPixels();
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, filled / 2) << "the cells' edges only";
    GLint mode[2] = {0, 0};
    gl.gl->glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL) << "the caller's mode comes back";
}

} // namespace
