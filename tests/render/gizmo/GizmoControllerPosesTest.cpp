// The gizmo controller over a real scene: where the gizmo sits on the bound
// meshes' box, the planar handles of a drawing, the poses the bound meshes
// take when the gizmo is dragged, forced or typed, and bound meshes that the
// scene no longer holds.
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DState.h"
#include "render/gizmo/GizmoController.h"
#include "render/gizmo/ImRender.h"
#include "tests/scene/SceneFixtures.h"

#include "scene/Sigs.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Gizmo::GizmoController;

// Runs a GizmoController against a Scene and checks where the bound meshes end up. Tests add
// boxes, bind them, then feed mouse frames through frame or call setTransform, and read matrices
// or bounds back. A drag is a held frame on a handle, more held frames along the way and one frame
// with the button up. Gizmo state, render batches and the size setting are shared by the whole
// program, so SetUp prepares them and TearDown puts them back. Binding comes before the frames,
// and visible must be true for a frame to act.
class GizmoControllerPoses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gizmo3DState() = Gizmo3DState();
        ImRender::RenderCommand::Init();
        // From above, one world unit a pixel over a 200 x 200 view.
        camera.viewportWidth = 200.0f;
        camera.viewportHeight = 200.0f;
        camera.perspective = false;
        camera.eye = {0, 0, 100};
        camera.target = {0, 0, 0};
        camera.up = {0, 1, 0};
        camera.orthoLeft = -100.0f;
        camera.orthoRight = 100.0f;
        camera.orthoBottom = -100.0f;
        camera.orthoTop = 100.0f;
        SetGizmoViewportSize(200, 200);
        // Size 1 gives frames a gizmo of 40 units in this view, the radius the ring drag below
        // relies on.
        GizmoController::gizmoSizeSetting = 1.0f;
        // The work origin on the top side: the gizmo's X and Z point along
        // +X and +Z.
        scene.currentCoordinateId = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "top");
    }
    void TearDown() override
    {
        ImRender::RenderCommand::Release();
        gizmo3DState() = Gizmo3DState();
        // A static member outlives the fixture, so without this later tests in the same program
        // would run at size 1.
        GizmoController::gizmoSizeSetting = 1.5f;
    }

    // The scene holds the mesh; the returned pointer is good only until the scene has retired and
    // released it.
    Mesh* addBox(glm::vec3 a, glm::vec3 b, int kind = MeshType::Model)
    {
        Mesh* mesh = scenetest::box("box", a, b, kind);
        scene.add("models", mesh);
        return mesh;
    }

    // The pixel of a world point in the top view.
    static glm::ivec2 pixelOf(glm::vec3 p) { return {int(p.x + 100.0f), int(100.0f - p.y)}; }

    // One whole frame: cursor, button, update, then a flush that empties the batches for the next
    // one. The cursor is cut to whole pixels, so a drag can be off by a fraction of a unit.
    void frame(glm::vec3 mouseAt, bool held)
    {
        const glm::ivec2 px = pixelOf(mouseAt);
        camera.curX = px.x;
        camera.curY = px.y;
        camera.leftHeld = held;
        controller.update(&camera);
        ImRender::RenderCommand::Flush(nullptr);
    }

    Scene scene;
    Camera camera{200.0f, 200.0f};
    // Declared after scene, so it is destroyed first and its host callback, which returns the
    // address of scene, never outlives it.
    GizmoController controller{nullptr, GizmoHost{[this] { return &scene; }, {}, {}}};
};

