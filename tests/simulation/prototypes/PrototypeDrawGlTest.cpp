// The prototypes' two programs in a real context: program A draws a sheet
// with its walls one unit deep, the batch program draws lit blocks and the
// D-plane's standing (yellow) and lowered (blue) nodes; both leave the
// caller's bindings as they found them.
#include "render/core/ShaderProgram.h"
#include "simulation/prototypes/BatchDrawer.h"
#include "simulation/prototypes/BlockNodeDisplay.h"
#include "simulation/prototypes/GridManager.h"
#include "simulation/prototypes/MCHelper.h"
#include "simulation/prototypes/MCWorld.h"
#include "simulation/prototypes/MeshTerrainManager.h"
#include "simulation/prototypes/PrimitiveBatch.h"
#include "simulation/prototypes/SheetDrawer.h"
#include "tests/scene/GlTestContext.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

namespace {

struct Bindings
{
    GLint program = 0, vao = 0, array = 0;
    bool operator==(const Bindings& o) const
    {
        return program == o.program && vao == o.vao && array == o.array;
    }
};

class PrototypeDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        // A program and arrays of the caller's, bound while the prototypes draw.
        gl.gl->glGenVertexArrays(1, &callerVao);
        gl.gl->glGenBuffers(1, &callerBuffer);
        gl.gl->glBindVertexArray(callerVao);
        gl.gl->glBindBuffer(GL_ARRAY_BUFFER, callerBuffer);
        ASSERT_TRUE(caller.use());
    }
    void TearDown() override
    {
        if (gl.makeCurrent()) {
            sheet.releaseGL();
            batch.releaseGL();
            gl.gl->glBindVertexArray(0);
            gl.gl->glDeleteVertexArrays(1, &callerVao);
            gl.gl->glDeleteBuffers(1, &callerBuffer);
        }
    }
    Bindings bindings()
    {
        Bindings b;
        gl.gl->glGetIntegerv(GL_CURRENT_PROGRAM, &b.program);
        gl.gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &b.vao);
        gl.gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &b.array);
        return b;
    }
    bool white(int x, int y)
    {
        const auto p = gl.pixel(x, y);
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    // The red middle of the prototypes' picture, lit.
    bool pictureRed(int x, int y)
    {
        const auto p = gl.pixel(x, y);
        return p[0] > 120 && p[0] > p[1] + 40 && p[0] > p[2] + 40;
    }
    bool black(int x, int y)
    {
        const auto p = gl.pixel(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }

    GlTestContext gl;
    GLuint callerVao = 0, callerBuffer = 0;
    ShaderProgram caller{"#version 410 core\nvoid main() { gl_Position = vec4(0.0); }\n",
                         "#version 410 core\nout vec4 c;\nvoid main() { c = vec4(0.0); }\n", ""};
    SheetDrawer sheet;
    BatchDrawer batch;
};

} // namespace

TEST_F(PrototypeDraw, ProgramADrawsACutSheetWithWallsOneUnitDeep)
{
    BlockNodeDisplay block(4, 4); // 3 x 3 cells over x, y in 0 .. 3
    // A knife that trims the corners of the middle cell.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            block.updateGeometry(glm::vec3(x, y, 0), glm::vec3(1.5f, 1.5f, 0.0f), 0.9f);
    block.uploadVertices();
    const Bindings before = bindings();
    // Looking along +y from the side: the sheet is edge-on at z = 0, so
    // only the walls cover the band below it.
    const glm::mat4 view =
        glm::lookAt(glm::vec3(1.5f, -10.0f, 0.0f), glm::vec3(1.5f, 0.0f, 0.0f), glm::vec3(0, 0, 1));
    const glm::mat4 projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 50.0f);
    ASSERT_TRUE(sheet.draw(block, view, projection, 3));
    EXPECT_EQ(bindings(), before);
    EXPECT_EQ(gl.gl->glGetError(), GLenum(GL_NO_ERROR));
    // Screen x = 32 + 16 (x - 1.5), screen y = 32 + 16 z.
    EXPECT_TRUE(white(32, 24)) << "a wall at z = -0.5";
    EXPECT_TRUE(white(16, 20)) << "a wall at x = 0.5, z = -0.75";
    EXPECT_TRUE(black(16, 10)) << "the outer cells' walls end at z = -1";
    EXPECT_TRUE(white(32, 10)) << "the dropped middle cell's walls reach z = -2";
    EXPECT_TRUE(black(60, 24)) << "nothing beyond the sheet";
    // From above: the cells and the floors.
    gl.clear();
    const glm::mat4 top =
        glm::lookAt(glm::vec3(1.5f, 1.5f, 10.0f), glm::vec3(1.5f, 1.5f, 0.0f), glm::vec3(0, 1, 0));
    ASSERT_TRUE(sheet.draw(block, top, projection, 3));
    EXPECT_TRUE(white(32, 32));
    EXPECT_TRUE(white(12, 12));
    EXPECT_TRUE(black(2, 2));
}

