// The "VoxelSimulation" menu through headless panel frames over a workspace
// built without a GL context.
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/prototypes/VoxelNodeManager.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

namespace {

class VoxelPipelineHostMenu : public WorkspaceFixture
{
protected:
    // No coordinate system is added here, so the menu's items run without one that the fixture has
    // made active.
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("VoxelSimulation", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    // Searches the layers, not the children of coordinate systems. rfind with position 0 can match
    // only at the start, so "spheremesh2" counts and "my spheremesh" does not.
    int spheres()
    {
        int n = 0;
        for (auto& [layer, meshes] : scene().layers)
            for (Mesh* m : meshes)
                n += m->name.rfind("spheremesh", 0) == 0 ? 1 : 0;
        return n;
    }
    HeadlessImGui imgui{1000.0f, 700.0f};
};

TEST_F(VoxelPipelineHostMenu, VisibleAndPlayBeforeInitOnlyFlip)
{
    voxel::VoxelNodeManager& m = *app->voxelNodeManager;
    EXPECT_FALSE(m.visible);
    pick("visible");
    EXPECT_TRUE(m.visible);
    // Making the simulation visible must not create the tool mesh as long as Init has not run.
    EXPECT_EQ(scene().getMeshByName("voxel_tool"), nullptr);
    pick("toggle play");
    EXPECT_TRUE(m.playing);
    EXPECT_FALSE(m.isInitialised());
}

TEST_F(VoxelPipelineHostMenu, InitBuildsTheStockInTenthsOfAMillimetre)
{
    // The grid has to be set before Init, which takes the stock's size from it: 10 / 0.1 = 100
    // voxels in X and Y, 5 / 0.1 = 50 in Z.
    ChangeGridCommand(app->scene.get(), glm::vec3(10.0f, 10.0f, 5.0f), false, true).redo();
    pick("Init");
    voxel::VoxelNodeManager& m = *app->voxelNodeManager;
    ASSERT_TRUE(m.isInitialised());
    EXPECT_EQ(m.node()->voxelsX, 100);
    EXPECT_EQ(m.node()->voxelsY, 100);
    EXPECT_EQ(m.node()->voxelsZ, 50);
    EXPECT_FLOAT_EQ(m.pipeline()->scale, 0.1f);
    // Kept to compare identity: a rebuilt node would have the same voxel counts, so the sizes
    // alone would not show that the second Init did nothing.
    voxel::VoxelNode* node = m.node();
    pick("Init"); // a second time changes nothing
    EXPECT_EQ(m.node(), node);
}

TEST_F(VoxelPipelineHostMenu, AddToolTwiceAndBlackBackground)
{
    // Compared against a starting count, so spheres already in the scene do not matter; each pick
    // must add another one.
    const int before = spheres();
    pick("add tool");
    pick("add tool");
    EXPECT_EQ(spheres(), before + 2);
    pick("setbackcolor black");
    EXPECT_EQ(app->backgroundColor, glm::vec3(0.0f));
}

TEST_F(VoxelPipelineHostMenu, ChangeGridWithoutTheTestObjectChangesNothingElse)
{
    // The precondition of the test: both redo and undo have to cope with a null helper, and
    // neither may create one.
    ASSERT_EQ(app->mcHelper, nullptr);
    ChangeGridCommand command(app->scene.get(), glm::vec3(120.0f, 80.0f, 30.0f), false, true);
    command.redo();
    // The box's diagonal is its extent along each axis, so its x is the 120 passed to the command.
    EXPECT_EQ(app->getGridSize().getDiagonal().x, 120.0f);
    command.undo();
    EXPECT_EQ(app->mcHelper, nullptr);
}

} // namespace
