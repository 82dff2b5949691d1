// The matrix-gizmo handler over a real scene: what a bind keeps and where it
// anchors, the accumulated change, the anchor rule's announcement, and the
// matrix conversions.
#include "render/gizmo/GizmoHandler.h"
#include "tests/geometry/gizmo/GizmoTestRig.h"
#include "tests/scene/SceneFixtures.h"

#include "geometry/gizmo/GizmoContext.h"
#include "render/core/Camera.h"

#include "scene/Sigs.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using Gizmo::GizmoHandler;

class GizmoHandlerSteps : public ::testing::Test
{
protected:
    Mesh* addBox(glm::vec3 a, glm::vec3 b)
    {
        Mesh* mesh = scenetest::box("box", a, b);
        scene.add("models", mesh);
        return mesh;
    }

    Scene scene;
    GizmoHandler handler{nullptr, GizmoHost{[this] { return &scene; }, {}, {}}};
};

TEST_F(GizmoHandlerSteps, AnEmptyBindKeepsTheMeshesTheAnchorAndTheMatrix)
{
    Mesh* box = addBox({0, 0, 0}, {10, 20, 30});
    handler.anchorMode = 5;
    handler.bind(std::vector<Mesh*>{box});
    EXPECT_TRUE(handler.visible);
    EXPECT_TRUE(scenetest::near(handler.anchorPoint, {5, 10, 30}));
    const glm::mat4 placed = handler.getWorldTransform();
    EXPECT_EQ(placed[3], glm::vec4(5, 10, 30, 1));
    handler.bind(std::vector<Mesh*>{});
    EXPECT_EQ(handler.boundMeshes, std::vector<Mesh*>{box});
    EXPECT_TRUE(scenetest::near(handler.anchorPoint, {5, 10, 30}));
    EXPECT_EQ(handler.getWorldTransform(), placed);
    // Its change relative to the bind pose starts as the identity.
    EXPECT_TRUE(scenetest::near(handler.getGizmoWorldTransform(), glm::mat4(1.0f)));
}

TEST_F(GizmoHandlerSteps, AnAnchorModeOutsideTheTablePutsTheGizmoAtTheOrigin)
{
    Mesh* box = addBox({10, 10, 10}, {20, 20, 20});
    handler.anchorMode = 20;
    handler.bind(box);
    EXPECT_EQ(handler.anchorPoint, glm::vec3(0));
    EXPECT_EQ(handler.getWorldTransform(), glm::mat4(1.0f));
}

TEST_F(GizmoHandlerSteps, TheDeltaIsReturnedOnceThenTheIdentity)
{
    handler.bind(addBox({0, 0, 0}, {1, 1, 1}));
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0));
    handler.deltaMatrix = moved;
    EXPECT_EQ(handler.getDeltaAndClear(), moved);
    EXPECT_EQ(handler.getDeltaAndClear(), glm::mat4(1.0f));
    // A mode change clears it too, to the planar form for a drawing.
    handler.deltaMatrix = moved;
    handler.setMode(ImGuizmo::ROTATE);
    EXPECT_EQ(handler.deltaMatrix, glm::mat4(1.0f));
    EXPECT_EQ(handler.operation, static_cast<int>(ImGuizmo::ROTATE));
}

