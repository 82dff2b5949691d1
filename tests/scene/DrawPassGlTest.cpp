// The scene's draw passes into a framebuffer object: which node draws in
// which pass and in what order, the depth clear that puts the active
// coordinate system in front, the stock passes, the G-buffer pass and the
// selection outline.
#include "tests/scene/GlTestContext.h"
#include "tests/scene/SceneDrawFixtures.h"

#include "scene/Scene.h"

#include "render/core/DrawnEdits.h"
#include "render/core/PickMaterial.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>

namespace {

class DrawPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }
    void TearDown() override { Mesh::setActiveStockBoundaryState(nullptr); }

    GlTestContext gl;
    DrawLog log;
};

} // namespace

TEST_F(DrawPass, ActiveCoordinateSystemDrawsAfterTheDepthClear)
{
    Scene scene;
    auto* active = new LoggedAxis("active", log);
    active->active = 1;
    // Farther from the camera (eye at z = 10) than the model below.
    active->add(flatSquare(0, 0, 0.5f, -1, {0, 1, 0}));
    auto* inactive = new LoggedAxis("inactive", log);
    auto* model = new LoggedMesh("inactive-model", log);
    auto* helper = new LoggedMesh("inactive-helper", log, MeshType::Vector2D);
    // An attached preview: its coordinate system owns it.
    auto* preview = new LoggedMesh("preview", log, MeshType::Toolpath);
    inactive->add(model);
    inactive->add(helper);
    inactive->add(preview);
    scene.layers["Coordinate"] = {active, inactive};
    auto* front = new LoggedMesh("front", log);
    front->add(flatSquare(0, 0, 0.5f, 1, {1, 0, 0}));
    scene.layers["models"] = {front};
    scene.layers["nosave"] = {new LoggedMesh("nosave", log)};
    scene.layers["axis_sprite"] = {new LoggedMesh("sprite", log)};

    scene.draw(&gl.camera);
    const DrawLog expected = {
        {"inactive", 1}, {"inactive-model", 1}, {"inactive-helper", 1}, {"preview", 1},
        {"front", 1},    {"active", 1},         {"inactive-model", 1},  {"preview", 0},
        {"sprite", 0},   {"nosave", 0},
    };
    EXPECT_EQ(log, expected);
    // Behind the red square, yet drawn over it.
    const auto centre = gl.pixelAt(0, 0);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255);
}

TEST_F(DrawPass, HelperLayersOnlyDrawInPassZero)
{
    Scene scene;
    scene.layers["nosave"] = {new LoggedMesh("nosave", log)};
    scene.layers["axis_sprite"] = {new LoggedMesh("sprite", log)};
    scene.draw(&gl.camera);
    EXPECT_EQ(log, (DrawLog{{"sprite", 0}, {"nosave", 0}}));
    std::vector<std::string> names;
    for (const auto& layer : scene.layers)
        names.push_back(layer.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Coordinate", "axis_sprite", "nosave"}));
}

TEST_F(DrawPass, StockPassesFollowTheClassOfEachRoot)
{
    Scene scene;
    auto* inside = new LoggedMesh("inside", log);
    inside->add(flatSquare(0, 0, 0.2f, 0));
    auto* straddling = new LoggedMesh("straddling", log);
    straddling->add(flatSquare(0.9f, 0, 0.2f, 0));
    auto* outside = new LoggedMesh("outside", log);
    outside->add(flatSquare(5, 0, 0.2f, 0));
    for (Mesh* root :
         {static_cast<Mesh*>(inside), static_cast<Mesh*>(straddling), static_cast<Mesh*>(outside)})
        root->traverse([](Mesh* node) { node->setStockBoundaryEffect(true); });
    scene.layers["models"] = {inside, straddling, outside};

    scene.draw(&gl.camera);
    EXPECT_EQ(log, (DrawLog{{"inside", 1}, {"straddling", 1}, {"outside", 1}}))
        << "inactive clip: the ordinary pass only";

    log.clear();
    scene.stockBoundary.active = true;
    scene.stockBoundary.halfSize = {1, 1, 1};
    scene.draw(&gl.camera);
    const DrawLog expected = {
        {"inside", 1},     {"straddling", 1}, {"outside", 1},    {"inside", 3},
        {"straddling", 4}, {"outside", 5},    {"straddling", 5},
    };
    EXPECT_EQ(log, expected) << "translucent pass back to front";
}

TEST_F(DrawPass, GBufferPassNeedsCameraAndMaterial)
{
    Scene scene;
    scene.layers["models"] = {new LoggedMesh("model", log)};
    gl.gl->glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    scene.drawWith(&gl.camera, nullptr);
    scene.drawWith(nullptr, scene.pickMaterial);
    GLfloat clear[4];
    gl.gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f) << "no GL state changed";

    scene.layers["models"].push_back(flatSquare(0, 0, 0.5f, 0));
    Material material;
    scene.drawWith(&gl.camera, &material);
    EXPECT_EQ(gl.pixelAt(0, 0)[0], 255);
    EXPECT_EQ(gl.pixelAt(0.9f, 0.9f)[3], 0) << "cleared to transparent black";
}

TEST_F(DrawPass, SelectionHaloLeavesTheLocalMatrixExactlyAsItWas)
{
    Scene scene;
    Mesh* mesh = flatSquare(0, 0, 0.3f, 0);
    mesh->setTransform(
        glm::rotate(glm::translate(glm::mat4(1.0f), {0.1f, 0.2f, 0}), 0.3f, glm::vec3(0, 0, 1)),
        false);
    scene.layers["models"] = {mesh};
    scene.selectedMeshes = {mesh};
    const glm::mat4 before = mesh->localMatrix;
    gl.clear();
    const std::uint64_t seen = drawn_edits::see();
    for (int frame = 0; frame < 100; ++frame)
        scene.drawOutline(&gl.camera);
    EXPECT_EQ(mesh->localMatrix, before);
    EXPECT_EQ(mesh->worldMatrix, before);
    // The enlarged copy is drawn without editing the node: a frame that
    // shows the selection leaves the drawn-edits count as it was.
    EXPECT_EQ(drawn_edits::now(), seen);
    // The enlarged copy still draws: a ring outside the square (along its
    // turned x axis from its centre), and nothing beyond it.
    const auto at = [&](float x) {
        const glm::vec4 p = mesh->worldMatrix * glm::vec4(x, 0.0f, 0.0f, 1.0f);
        return gl.pixelAt(p.x, p.y);
    };
    EXPECT_NE(at(0.315f), at(0.4f));
    EXPECT_EQ(at(0.4f), gl.pixelAt(0.95f, -0.95f));
}