TEST_F(GizmoControllerPoses, AnchorsOfTheFifteenModesFrontAndBack)
{
    Mesh* mesh = addBox({0, 0, 0}, {10, 20, 30});
    struct Row
    {
        glm::vec3 front, back;
    };
    // The rows come in three groups of five: middle, top and bottom in Z. Each group holds the
    // centre and then four corners. From the back X and Z are mirrored within the box, x to 10 - x
    // and z to 30 - z, so mode 6 goes from (0, 20, 30) to (10, 20, 0).
    const Row rows[15] = {
        {{5, 10, 15}, {5, 10, 15}},  {{0, 20, 15}, {10, 20, 15}}, {{0, 0, 15}, {10, 0, 15}},
        {{10, 20, 15}, {0, 20, 15}}, {{10, 0, 15}, {0, 0, 15}},   {{5, 10, 30}, {5, 10, 0}},
        {{0, 20, 30}, {10, 20, 0}},  {{0, 0, 30}, {10, 0, 0}},    {{10, 20, 30}, {0, 20, 0}},
        {{10, 0, 30}, {0, 0, 0}},    {{5, 10, 0}, {5, 10, 30}},   {{0, 20, 0}, {10, 20, 30}},
        {{0, 0, 0}, {10, 0, 30}},    {{10, 20, 0}, {0, 20, 30}},  {{10, 0, 0}, {0, 0, 30}},
    };
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            // An active coordinate system seen from below.
            scene.currentCoordinateId = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, -1}, "B");
            ASSERT_TRUE(scene.isCurrentCoordinateOnBackSide());
        }
        for (int mode = 0; mode < 15; ++mode) {
            // bind computes the anchor from the mode, so the mode has to be set first and the mesh
            // bound again in every pass.
            controller.anchorMode = mode;
            controller.bind(std::vector<Mesh*>{mesh});
            const glm::vec3 expected = side == 0 ? rows[mode].front : rows[mode].back;
            EXPECT_TRUE(scenetest::near(controller.anchorPoint, expected))
                << "mode " << mode << (side ? " back" : " front") << " at "
                << controller.anchorPoint.x << " " << controller.anchorPoint.y << " "
                << controller.anchorPoint.z;
            EXPECT_TRUE(scenetest::near(controller.gizmoTransform.position, expected));
        }
    }
    // Outside the table the last point stays; an empty bind keeps it too.
    controller.anchorMode = 20;
    controller.bind(std::vector<Mesh*>{mesh});
    EXPECT_TRUE(scenetest::near(controller.anchorPoint, rows[14].back));
    controller.bind(std::vector<Mesh*>{});
    EXPECT_TRUE(scenetest::near(controller.anchorPoint, rows[14].back));
    // Binding nothing keeps the anchor but puts the gizmo's own position back to zero.
    EXPECT_EQ(controller.gizmoTransform.position, glm::vec3(0));
}

TEST_F(GizmoControllerPoses, ADrawingGetsThePlanarHandlesAlsoForAnOperationSetBefore)
{
    Mesh* drawing = addBox({0, 0, 0}, {10, 10, 0.1f}, MeshType::Vector2D);
    // Assigned directly, before the controller knows about the drawing, so it is bind that has to
    // narrow it to the planar form.
    controller.operation = ImGuizmo::ROTATE;
    controller.bind(std::vector<Mesh*>{drawing});
    EXPECT_TRUE(controller.planar);
    EXPECT_EQ(controller.operation, 0x20);
    struct Case
    {
        int op, planar;
    };
    // In ImGuizmo's flags 0x3 is translation along X and Y, 0x20 is rotation about Z, and 0x180 is
    // scaling along X and Y.
    for (const Case c : {Case{ImGuizmo::TRANSLATE, 0x3}, Case{ImGuizmo::ROTATE, 0x20},
                         Case{ImGuizmo::SCALE, 0x180}}) {
        controller.setMode(c.op);
        EXPECT_EQ(controller.operation, c.planar) << c.op;
    }
    // Drawn with Z locked: of the rings only the one about Z answers.
    controller.setMode(ImGuizmo::ROTATE);
    controller.visible = true;
    const glm::vec3 centre = controller.anchorPoint;
    // The hover test draws at size 1.5: a ring of 60 units.
    const float s = 60.0f;
    // An offset of about (38.7, 45.9), which is 60 units from the centre and clear of both axes.
    const glm::ivec2 onZRing = pixelOf(centre + s * glm::vec3(std::sin(0.7f), std::cos(0.7f), 0));
    camera.curX = onZRing.x;
    camera.curY = onZRing.y;
    EXPECT_TRUE(controller.isMouseOver(&camera));
    // From above the Y ring is edge-on and shows as a line along X. This point lies on that line,
    // 30 units inside the Z ring, so a hit could only come from a ring that the planar form leaves
    // out.
    const glm::ivec2 onYRingLine = pixelOf(centre + glm::vec3(0.5f * s, 0, 0));
    camera.curX = onYRingLine.x;
    camera.curY = onYRingLine.y;
    EXPECT_FALSE(controller.isMouseOver(&camera));
}