TEST_F(GizmoHandlerSteps, SetAnchorModeRebindsAndAnnouncesTheMeshes)
{
    Mesh* box = addBox({0, 0, 0}, {10, 20, 30});
    handler.bind(box);
    std::vector<std::vector<Mesh*>> heard;
    boost::signals2::scoped_connection connection = Sigs::get()->sigSelectMeshes.connect(
        [&](std::vector<Mesh*> meshes) { heard.push_back(meshes); });
    handler.setAnchorMode(12);
    EXPECT_EQ(handler.getAnchorMode(), 12);
    EXPECT_TRUE(scenetest::near(handler.anchorPoint, {0, 0, 0}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::vector<Mesh*>{box});
}

// The handler's frame with the gizmo library's drag running: fed mouse
// frames over an 800 x 600 overlay, the box moved with the gizmo while the
// button is held, each moved frame announced, the change kept until read.
TEST_F(GizmoHandlerSteps, UpdateMovesTheBoundMeshesWhileTheDragRuns)
{
    ImGuiContext* overlay = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(GizmoTestRig::kWidth, GizmoTestRig::kHeight);
    // The top side: the library's X handle points along +X.
    scene.currentCoordinateId = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "top");
    Camera camera;
    camera.perspective = true;
    camera.viewportWidth = GizmoTestRig::kWidth;
    camera.viewportHeight = GizmoTestRig::kHeight;
    camera.eye = {10, 8, 12};
    camera.target = {0, 0, 0};
    camera.up = {0, 1, 0};
    GizmoTestRig rig;
    rig.view = camera.viewMatrix();
    rig.projection = camera.projectionMatrix();

    Mesh* box = addBox({-1, -1, -1}, {1, 1, 1});
    handler.anchorMode = 20; // the origin
    handler.bind(box);
    const glm::mat4 start = box->worldMatrix;
    int announced = 0;
    boost::signals2::scoped_connection connection = Sigs::get()->sigSelectionChanged.connect(
        [&](std::vector<Mesh*> meshes, bool) { announced += meshes == std::vector<Mesh*>{box}; });

    rig.hover({0, 0});
    handler.update(&camera);
    const glm::vec3 grab(0.6f * ImGuizmo::Context().ScreenFactor, 0, 0);
    rig.hover(rig.screenOf(grab));
    handler.update(&camera);
    rig.press(rig.screenOf(grab));
    handler.update(&camera);
    EXPECT_TRUE(scenetest::near(box->worldMatrix, start));
    const int beforeDrag = announced;

    rig.dragTo(rig.screenOf(grab + glm::vec3(2, 0, 0)));
    handler.update(&camera);
    EXPECT_TRUE(handler.usingGizmo);
    EXPECT_TRUE(scenetest::near(glm::vec3(box->worldMatrix[3]), {2, 0, 0}, 2e-3f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box->worldMatrix[i], start[i]) << "axis " << i;
    EXPECT_EQ(announced, beforeDrag + 1);

    // The library ends the drag on the call after the release; from then on
    // nothing moves and nothing is announced.
    rig.release(rig.screenOf(grab + glm::vec3(2, 0, 0)));
    handler.update(&camera);
    handler.update(&camera);
    EXPECT_FALSE(handler.usingGizmo);
    const int afterDrag = announced;
    const glm::mat4 released = box->worldMatrix;
    handler.update(&camera);
    EXPECT_EQ(announced, afterDrag);
    EXPECT_EQ(box->worldMatrix, released);
    // The change kept is the whole drag's, along X only.
    const glm::mat4 delta = handler.getDeltaAndClear();
    EXPECT_TRUE(scenetest::near(glm::vec3(delta[3]), glm::vec3(released[3] - start[3])));
    EXPECT_NEAR(delta[3].x, 2.0f, 0.05f);
    EXPECT_NEAR(released[3].y, 0.0f, 1e-5f);
    EXPECT_NEAR(released[3].z, 0.0f, 1e-5f);
    EXPECT_EQ(handler.getDeltaAndClear(), glm::mat4(1.0f));
    ImGui::DestroyContext(overlay);
}

TEST_F(GizmoHandlerSteps, DecomposeAndComposeAreInverse)
{
    const glm::mat4 m = GizmoHandler::ComposeMatrix({1, 2, 3}, {0, 0, 90}, {2, 2, 2});
    glm::vec3 t, r, s;
    GizmoHandler::DecomposeMatrix(m, t, r, s);
    EXPECT_TRUE(scenetest::near(t, {1, 2, 3}));
    EXPECT_TRUE(scenetest::near(r, {0, 0, 90}, 1e-3f));
    EXPECT_TRUE(scenetest::near(s, {2, 2, 2}));
}

} // namespace