TEST_F(PrototypeDraw, BatchProgramDrawsLitBlocksAndThePlaneNodes)
{
    MCWorld world;
    world.initialize({16, 16, 16});
    world.setKnifePos({500.0f, 0.0f, 0.0f});
    world.blocks[0]->colour = glm::vec3(0.5f, 0.5f, 0.5f);
    PrimitiveBatch recorded;
    world.draw(recorded);
    const Bindings before = bindings();
    // Top view of the world's top face (normal +z): lit by both lights'
    // ambient parts and their diffuse parts by the cosine.
    const glm::mat4 vp = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f) *
                         glm::lookAt(glm::vec3(0, 0, 50), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    ASSERT_TRUE(batch.draw(recorded, vp));
    EXPECT_EQ(bindings(), before);
    EXPECT_EQ(gl.gl->glGetError(), GLenum(GL_NO_ERROR));
    const float light = 0.6f + 0.6f + 0.4f * 0.57735f; // light 1 points down
    const auto p = gl.pixel(32, 32);
    EXPECT_NEAR(p[0], std::min(1.0f, 0.5f * light) * 255.0f, 3.0f);
    EXPECT_NEAR(p[1], std::min(1.0f, 0.5f * (0.6f + 0.6f + 0.3f * 0.57735f)) * 255.0f, 3.0f);
    EXPECT_TRUE(black(1, 1)) << "outside the world";

    // The D-plane: standing nodes yellow, lowered ones blue, unlit.
    gl.clear();
    MCHelper helper([] { return glm::AABB(glm::vec3(0.0f), glm::vec3(60.0f, 30.0f, 10.0f)); });
    helper.initializeDPlane();
    helper.enabled = true;
    helper.origin = glm::vec3(0.0f);
    PrimitiveBatch plane;
    helper.draw(plane);
    // The plane seen from above, x 0 .. 60 and y 0 .. 30 on the square.
    const glm::mat4 planeView =
        glm::ortho(0.0f, 60.0f, -15.0f, 45.0f, 0.1f, 100.0f) *
        glm::lookAt(glm::vec3(0, 0, 50), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    ASSERT_TRUE(batch.draw(plane, planeView));
    // Node (10, 5) lies inside the first cut (around (20.5, 3), radius 20),
    // node (55, 25) far outside it.
    const auto lowered = gl.pixel(int(10.5f / 60.0f * 64), int((5.5f + 15.0f) / 60.0f * 64));
    const auto standing = gl.pixel(int(55.5f / 60.0f * 64), int((25.5f + 15.0f) / 60.0f * 64));
    EXPECT_EQ(lowered[0], 0);
    EXPECT_EQ(lowered[2], 255);
    EXPECT_EQ(standing[0], 255);
    EXPECT_EQ(standing[1], 255);
    EXPECT_EQ(standing[2], 0);
}

TEST_F(PrototypeDraw, KnifeManagersDrawOnlyWhileVisible)
{
    // The camera looks down at (100, 100) over +-30.
    Camera& camera = gl.camera;
    camera.eye = glm::vec3(100.0f, 100.0f, 500.0f);
    camera.target = glm::vec3(100.0f, 100.0f, 0.0f);
    camera.orthoLeft = camera.orthoBottom = -30.0f;
    camera.orthoRight = camera.orthoTop = 30.0f;
    MeshTerrainManager terrain;
    terrain.moveKnifeDir(glm::vec3(100.0f, 100.0f, 0.0f));
    const Bindings before = bindings();
    terrain.visible = false;
    terrain.draw(&camera);
    EXPECT_TRUE(black(32, 32));
    terrain.visible = true;
    terrain.draw(&camera);
    EXPECT_EQ(bindings(), before);
    EXPECT_EQ(gl.gl->glGetError(), GLenum(GL_NO_ERROR));
    // Shaded by the prototypes' lit-sphere picture, not painted white.
    EXPECT_TRUE(pictureRed(32, 32)) << "the pocket's floor";
    EXPECT_TRUE(pictureRed(2, 2)) << "the sheet around it";
    terrain.releaseGL();

    // The grid: hidden after construction; once shown, its blocks as quads
    // and, where the knife went, as their own triangles.
    gl.clear();
    GridManager grid;
    grid.initialize(40, 40, 10);
    grid.moveKnifeDir(glm::vec3(100.0f, 100.0f, -5.0f));
    camera.eye = glm::vec3(0.0f, 0.0f, 500.0f);
    camera.target = glm::vec3(0.0f);
    camera.orthoLeft = camera.orthoBottom = -25.0f;
    camera.orthoRight = camera.orthoTop = 25.0f;
    grid.draw(&camera);
    EXPECT_TRUE(black(32, 32));
    grid.visible = true;
    grid.draw(&camera);
    EXPECT_EQ(bindings(), before);
    EXPECT_EQ(gl.gl->glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(white(50, 50)) << "an inactive block's quad";
    EXPECT_TRUE(white(12, 12)) << "an active block's triangles";
    EXPECT_TRUE(black(1, 1)) << "beside the stock";
    grid.releaseGL();
}
