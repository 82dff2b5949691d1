// "test slice z" of the "Image" menu over a workspace: queued behind the
// frame, nothing without checked operations, an active coordinate system
// or a usable stock, and the block itself from a program without moves.
#include "model/RotationVReliefPath.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"
#include "workspace/devpanel/SelectedOperations.h"

namespace {

class DevMenusImage : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        setSelectedOperationsProvider({});
        ProjectManager::getInstance().resetProjectInfo();
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("Image", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    int rebuiltMeshes()
    {
        int n = 0;
        for (AxisNodeMesh* node : scene().getCoordinates())
            for (Mesh* child : node->children)
                n += child && child->name == "DexelVoxelMeshImGui" ? 1 : 0;
        return n;
    }
    HeadlessImGui imgui{1000.0f, 900.0f};
};

} // namespace

TEST_F(DevMenusImage, TestSliceZIsQueuedAndNeedsCheckedOperations)
{
    int asked = 0;
    setSelectedOperationsProvider([&] {
        ++asked;
        return QList<Paths*>();
    });
    ASSERT_TRUE(imgui.click("Image", [this] { runDeveloperPanel(*app); }));
    // The click frame queues the rebuild; it runs after the panel is built.
    ASSERT_TRUE(imgui.click("test slice z", [this] { runDeveloperPanel(*app); }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rebuiltMeshes(), 0);
    // Without a provider the list is empty too.
    setSelectedOperationsProvider({});
    pick("test slice z");
    EXPECT_EQ(rebuiltMeshes(), 0);
}

TEST_F(DevMenusImage, TheFinalStockLandsOnTheStockBox)
{
    RotationVReliefPath operation;
    setSelectedOperationsProvider([&] { return QList<Paths*>{&operation}; });
    // No coordinate system active.
    pick("test slice z");
    EXPECT_EQ(rebuiltMeshes(), 0);

    ASSERT_FALSE(
        scene().addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "").empty());
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    stock.StockShape = static_cast<StockShapeType>(1);
    stock.width = 0.0;
    pick("test slice z");
    EXPECT_EQ(rebuiltMeshes(), 0);

    // An operation never computed exports the stock and no moves: the final
    // stock is the whole block, placed on the stock box.
    stock.length = 20.0;
    stock.width = 10.0;
    stock.height = 4.0;
    testing::internal::CaptureStdout();
    pick("test slice z");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rebuiltMeshes(), 1);
    Mesh* mesh = nullptr;
    for (AxisNodeMesh* node : scene().getCoordinates())
        for (Mesh* child : node->children)
            if (child && child->name == "DexelVoxelMeshImGui")
                mesh = child;
    ASSERT_NE(mesh, nullptr);
    mesh->syncTransform();
    const glm::vec3 at(mesh->worldMatrix[3]);
    EXPECT_NEAR(at.x, -10.0f, 1e-4f);
    EXPECT_NEAR(at.y, -5.0f, 1e-4f);
    EXPECT_NEAR(at.z, -2.0f, 1e-4f);
}
