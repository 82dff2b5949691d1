// The workspace's mouse input: pending clicks, gizmo drags committed as one
// undo step, and object placement on a press.
#include "tests/render/WorkspaceFixture.h"

#include "render/gizmo/GizmoController.h"

#include "render/core/Camera.h"
#include "render/core/Material.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/commands/TransCommand.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Arguments go button first, then action. The left button and a release share the value 0, so
// swapped arguments would still compile and mean something else.
constexpr int kLeftSelect = 0;
constexpr int kPress = 1;
constexpr int kRelease = 0;

using WorkspaceMouseInput = WorkspaceFixture;

} // namespace

TEST_F(WorkspaceMouseInput, PlainReleaseLeavesAPendingClickAGizmoDragNever)
{
    app->inputMouse(500, 350, kLeftSelect, kPress);
    app->inputMouse(500, 350, kLeftSelect, kRelease);
    ASSERT_TRUE(app->clickPending);
    // Normalised device coordinates of (500, 350) in 1001 x 700, and -1.98.
    EXPECT_NEAR(app->clickPosition.x, 2.0f * 500.0f / 1001.0f - 1.0f, 1e-6f);
    // Mouse rows count from the top and device coordinates from the bottom, so y is flipped first:
    // 699 - 350 = 349, and 698 / 700 - 1 is about -0.0029.
    EXPECT_NEAR(app->clickPosition.y, 2.0f * (699.0f - 350.0f) / 700.0f - 1.0f, 1e-6f);
    EXPECT_EQ(app->clickPosition.z, -1.98f);
    EXPECT_EQ(app->mousePosition, glm::vec2(500.0f, 350.0f));

    // No frame runs in this test to resolve the click, so the flag is cleared by hand; otherwise
    // the drag's release would seem to have left one.
    app->clickPending = false;
    app->gizmoDragging = true;
    app->inputMouse(510, 350, kLeftSelect, kRelease);
    EXPECT_FALSE(app->clickPending);
    EXPECT_FALSE(app->gizmoDragging);

    // The middle button never leaves a click.
    app->inputMouse(510, 350, 1, kPress);
    app->inputMouse(510, 350, 1, kRelease);
    EXPECT_FALSE(app->clickPending);
}

TEST_F(WorkspaceMouseInput, AGizmoDragIsOneUndoStepUnlessNothingMoved)
{
    CommandManager* history = CommandManager::instance();
    // The history is a singleton that outlives each test, and the fixture doesn't clear it.
    history->clearHistory();
    auto* box = new Mesh(new CubeGeometry(glm::vec3(0.0f), glm::vec3(1.0f)), new Material(),
                         MeshType::Model);
    scene().addNoSave(box);
    scene().selectMeshes({box}, true);
    Gizmo::GizmoController& gizmo = *app->gizmoController;
    ASSERT_EQ(gizmo.boundMeshes, std::vector<Mesh*>{box});

    // No net change: nothing recorded.
    app->gizmoDragging = true;
    // The flag alone makes this release end a drag; the gizmo's delta is still untouched, so there
    // is no step to record.
    app->inputMouse(100, 100, kLeftSelect, kRelease);
    EXPECT_TRUE(history->undoStack.empty());

    // The drag moved the box by (5, 0, 0) with a move handle.
    gizmo.bind({box});
    gizmo.deltaTransform.position = glm::vec3(5.0f, 0.0f, 0.0f);
    gizmo.operation = ImGuizmo::TRANSLATE_X;
    // The drag is staged by hand: the delta, the handle and the box's own position must agree,
    // since the release records a move already made. Undo then has to bring the box from x = 5
    // back to 0.
    box->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f)), true);
    app->gizmoDragging = true;
    app->inputMouse(100, 100, kLeftSelect, kRelease);
    ASSERT_EQ(history->undoStack.size(), 1u);
    auto* command = dynamic_cast<TransCommand*>(history->undoStack.front());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->operationKind, 0);
    EXPECT_EQ(command->meshes, std::vector<Mesh*>{box});
    // Cleared by the commit, so a later release can't record the same move twice.
    EXPECT_EQ(gizmo.deltaTransform.position, glm::vec3(0.0f));
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    history->undo();
    EXPECT_NEAR(box->getPosWorld().x, 0.0f, 1e-5f);
}

TEST_F(WorkspaceMouseInput, PlacementPressHandsThePointAndTheParametersInOrder)
{
    // Looking straight down at the grid box.
    Camera& camera = *app->camera;
    camera.eye = {0.0f, 0.0f, 500.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};

    app->placementMode = Application::PlacementModel;
    // Each value equals its index, so the list received shows the order directly: parameter 6
    // arrives ahead of 5, and the placement flag comes last as 1.
    app->modelParameters = {0, 1, 2, 3, 4, 5, 6, 7};
    app->placementFlag = true;
    std::vector<float> got;
    glm::vec3 point(0.0f);
    app->modelPlacementCallbacks.push_back([&](const glm::vec3& p, float a, float b, float c,
                                               float d, float e, float f, float g, float h,
                                               bool flag) {
        point = p;
        got = {a, b, c, d, e, f, g, h, flag ? 1.0f : 0.0f};
    });
    // Row 349 is the exact middle: 699 - 349 = 350, and 2 * 350 / 700 - 1 = 0. Column 500 is
    // within a pixel of the middle, so the ray falls almost straight onto the origin. The callback
    // runs during the press, with no release or frame.
    app->inputMouse(500, 349, kLeftSelect, kPress);
    EXPECT_EQ(got, (std::vector<float>{0, 1, 2, 3, 4, 6, 5, 7, 1}));
    // The grid box's middle height.
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    EXPECT_NEAR(point.x, 0.0f, 1.0f);

    // The model callback stays registered; the mode decides which list a press calls.
    app->placementMode = Application::PlacementGraphic;
    app->graphicParameters = {10, 11, 12, 13, 14, 15, 16, 17};
    std::vector<float> graphic;
    app->graphicPlacementCallbacks.push_back(
        [&](const glm::vec3& p, float g0, float g1, bool flag, float g2, float g3, float g4,
            float g5, float g6,
            float g7) { graphic = {p.z, g0, g1, flag ? 1.0f : 0.0f, g2, g3, g4, g5, g6, g7}; });
    // The same press as before now gives z = 5 instead of 0, because this mode takes the entry
    // point and not the middle height. Here the parameters keep their order, with the flag set
    // between the second and third.
    app->inputMouse(500, 349, kLeftSelect, kPress);
    // The ray enters the grid box at its top face.
    EXPECT_EQ(graphic, (std::vector<float>{5, 10, 11, 1, 12, 13, 14, 15, 16, 17}));
}
