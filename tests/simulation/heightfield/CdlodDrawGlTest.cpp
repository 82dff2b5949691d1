/*
 * Draws CDLOD terrain in a real OpenGL context and checks the result through uniforms, GL state,
 * pixels and the scene's meshes. The fixture owns the context and one CDLOD; its tests call init,
 * set public fields, then call update with the context's camera to select and draw patches.
 * Uniform values stay in the program afterwards, so the helpers can read what the last draw set.
 */
#include "render/core/ShaderProgram.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CDLOD.h"
#include "simulation/heightfield/PatchUniforms.h"
#include "tests/scene/GlTestContext.h"
#include "tests/simulation/heightfield/PathOracle.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <memory>

namespace {

class CdlodDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        ASSERT_TRUE(gl.makeCurrent());
        gl.camera.orthoLeft = -40.0f;
        gl.camera.orthoRight = 40.0f;
        gl.camera.orthoBottom = -40.0f;
        gl.camera.orthoTop = 40.0f;
        gl.camera.eye = glm::vec3(0.0f, 0.0f, 1000.0f);
        // glGetError hands out one recorded error per call, so loop until none is left; an older
        // error would otherwise be blamed on the test's own draw.
        while (gl.gl->glGetError() != GL_NO_ERROR) {
        }
    }
    // Runs even after a failed assertion in SetUp, so the context is tried again: releaseGL needs
    // it current, while the CDLOD is destroyed either way, ahead of gl.
    void TearDown() override
    {
        if (gl.makeCurrent())
            cdlod->releaseGL();
        cdlod.reset();
    }
    // Needs terrainProgram to exist, so call it after init and update. count must cover the
    // uniform's components, since glGetUniformfv writes that many floats whatever the vector's
    // size.
    std::vector<float> uniformFloats(const char* name, int count)
    {
        const GLuint program = cdlod->terrainProgram->id;
        std::vector<float> values(static_cast<std::size_t>(count));
        gl.gl->glGetUniformfv(program, gl.gl->glGetUniformLocation(program, name), values.data());
        return values;
    }
    int uniformInt(const char* name)
    {
        const GLuint program = cdlod->terrainProgram->id;
        // Remains if the read fails, and differs from the values expected here: directions from -1
        // to 5 and the flag 0.
        GLint value = -99;
        gl.gl->glGetUniformiv(program, gl.gl->glGetUniformLocation(program, name), &value);
        return value;
    }
    GlTestContext gl;
    std::unique_ptr<CDLOD> cdlod = std::make_unique<CDLOD>();
};

