// The seam between the facade and the 3D workspace: what an unbound caller
// gets, what the headless workspace answers, and the workspace owner's
// binding for exactly as long as it stands.
#include "tests/support/HeadlessWorkspace.h"
#include "workspace/Application.h"
#include "workspace/FacadeReach.h"

#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"

#include <gtest/gtest.h>

namespace {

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
    ASSERT_FALSE(WorkspaceServices::isBound());
    ASSERT_EQ(facadereach::view(), nullptr);
    WorkspaceServices& commands = WorkspaceServices::get();
    EXPECT_EQ(commands.scene(), nullptr);
    EXPECT_EQ(commands.camera(), nullptr);
    EXPECT_EQ(commands.imageProgress(), nullptr);
    EXPECT_TRUE(commands.gridBox().isEmpty());
    WorkspaceView& idle = WorkspaceView::idle();
    EXPECT_EQ(idle.scene(), nullptr);
    EXPECT_EQ(idle.camera(), nullptr);
    EXPECT_EQ(idle.pathGenerator(), nullptr);
    EXPECT_TRUE(idle.gridBox().isEmpty());
    EXPECT_TRUE(idle.open(L"part.stl", LoadFormat::ByExtension, false).empty());
    std::string error;
    EXPECT_FALSE(idle.saveScene("scene.bin", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    std::string bytes;
    EXPECT_FALSE(idle.sceneBytes(bytes, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(idle.loadScene("scene.bin", error));
    EXPECT_FALSE(error.empty());
    bool answered = false;
    EXPECT_FALSE(idle.requestOffscreenPicture({"a"}, 8, 6, 2, false,
                                              [&](const QImage&) { answered = true; }));
    EXPECT_FALSE(answered);
    idle.setCreationMode(WorkspaceView::CreationModel);
    idle.addModelPlacement(
        [](const glm::vec3&, float, float, float, float, float, float, float, float, bool) {});
    EXPECT_EQ(idle.creationMode(), WorkspaceView::CreationNone);
    EXPECT_EQ(idle.modelPlacementCount(), 0u);
}

TEST(WorkspaceServicesSeam, HeadlessWorkspaceIsBoundWhileItLivesAndPlacesOpenedMeshes)
{
    {
        HeadlessWorkspace workspace(glm::vec3(-50.0f, -30.0f, -10.0f),
                                    glm::vec3(50.0f, 30.0f, 10.0f));
        ASSERT_EQ(&WorkspaceServices::get(), &workspace);
        ASSERT_EQ(facadereach::view(), &workspace);
        WorkspaceView& services = *facadereach::view();
        Scene* scene = services.scene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(workspace.coordinateId.empty());
        EXPECT_EQ(scene->currentCoordinateId, workspace.coordinateId);
        EXPECT_NE(scene->getMeshByName("axishelper"), nullptr);
        EXPECT_EQ(services.pathGenerator(), workspace.generator.get());
        const glm::AABB grid = services.gridBox();
        EXPECT_FLOAT_EQ(grid.min.x, -50.0f);
        EXPECT_FLOAT_EQ(grid.max.z, 10.0f);

        std::vector<std::wstring> asked;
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
        EXPECT_FLOAT_EQ(first->localMatrix[3].z, 10.0f);

        workspace.loader = [](const std::wstring&, LoadFormat, std::string& error) {
            error = "The file is truncated.";
            return std::vector<Mesh*>();
        };
        EXPECT_TRUE(services.open(L"bad.stl", LoadFormat::ByExtension, false).empty());
        EXPECT_EQ(services.openError(), "The file is truncated.");
    }
    EXPECT_FALSE(WorkspaceServices::isBound());
    EXPECT_EQ(facadereach::view(), nullptr);
}

TEST(WorkspaceServicesSeam, TheWorkspaceOwnerAnswersWhileItStands)
{
    {
        Application app(800, 600);
        ASSERT_TRUE(WorkspaceServices::isBound());
        ASSERT_NE(facadereach::view(), nullptr);
        ASSERT_EQ(&WorkspaceServices::get(), facadereach::view());
        WorkspaceView& services = *facadereach::view();
        EXPECT_EQ(services.scene(), app.scene.get());
        EXPECT_EQ(services.camera(), app.camera.get());
        EXPECT_EQ(services.pathGenerator(), app.pathGenerator.get());
        EXPECT_NE(services.imageProgress(), nullptr);
        EXPECT_FALSE(services.gridBox().isEmpty());

        services.setBackgroundColor(glm::vec3(0.1f, 0.2f, 0.3f));
        EXPECT_FLOAT_EQ(app.backgroundColor.y, 0.2f);
        services.setCenterToCenterMode(2);
        EXPECT_EQ(app.centerToCenterMode, 2);
        services.setCreationMode(WorkspaceView::CreationGraphic);
        services.addGraphicPlacement(
            [](const glm::vec3&, float, float, bool, float, float, float, float, float, float) {});
        EXPECT_EQ(app.placementMode, Application::PlacementGraphic);
        EXPECT_EQ(app.graphicPlacementCallbacks.size(), 1u);

        bool answered = false;
        EXPECT_TRUE(services.requestOffscreenPicture({"a"}, 8, 6, 2, false,
                                                     [&](const QImage&) { answered = true; }));
        EXPECT_TRUE(app.hasOffscreenRequest());
        services.cancelOffscreenPicture();
        EXPECT_FALSE(app.hasOffscreenRequest());
        EXPECT_FALSE(answered);
    }
    EXPECT_FALSE(WorkspaceServices::isBound());
    EXPECT_EQ(facadereach::view(), nullptr);
}

TEST(WorkspaceServicesSeam, BindListenersHearEveryBindUntilRemoved)
{
    std::vector<WorkspaceView*> heard;
    int second = 0;
    const int first = WorkspaceView::addBindListener([&](WorkspaceView& bound) {
        heard.push_back(&bound);
        // A listener that takes out the next one: it is not told any more.
        WorkspaceView::removeBindListener(second);
    });
    second = WorkspaceView::addBindListener(
        [&](WorkspaceView&) { ADD_FAILURE() << "removed before the bind reached it"; });
    {
        HeadlessWorkspace workspace;
        ASSERT_EQ(heard, std::vector<WorkspaceView*>{&workspace});
    }
    // Unbinding and binding nothing tell no one.
    WorkspaceView::bind(nullptr);
    EXPECT_EQ(heard.size(), 1u);
    WorkspaceView::removeBindListener(first);
    {
        HeadlessWorkspace workspace;
    }
    EXPECT_EQ(heard.size(), 1u);
}

// With the real controller the headless workspace's gizmo answers as the
// view's does: the anchor follows the anchor mode, a drawing gets the planar
// form and typed values move the bound mesh.
TEST(WorkspaceServicesSeam, TheRealControllerAnswersTheGizmosQuestions)
{
    HeadlessWorkspace workspace;
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 30.0f)};
    auto* box = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    box->updateBoundingBox();
    ASSERT_TRUE(workspace.mainScene->add("models", box));
    Mesh* square = seamFlatSquare("square");
    ASSERT_TRUE(workspace.mainScene->add("drawings", square));

    // The recording puts the gizmo at the box's centre whatever the mode.
    workspace.setGizmoAnchorMode(5);
    workspace.bindGizmo({box});
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(5, 10, 15, 1));

    Gizmo::GizmoController& controller = workspace.useRealGizmoController();
    workspace.bindGizmo({box});
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(5, 10, 30, 1)) << "the top's centre";
    EXPECT_EQ(controller.boundMeshes, std::vector<Mesh*>{box});
    EXPECT_FALSE(workspace.gizmoPlanar());
    workspace.setGizmoAnchorMode(12);
    workspace.rebindGizmo();
    EXPECT_EQ(workspace.gizmoMatrix()[3], glm::vec4(0, 0, 0, 1)) << "the lowest corner";

    workspace.setGizmoTransform({1, 2, 3, 0, 0, 0, 1, 1, 1});
    EXPECT_EQ(box->worldMatrix[3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(workspace.gizmoTransforms.size(), 1u) << "still recorded";

    workspace.bindGizmo({square});
    EXPECT_TRUE(workspace.gizmoPlanar());
    EXPECT_EQ(workspace.gizmoOperation(), Gizmo::GizmoController::planarOperation(7));
    workspace.setGizmoEnabled(false);
    EXPECT_FALSE(workspace.gizmoEnabled());
    EXPECT_FALSE(controller.visible);
}