TEST_F(GizmoControllerPoses, TwoMeshesTurnAboutTheirAnchorAndKeepTheirDistance)
{
    Mesh* a = addBox({-20, -5, 0}, {-10, 5, 10});
    Mesh* b = addBox({10, -5, 0}, {20, 5, 10});
    controller.operation = ImGuizmo::ROTATE;
    controller.bind(std::vector<Mesh*>{a, b});
    controller.visible = true;
    const glm::vec3 centre = controller.anchorPoint;
    // The boxes are centred at (-15, 0, 5) and (15, 0, 5), so their common anchor lies halfway
    // between them.
    ASSERT_TRUE(scenetest::near(centre, {0, 0, 5}));
    const float distance =
        glm::length(a->getWorldBounds().getCenter() - b->getWorldBounds().getCenter());
    const float r = 40.0f;
    // Grab the Z ring away from the X and Y rings (edge-on from above, along
    // the axes) and go a quarter turn counter-clockwise.
    const float start = 0.4f;
    const auto onRing = [&](float angle) {
        return centre + r * glm::vec3(std::cos(angle), std::sin(angle), 0);
    };
    frame(onRing(start), true);
    ASSERT_TRUE(IsGizmoActivate());
    // One bit per axis, X being 1, so 4 means that Z alone was grabbed.
    ASSERT_EQ(gizmo3DState().dragAxes, 4u);
    // Nine steps of 10 degrees; the last one reaches the full quarter turn, so the release below
    // adds no movement.
    for (int step = 1; step <= 9; ++step)
        frame(onRing(start + glm::half_pi<float>() * step / 9.0f), true);
    EXPECT_FALSE(controller.deltaTransform.rotation == glm::quat(1, 0, 0, 0));
    frame(onRing(start + glm::half_pi<float>()), false);
    EXPECT_FALSE(IsGizmoActivate());
    // The delta lasts only as long as the drag: releasing resets it, while the meshes keep their
    // new poses.
    EXPECT_EQ(controller.deltaTransform.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(controller.deltaTransform.position, glm::vec3(0));

    const glm::vec3 ca = a->getWorldBounds().getCenter(), cb = b->getWorldBounds().getCenter();
    // Turning both meshes about one point keeps their distance whatever the angle, hence the tight
    // limit. The angle itself suffers from whole pixels, so the positions below are allowed 0.3.
    EXPECT_NEAR(glm::length(ca - cb), distance, 0.05f);
    EXPECT_TRUE(scenetest::near(ca, {0, -15, 5}, 0.3f)) << ca.x << " " << ca.y;
    EXPECT_TRUE(scenetest::near(cb, {0, 15, 5}, 0.3f)) << cb.x << " " << cb.y;
}

TEST_F(GizmoControllerPoses, ForceUpdateAppliesThePosesOnceWithOneSignal)
{
    Mesh* mesh = addBox({0, 0, 0}, {10, 10, 10});
    controller.bind(std::vector<Mesh*>{mesh});
    int heard = 0;
    // The signal object is shared and the handler refers to locals of this test, so it has to be
    // disconnected before the test ends.
    auto connection =
        Sigs::get()->sigSelectionChanged.connect([&](std::vector<Mesh*> meshes, bool) {
            ++heard;
            EXPECT_EQ(meshes, std::vector<Mesh*>{mesh});
        });
    // This only asks for an update; the next visible frame carries it out. The hidden frame
    // neither signals nor uses up the request, and of the two visible ones only the first signals.
    controller.forceUpdate();
    // Hidden (as while a screenshot renders): the update waits.
    controller.visible = false;
    frame({-90, -90, 0}, false);
    EXPECT_EQ(heard, 0);
    controller.visible = true;
    const glm::mat4 before = mesh->worldMatrix;
    frame({-90, -90, 0}, false);
    frame({-90, -90, 0}, false);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(scenetest::near(mesh->worldMatrix, before));
    connection.disconnect();
}

TEST_F(GizmoControllerPoses, TypedValuesAreAbsolute)
{
    Mesh* mesh = addBox({0, 0, 0}, {10, 20, 30});
    controller.bind(std::vector<Mesh*>{mesh});
    const glm::vec3 anchor = controller.anchorPoint;
    // The arguments are position, angles in degrees and scale. The position says where the anchor
    // goes, so passing the current anchor turns the box in place: 90 degrees about Z gives w and z
    // of about 0.707 and leaves the centre alone.
    controller.setTransform(anchor.x, anchor.y, anchor.z, 0, 0, 90, 1, 1, 1);
    const glm::quat turned = mesh->worldTransform->rotation;
    EXPECT_NEAR(turned.w, std::cos(glm::quarter_pi<float>()), 1e-6f);
    EXPECT_NEAR(turned.z, std::sin(glm::quarter_pi<float>()), 1e-6f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-7f);
    EXPECT_TRUE(scenetest::near(mesh->worldTransform->scale, glm::vec3(1), 1e-6f));
    EXPECT_TRUE(scenetest::near(mesh->getWorldBounds().getCenter(), anchor, 1e-3f));
    // The same again changes nothing: not added to the current values.
    controller.setTransform(anchor.x, anchor.y, anchor.z, 0, 0, 90, 1, 1, 1);
    EXPECT_EQ(mesh->worldTransform->rotation, turned);
    // Non-finite values are refused.
    const glm::mat4 kept = mesh->worldMatrix;
    // One bad number refuses the whole call. Taking over just the valid zeros would already move
    // the box away from its anchor at (5, 10, 15).
    controller.setTransform(NAN, 0, 0, 0, 0, 0, 1, 1, 1);
    controller.setTransform(0, 0, 0, 0, INFINITY, 0, 1, 1, 1);
    EXPECT_EQ(mesh->worldMatrix, kept);
}

TEST_F(GizmoControllerPoses, HiddenOrDisabledIsNeverOver)
{
    Mesh* mesh = addBox({0, 0, 0}, {10, 10, 10});
    controller.bind(std::vector<Mesh*>{mesh});
    const glm::ivec2 onArrow = pixelOf(controller.anchorPoint + glm::vec3(35, 0, 0));
    camera.curX = onArrow.x;
    camera.curY = onArrow.y;
    controller.visible = true;
    // Being over while visible shows that the cursor is on the arrow, so the false answers after
    // it come from the controller's state.
    EXPECT_TRUE(controller.isMouseOver(&camera));
    controller.visible = false;
    EXPECT_FALSE(controller.isMouseOver(&camera));
    controller.setEnabled(false);
    EXPECT_FALSE(controller.isMouseOver(&camera));
    EXPECT_FALSE(controller.isMouseOver(nullptr));
}

TEST_F(GizmoControllerPoses, AChildSelectedWithItsParentMovesOnce)
{
    Mesh* parent = addBox({0, 0, 0}, {10, 10, 10});
    Mesh* child = scenetest::box("child", {0, 0, 0}, {2, 2, 2});
    // Both links are set by hand: the child reaches the scene through its parent and is not added
    // on its own.
    child->parent = parent;
    parent->children.push_back(child);
    parent->setTransform(parent->worldMatrix, true); // children follow
    controller.bind(std::vector<Mesh*>{parent, child});
    controller.visible = true;
    const glm::vec3 childBefore = child->getWorldBounds().getCenter();
    const glm::vec3 anchor = controller.anchorPoint;
    // Drag the X arrow 30 to the right.
    frame(anchor + glm::vec3(30, 0, 0), true);
    ASSERT_TRUE(IsGizmoActivate());
    for (int step = 1; step <= 3; ++step)
        frame(anchor + glm::vec3(30 + 10 * step, 0, 0), true);
    frame(anchor + glm::vec3(60, 0, 0), false);
    EXPECT_TRUE(scenetest::near(child->getWorldBounds().getCenter(),
                                childBefore + glm::vec3(30, 0, 0), 1e-3f));
}

TEST_F(GizmoControllerPoses, AMeshTheSceneNoLongerHoldsUnbinds)
{
    Mesh* kept = addBox({0, 0, 0}, {10, 10, 10});
    Mesh* gone = addBox({20, 0, 0}, {30, 10, 10});
    controller.bind(std::vector<Mesh*>{kept, gone});
    controller.visible = true;
    scene.retire(gone); // as an undo of its import does
    frame({-90, -90, 0}, false);
    EXPECT_EQ(controller.boundMeshes, std::vector<Mesh*>{kept});
    // The start matrices must shrink together with the mesh list, or the remaining meshes would be
    // paired with the wrong poses.
    EXPECT_EQ(controller.bindWorldMatrices.size(), 1u);
    scene.retire(kept);
    // Retiring takes the mesh out of the scene; this call frees it, with no frame in between to
    // update the bound list.
    scene.releaseRetiredMeshes();
    // The dangling pointers are never followed.
    EXPECT_FALSE(controller.isMouseOver(&camera));
    // Still no frame since the release, so this call too has to check the bound meshes against the
    // scene before reading them. The frame after it leaves the list empty.
    controller.setTransform(1, 2, 3, 0, 0, 0, 1, 1, 1);
    frame({-90, -90, 0}, false);
    EXPECT_TRUE(controller.boundMeshes.empty());
}

} // namespace