TEST(CdlodPatchUniforms, TranslationAndPlaneFollowTheFace)
{
    HeightMap map(200, 200, 10, false);
    struct Case
    {
        glm::vec3 origin, normal, translation;
        int planeDir;
    };
    // The y-facing cases swap y and z: (5, -28, 3) becomes (5, 3, -28), which puts the plane's own
    // offset third. Facing z keeps the order. A normal along x or of zero length gives no
    // translation, with directions 0 and -1.
    const Case cases[] = {
        {{5, -28, 3}, {0, 1, 0}, {5, 3, -28}, 1}, {{64, 128, 0}, {0, 0, 1}, {64, 128, 0}, 2},
        {{5, 28, 3}, {0, -1, 0}, {5, 3, 28}, 4},  {{1, 2, 3}, {0, 0, -1}, {1, 2, 3}, 5},
        {{1, 2, 3}, {1, 0, 0}, {0, 0, 0}, 0},     {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        Node node(&map, 4.0f, 2, c.origin.x, c.origin.y, c.origin.z, c.normal);
        const PatchUniforms u = patchUniforms(node);
        EXPECT_EQ(u.translation, c.translation) << c.planeDir;
        EXPECT_EQ(u.planeDir, c.planeDir);
        EXPECT_FLOAT_EQ(u.scale, 4.0f);
    }
}

TEST_F(CdlodDraw, TheProgramLinksAndBothLayoutsDrawWithoutError)
{
    // Both layouts use the same object, so the second pass also covers init over a used one.
    // Rotary must come last, because the face check after the loop reads its selection.
    for (bool rotary : {false, true}) {
        cdlod->init(rotary ? 100 : 640, rotary ? 40 : 320, 30, rotary);
        cdlod->displayOrigin = glm::vec3(-32.0f, -16.0f, 0.0f);
        cdlod->gridDiagonal = glm::vec3(64.0f, 32.0f, 3.0f);
        cdlod->wireframe = rotary;
        gl.clear();
        cdlod->update(&gl.camera);
        ASSERT_TRUE(cdlod->terrainProgram && cdlod->terrainProgram->isBuilt()) << rotary;
        EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << rotary;
        EXPECT_EQ(cdlod->terrainDraws, rotary ? 2 : 1);
        ASSERT_FALSE(cdlod->selectedPatches.empty());

        // The back plane keeps the last patch's face and grid; its own
        // placement is the whole map from the origin.
        const PatchUniforms last = patchUniforms(*cdlod->selectedPatches.back());
        EXPECT_EQ(uniformInt("plane_dir"), last.planeDir) << rotary;
        EXPECT_FLOAT_EQ(uniformFloats("gridDim", 3)[0], last.fineGrid ? 32.0f : 16.0f);
        const std::vector<float> t = uniformFloats("translation", 3);
        EXPECT_EQ(glm::vec3(t[0], t[1], t[2]), glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(uniformFloats("scale", 1)[0],
                        static_cast<float>(cdlod->heightMap->getWidth()));
        EXPECT_EQ(uniformInt("isBackPlane"), 0);
        EXPECT_FLOAT_EQ(uniformFloats("modelHeight", 1)[0], 30.0f);

        // The state the draw changed is back.
        GLint mode[2] = {0, 0};
        gl.gl->glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_FILL);
        EXPECT_FALSE(gl.gl->glIsEnabled(GL_CULL_FACE));
        GLint program = -1;
        gl.gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
    }
    // Rotary faces lie in y and z planes: both directions were drawn.
    bool sawY = false;
    bool sawZ = false;
    for (Node* node : cdlod->selectedPatches) {
        const int dir = patchUniforms(*node).planeDir;
        sawY = sawY || dir == 1 || dir == 4;
        sawZ = sawZ || dir == 2 || dir == 5;
    }
    EXPECT_TRUE(sawY);
    EXPECT_TRUE(sawZ);
}

TEST_F(CdlodDraw, TheFlatTerrainCoversTheViewCentre)
{
    cdlod->init(640, 320, 30, false);
    // Centres the stock: 640 by 320 cells at ten per unit make 64 by 32, so it spans y from -16 to
    // 16 in a view that reaches from -40 to 40.
    cdlod->displayOrigin = glm::vec3(-32.0f, -16.0f, 0.0f);
    cdlod->gridDiagonal = glm::vec3(64.0f, 32.0f, 3.0f);
    gl.clear();
    cdlod->update(&gl.camera);
    const auto centre = gl.pixelAt(0.0f, 0.0f);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0);
    // Beyond the stock's side there is nothing.
    const auto outside = gl.pixelAt(0.0f, 0.95f);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

TEST_F(CdlodDraw, TheCutterDisplayComesWithTheFirstUpdateAfterInit)
{
    Scene scene;
    scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
    AxisNodeMesh* coordinate = scene.getCoordinates().back();
    cdlod->scene = &scene;
    auto knives = [&] {
        int count = 0;
        for (Mesh* child : coordinate->children)
            count += child->name == "simulation_knifetool" ? 1 : 0;
        return count;
    };

    cdlod->update(&gl.camera);
    EXPECT_EQ(knives(), 0);
    EXPECT_EQ(cdlod->terrainDraws, 0);
    EXPECT_EQ(cdlod->terrainProgram, nullptr);

    cdlod->init(200, 100, 30, false);
    cdlod->update(&gl.camera);
    ASSERT_EQ(knives(), 1);
    ASSERT_NE(cdlod->toolMesh, nullptr);
    EXPECT_FALSE(cdlod->toolMesh->visibility());

    cdlod->setPreviewPath({pathVertex(1, 1, -1), pathVertex(2, 1, -1), pathVertex(3, 1, -1)});
    cdlod->stepCursor = 1;
    cdlod->showTool = true;
    // These statics are shared by all CDLOD objects, and setPreviewPath seeds them from the first
    // vertex, here 10, 10 and -1, so they are overwritten only after that call.
    CDLOD::lastx = 1234;
    CDLOD::lasty = 99;
    CDLOD::lastz = -1.5f;
    cdlod->displayOrigin = glm::vec3(0.0f);
    cdlod->update(&gl.camera);
    EXPECT_TRUE(cdlod->toolMesh->visibility());
    const glm::vec3 at = cdlod->toolMesh->getPosWorld();
    // The cutter follows the last cut, not the path, whose x ends at 3. Cell 1234 is 123.4 at ten
    // cells per unit, yet 124.0 is expected, and 10.0 for cell 99; z is lastz plus 25.
    EXPECT_NEAR(at.x, 124.0f, 1e-4f);
    EXPECT_NEAR(at.y, 10.0f, 1e-4f);
    EXPECT_NEAR(at.z, 23.5f, 1e-4f);

    // A second init builds no second cutter.
    cdlod->init(100, 100, 30, false);
    cdlod->showTool = false;
    cdlod->update(&gl.camera);
    EXPECT_EQ(knives(), 1);
    EXPECT_FALSE(cdlod->toolMesh->visibility());
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The scene is a local that dies before TearDown runs, while cdlod lives on, so the pointer
    // must not outlast this body.
    cdlod->scene = nullptr;
}

} // namespace
