// The seam between the facade and the 3D workspace: what an unbound caller
// gets, what the headless workspace answers, the workspace owner's binding
// for exactly as long as it stands, and the seat the facade keeps the view
// it is handed in.
#include "tests/support/HeadlessWorkspace.h"
#include "workspace/Application.h"
#include "workspace/WorkspaceViewSeat.h"

#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"

#include <gtest/gtest.h>

namespace {

// All three points lie at z = 0, so the mesh has no height and any lift shows directly in its
// matrix.
Mesh* seamFlatSquare(const char* name)
{
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f),
                               glm::vec3(10.0f, 10.0f, 0.0f)};
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Vector2D);
    mesh->name = name;
    return mesh;
}

} // namespace

TEST(WorkspaceServicesSeam, UnboundOperationsEndQuietlyWithEmptyResults)
{
    // The checks below describe the unbound state, so no workspace may be standing when this test
    // starts.
    ASSERT_FALSE(WorkspaceServices::isBound());
    WorkspaceServices& commands = WorkspaceServices::get();
    EXPECT_EQ(commands.scene(), nullptr);
    EXPECT_EQ(commands.camera(), nullptr);
    EXPECT_EQ(commands.imageProgress(), nullptr);
    EXPECT_TRUE(commands.gridBox().isEmpty());
    WorkspaceView& idle = WorkspaceView::idle();
    EXPECT_EQ(idle.services().scene(), nullptr);
    EXPECT_EQ(idle.services().camera(), nullptr);
    EXPECT_EQ(idle.pathGenerator(), nullptr);
    EXPECT_TRUE(idle.services().gridBox().isEmpty());
    EXPECT_TRUE(idle.open(L"part.stl", LoadFormat::ByExtension, false).empty());
    std::string error;
    EXPECT_FALSE(idle.saveScene("scene.bin", error));
    EXPECT_FALSE(error.empty());
    // Cleared before each further call, so every failing operation has to write a message of its
    // own.
    error.clear();
    std::string bytes;
    EXPECT_FALSE(idle.sceneBytes(bytes, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(idle.loadScene("scene.bin", error));
    EXPECT_FALSE(error.empty());
    // A refused request returns false and must not call its callback, so a caller can treat false
    // as the end of the matter.
    bool answered = false;
    EXPECT_FALSE(idle.requestOffscreenPicture({"a"}, 8, 6, 2, false,
                                              [&](const QImage&) { answered = true; }));
    EXPECT_FALSE(answered);
    idle.setCreationMode(WorkspaceView::CreationModel);
    idle.addModelPlacement(
        [](const glm::vec3&, float, float, float, float, float, float, float, float, bool) {});
    // The setters above are accepted but leave no trace: the mode stays CreationNone and no
    // placement is counted, so one caller cannot affect the next through the idle view.
    EXPECT_EQ(idle.creationMode(), WorkspaceView::CreationNone);
    EXPECT_EQ(idle.modelPlacementCount(), 0u);
}

TEST(WorkspaceServicesSeam, HeadlessWorkspaceIsBoundWhileItLivesAndPlacesOpenedMeshes)
{
    {
        HeadlessWorkspace workspace(glm::vec3(-50.0f, -30.0f, -10.0f),
                                    glm::vec3(50.0f, 30.0f, 10.0f));
        // Addresses are compared, so get() must lead to this workspace's own services and not to
        // an equal-looking substitute.
        ASSERT_EQ(&WorkspaceServices::get(), &workspace.services());
        WorkspaceView& services = workspace;
        Scene* scene = services.services().scene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(workspace.coordinateId.empty());
        EXPECT_EQ(scene->currentCoordinateId, workspace.coordinateId);
        EXPECT_NE(scene->getMeshByName("axishelper"), nullptr);
        EXPECT_EQ(services.pathGenerator(), workspace.generator.get());
        const glm::AABB grid = services.services().gridBox();
        EXPECT_FLOAT_EQ(grid.min.x, -50.0f);
        EXPECT_FLOAT_EQ(grid.max.z, 10.0f);

        std::vector<std::wstring> asked;
        // Replaces the reading of a file. One path yields two meshes, so one open must return two
        // ids while the loader is asked just once.
        workspace.loader = [&](const std::wstring& path, LoadFormat, std::string&) {
            asked.push_back(path);
            return std::vector<Mesh*>{seamFlatSquare("a"), seamFlatSquare("b")};
        };
        // Lifted: flat content rises by half the grid's height.
        const std::vector<std::string> ids = services.open(L"a.dxf", LoadFormat::ByExtension, true);
        ASSERT_EQ(ids.size(), 2u);
        EXPECT_EQ(asked, std::vector<std::wstring>{L"a.dxf"});
        Mesh* first = scene->getMeshById(ids[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->parent,
                  static_cast<Mesh*>(scene->getCoordinateById(workspace.coordinateId)));
        // The grid runs from z = -10 to 10, a height of 20, and half of it is 10. The mesh's own
        // points stay at 0, the lift is in its matrix.
        EXPECT_FLOAT_EQ(first->localMatrix[3].z, 10.0f);

        // The loader reports failure through the text and an empty list. open() passes on only the
        // empty list, and the reason is fetched afterwards with openError().
        workspace.loader = [](const std::wstring&, LoadFormat, std::string& error) {
            error = "The file is truncated.";
            return std::vector<Mesh*>();
        };
        EXPECT_TRUE(services.open(L"bad.stl", LoadFormat::ByExtension, false).empty());
        EXPECT_EQ(services.openError(), "The file is truncated.");
    }
    EXPECT_FALSE(WorkspaceServices::isBound());
}

TEST(WorkspaceServicesSeam, TheWorkspaceOwnerAnswersWhileItStands)
{
    {
        Application app(800, 600);
        ASSERT_TRUE(WorkspaceServices::isBound());
        ASSERT_NE(app.workspaceView, nullptr);
        WorkspaceView& services = *app.workspaceView;
        ASSERT_EQ(&WorkspaceServices::get(), &services.services());
        // The view hands out the very objects the owner holds, so these pointers are good only
        // while the owner stands.
        EXPECT_EQ(services.services().scene(), app.scene.get());
        EXPECT_EQ(services.services().camera(), app.camera.get());
        EXPECT_EQ(services.pathGenerator(), app.pathGenerator.get());
        EXPECT_NE(services.services().imageProgress(), nullptr);
        EXPECT_FALSE(services.services().gridBox().isEmpty());

        services.setBackgroundColor(glm::vec3(0.1f, 0.2f, 0.3f));
        EXPECT_FLOAT_EQ(app.backgroundColor.y, 0.2f);
        services.setCenterToCenterMode(2);
        EXPECT_EQ(app.centerToCenterMode, 2);
        services.setCreationMode(WorkspaceView::CreationGraphic);
        services.addGraphicPlacement(
            [](const glm::vec3&, float, float, bool, float, float, float, float, float, float) {});
        // The view and the owner have separate enumerations for the mode. CreationGraphic must
        // arrive as PlacementGraphic, so a change to one needs the other checked.
        EXPECT_EQ(app.placementMode, Application::PlacementGraphic);
        EXPECT_EQ(app.graphicPlacementCallbacks.size(), 1u);

        bool answered = false;
        EXPECT_TRUE(services.requestOffscreenPicture({"a"}, 8, 6, 2, false,
                                                     [&](const QImage&) { answered = true; }));
        // True means the request was accepted, not drawn: it waits in the owner, and no frame runs
        // in this test. Cancelling drops it without calling the callback, so answered stays false.
        EXPECT_TRUE(app.hasOffscreenRequest());
        services.cancelOffscreenPicture();
        EXPECT_FALSE(app.hasOffscreenRequest());
        EXPECT_FALSE(answered);
    }
    EXPECT_FALSE(WorkspaceServices::isBound());
}

// The facade's seat: one view at a time, told to the listeners on each
// take, left by a view that goes and by a view another seat takes.
TEST(WorkspaceViewSeat, HoldsTheViewItTakesUntilTheViewGoes)
{
    WorkspaceViewSeat seat;
    std::vector<WorkspaceView*> heard;
    // Declared ahead of the first listener, which captures it by reference. The real id arrives
    // with the second addListener, before the first take makes the listener read it.
    int second = 0;
    const int first = seat.addListener([&](WorkspaceView& taken) {
        heard.push_back(&taken);
        // A listener that takes out the next one: it is not told any more.
        seat.removeListener(second);
    });
    second = seat.addListener([&](WorkspaceView&) { ADD_FAILURE() << "removed before the take"; });
    {
        HeadlessWorkspace workspace;
        EXPECT_EQ(seat.view(), nullptr);
        seat.take(&workspace);
        EXPECT_EQ(seat.view(), &workspace);
        ASSERT_EQ(heard, std::vector<WorkspaceView*>{&workspace});
    }
    EXPECT_EQ(seat.view(), nullptr) << "the view left the seat as it went";
    // Taking nothing tells no one.
    seat.take(nullptr);
    EXPECT_EQ(heard.size(), 1u);

    seat.removeListener(first);
    HeadlessWorkspace workspace;
    seat.take(&workspace);
    // The take itself works without listeners. The count stays at 1 because the only remaining one
    // was removed.
    EXPECT_EQ(heard.size(), 1u);
    {
        WorkspaceViewSeat other;
        // Taking a view that sits elsewhere moves it: the new seat gets it and the old one is
        // emptied, with no explicit release by the caller.
        other.take(&workspace);
        EXPECT_EQ(other.view(), &workspace);
        EXPECT_EQ(seat.view(), nullptr) << "a view sits in one seat at a time";
    }
    // The other seat went first: the view outlives it without a trace.
    seat.take(&workspace);
    HeadlessWorkspace later;
    // Replaces a view that is still alive. At the end later and workspace are destroyed before
    // seat, so each can still leave it.
    seat.take(&later);
    EXPECT_EQ(seat.view(), &later);
}

// With the real controller the headless workspace's gizmo answers as the
// view's does: the anchor follows the anchor mode, a drawing gets the planar
// form and typed values move the bound mesh.
TEST(WorkspaceServicesSeam, TheRealControllerAnswersTheGizmosQuestions)
{
    HeadlessWorkspace workspace;
    auto* geometry = new Geometry();
    // Two opposite corners are enough for a box of 10 by 20 by 30, whose centre is (5, 10, 15).
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 30.0f)};
    auto* box = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    // The points were written straight into the geometry, so the box is brought up to date before
    // an anchor is taken from it.
    box->updateBoundingBox();
    ASSERT_TRUE(workspace.mainScene->add("models", box));
    Mesh* square = seamFlatSquare("square");
    ASSERT_TRUE(workspace.mainScene->add("drawings", square));

    // The recording puts the gizmo at the box's centre whatever the mode.
    workspace.setGizmoAnchorMode(5);
    workspace.bindGizmo({box});
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(5, 10, 15, 1));

    Gizmo::GizmoController& controller = workspace.useRealGizmoController();
    // Bound again after the switch, so the real controller places the gizmo. Mode 5 now counts:
    // half of 10, half of 20 and the full 30 give (5, 10, 30).
    workspace.bindGizmo({box});
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(5, 10, 30, 1)) << "the top's centre";
    EXPECT_EQ(controller.boundMeshes, std::vector<Mesh*>{box});
    EXPECT_FALSE(workspace.gizmoPlanar());
    workspace.setGizmoAnchorMode(12);
    // The anchor is worked out anew by rebinding the same meshes under the new mode.
    workspace.rebindGizmo();
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(0, 0, 0, 1)) << "the lowest corner";

    // The first three values are the position. The anchor lies on the mesh's origin, so (1, 2, 3)
    // becomes its translation unchanged, while the zeros and ones leave the rest as it was.
    workspace.setGizmoTransform({1, 2, 3, 0, 0, 0, 1, 1, 1});
    EXPECT_EQ(box->worldMatrix[3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(workspace.gizmoTransforms.size(), 1u) << "still recorded";

    workspace.bindGizmo({square});
    EXPECT_TRUE(workspace.gizmoPlanar());
    // The expected value is asked from planarOperation and not written as a number, so the test
    // follows that mapping if it changes.
    EXPECT_EQ(workspace.gizmoOperation(), Gizmo::GizmoController::planarOperation(7));
    workspace.setGizmoEnabled(false);
    EXPECT_FALSE(workspace.gizmoEnabled());
    // Disabling has to reach the controller as well, not only the workspace's own answer.
    EXPECT_FALSE(controller.visible);
}
