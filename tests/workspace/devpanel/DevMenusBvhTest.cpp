// The ray-casting and height-map tests of the "Image" menu over a
// workspace, and the knife helper's hierarchy they build: the split axis,
// the in-place partition and leaves that stay whole.
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/services/BVHHelper.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

namespace {

class DevMenusBvh : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        ASSERT_FALSE(scene()
                         .addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "")
                         .empty());
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("Image", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    HeadlessImGui imgui{1000.0f, 900.0f};
};

BVH::BVHHelper::Triangle triangleAt(float x)
{
    return {glm::vec3(x, 0, 0), glm::vec3(x + 0.1f, 1, 0), glm::vec3(x, 0, 1), glm::vec3(0.0f)};
}

} // namespace

TEST(DevMenusBvhHierarchy, ACubeIsSplitAlongXFirst)
{
    Mesh* cube = MeshHelper::createCube(glm::vec3(0.0f), glm::vec3(10.0f), glm::vec3(0.5f));
    BVH::BVHHelper helper;
    helper.LoadMeshes({cube});
    ASSERT_GT(helper.triangleCount, 2);
    const BVH::BVHHelper::Node& root = helper.nodes[static_cast<std::size_t>(helper.rootIndex)];
    ASSERT_EQ(root.count, 0);
    const BVH::BVHHelper::Node& left = helper.nodes[static_cast<std::size_t>(root.first)];
    const BVH::BVHHelper::Node& right = helper.nodes[static_cast<std::size_t>(root.first + 1)];
    // The triangles left of the middle in x went left, the rest right.
    ASSERT_GT(left.count, 0);
    ASSERT_GT(right.count, 0);
    for (int i = left.first; i < left.first + left.count; ++i)
        EXPECT_LT(helper.triangles[static_cast<std::size_t>(i)].centroid.x, 5.0f) << i;
    for (int i = right.first; i < right.first + right.count; ++i)
        EXPECT_GE(helper.triangles[static_cast<std::size_t>(i)].centroid.x, 5.0f) << i;
    delete cube;
}

TEST(DevMenusBvhHierarchy, PartitionAndLeaves)
{
    // Three triangles whose centroids all lie below the split: the meeting
    // triangle goes right untested, two stay left.
    BVH::BVHHelper helper;
    helper.triangles = {triangleAt(0.0f), triangleAt(1.0f), triangleAt(10.0f)};
    helper.triangleCount = 3;
    helper.Build();
    const BVH::BVHHelper::Node& root = helper.nodes[0];
    EXPECT_EQ(root.count, 0);
    EXPECT_EQ(helper.nodes[static_cast<std::size_t>(root.first)].count, 2);
    EXPECT_EQ(helper.nodes[static_cast<std::size_t>(root.first + 1)].count, 1);

    // One triangle: a root leaf.
    BVH::BVHHelper single;
    single.triangles = {triangleAt(0.0f)};
    single.triangleCount = 1;
    single.Build();
    EXPECT_EQ(single.nodesUsed, 1);
    EXPECT_EQ(single.nodes[0].count, 1);

    // All on one side of the middle: the node stays a leaf.
    BVH::BVHHelper stacked;
    stacked.triangles = {triangleAt(0.0f), triangleAt(0.0f), triangleAt(0.0f), triangleAt(0.0f)};
    stacked.triangleCount = 4;
    stacked.Build();
    EXPECT_EQ(stacked.nodesUsed, 1);
    EXPECT_EQ(stacked.nodes[0].count, 4);
}

TEST_F(DevMenusBvh, CpuRayOverAPlatePrintsItsDistance)
{
    Mesh* plate = scene().addToCoordinate(
        MeshHelper::createCube(glm::vec3(-20, -20, 0), glm::vec3(20, 20, 5), glm::vec3(0.5f)));
    ASSERT_NE(plate, nullptr);
    // Nothing selected: nothing printed.
    testing::internal::CaptureStdout();
    pick("test cpu bvh");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("test distance"), std::string::npos);

    scene().selectMeshes({plate}, true);
    testing::internal::CaptureStdout();
    pick("test cpu bvh");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("test distance is 99995.000000\n"), std::string::npos) << printed;
}

TEST_F(DevMenusBvh, HeightMapGenerationRunsWithoutASelection)
{
    EXPECT_NO_THROW(pick("test heightmap generation"));
    imgui.frame([this] { runDeveloperPanel(*app); });
}
