// The work origin on a stock corner, end to end on a headless workspace: a
// coordinate system placed at a corner reaches the real gizmo collection
// through the scene view's hook, a stock resize and its undo carry the gizmo
// along, and the scene file keeps none of it.
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/TestPaths.h"

#include "render/gizmo/GizmoCollection.h"
#include "scene/SceneView.h"
#include "workspace/commands/ChangeGridCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void expectAt(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Every mesh name of the collection's making.
std::vector<std::string> gizmoNames(const GizmoCollection& collection)
{
    std::vector<std::string> names{"axis_axis"};
    for (const Mesh* marker : collection.axisMarkers)
        names.push_back(marker->name);
    return names;
}

class AxisGizmoStockRoad : public testing::Test
{
protected:
    AxisGizmoStockRoad()
        : workspace(glm::vec3(-50.0f, -30.0f, -10.0f), glm::vec3(50.0f, 30.0f, 10.0f)),
          collection(workspace.useRealGizmoCollection())
    {
        view.camera = workspace.mainCamera.get();
        view.mainScene = workspace.mainScene.get();
        view.selectAxis = [this](const glm::vec3& origin) { workspace.selectAxis(origin); };
        SceneView::install(&view);
    }
    ~AxisGizmoStockRoad() override { SceneView::install(nullptr); }

    HeadlessWorkspace workspace;
    GizmoCollection& collection;
    SceneView view;
};

} // namespace

TEST_F(AxisGizmoStockRoad, TheCornerOriginFollowsTheStockAndItsUndo)
{
    Scene& scene = *workspace.mainScene;
    auto* helper = dynamic_cast<AxisHelper*>(scene.getMeshByName("axishelper"));
    ASSERT_NE(helper, nullptr);
    ASSERT_NE(collection.axisGizmo, nullptr) << "axis.obj beside the test program";

    // The user's work origin at the front left top corner of the stock.
    const glm::vec3 corner(-50.0f, -30.0f, 10.0f);
    const std::string id = scene.addCoordinate(corner, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(collection.getSelectAxisId(), 3);
    expectAt(collection.axisGizmo->getPosWorld(), corner, "gizmo at the corner");
    expectAt(helper->selectedPosition, corner, "axis helper at the corner");
    EXPECT_EQ(collection.activeGizmo, collection.axisGizmo);

    ChangeGridCommand resize(&scene, glm::vec3(200.0f, 100.0f, 20.0f), true, true);
    resize.redo();
    expectAt(collection.axisGizmo->getPosWorld(), glm::vec3(-100.0f, -50.0f, 10.0f), "resized");
    expectAt(helper->selectedPosition, glm::vec3(-100.0f, -50.0f, 10.0f), "helper resized");
    EXPECT_EQ(collection.stockSize, glm::vec3(200.0f, 100.0f, 20.0f));
    resize.undo();
    expectAt(collection.axisGizmo->getPosWorld(), corner, "undone");
    expectAt(helper->selectedPosition, corner, "helper undone");
    EXPECT_EQ(collection.getSelectAxisId(), 3);

    // The scene file holds none of the gizmo's meshes.
    const std::string path = brenwick::test::testOutputDir() + "/stock.scene";
    std::string error;
    ASSERT_TRUE(workspace.saveScene(path, error)) << error;
    Scene reread;
    ASSERT_TRUE(reread.load(path, &error)) << error;
    for (const std::string& name : gizmoNames(collection))
        EXPECT_EQ(reread.getMeshByName(name), nullptr) << name;
    for (const auto& entry : reread.layers) {
        // The lambda takes the layer's name, which C++17 allows of a
        // variable only, not of a structured binding.
        const auto& layer = entry.first;
        for (Mesh* mesh : entry.second)
            mesh->traverse([&](Mesh* node) {
                EXPECT_NE(node->name.rfind("axis", 0), 0u) << layer << ": " << node->name;
            });
    }
}
