// The "Scene" menu clicked in headless frames over a workspace: the test
// scene file saved, cleared and loaded again, mirrored copies, supports,
// colours, click creators and the exception item.
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test runs with the process's current directory inside its own temporary folder, so a scene
// file saved under a bare name lands there and not in the directory the tests were started from.
class DevMenusObjects : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        // Installed before the base class builds the workspace, because the panel's hooks are used
        // while an Application is constructed. Installing it afterwards would leave this workspace
        // without them.
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        // The active coordinate system the menu's meshes go into.
        ASSERT_FALSE(scene()
                         .addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "")
                         .empty());
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        // The workspace goes first, while the hooks are still in place; they are then emptied so
        // that a later test can start without the panel. The old directory is restored last, but
        // still before the folder member is destroyed with the fixture, so the process is never
        // left in a deleted directory.
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
        QDir::setCurrent(previous);
    }
    // A failed ASSERT here returns from this helper only: the failure is recorded, but the calling
    // test goes on to its next line.
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("Scene", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    Mesh* addCube(const char* name, const glm::vec3& a, const glm::vec3& b)
    {
        Mesh* cube = MeshHelper::createCube(a, b, glm::vec3(0.5f));
        cube->name = name;
        return scene().addToCoordinate(cube);
    }
    // Looks only at the direct children of each coordinate system, in child order. Meshes in
    // layers or deeper in the tree are not found.
    std::vector<Mesh*> named(const std::string& name)
    {
        std::vector<Mesh*> out;
        for (AxisNodeMesh* node : scene().getCoordinates())
            if (node)
                for (Mesh* child : node->children)
                    if (child && child->name == name)
                        out.push_back(child);
        return out;
    }
    QTemporaryDir folder;
    QString previous;
    HeadlessImGui imgui{1000.0f, 700.0f};
};

} // namespace

TEST_F(DevMenusObjects, SaveClearAndLoadRestoreTheScene)
{
    ASSERT_NE(addCube("kept cube", glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)), nullptr);
    pick("SaveScene");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("test.bin")));
    ASSERT_EQ(named("kept cube").size(), 1u);
    pick("ClearScene");
    EXPECT_TRUE(named("kept cube").empty());
    pick("LoadScene");
    ASSERT_EQ(named("kept cube").size(), 1u);
    // Fetched anew, since the pointer from before ClearScene belongs to the mesh that was removed.
    // The corners (1, 2, 3) and (4, 5, 6) give the centre (2.5, 3.5, 4.5).
    Mesh* back = named("kept cube").front();
    const glm::AABB box = back->getWorldBounds();
    EXPECT_NEAR(box.getCenter().x, 2.5f, 1e-4f);
    EXPECT_NEAR(box.getCenter().z, 4.5f, 1e-4f);
}

TEST_F(DevMenusObjects, MirrorAxisGivesThreeDifferentCopies)
{
    Mesh* cube = addCube("cube", glm::vec3(2, 3, 4), glm::vec3(4, 5, 6));
    ASSERT_NE(cube, nullptr);
    scene().selectMeshes({cube}, true);
    pick("MirrorAxisX");
    pick("MirrorAxisY");
    pick("MirrorAxisZ");
    // The three copies share one name, so only their order tells them apart: X, Y, Z as picked.
    // Each is a single reflection of the cube, which holds only while the cube itself stays
    // selected between the picks.
    const std::vector<Mesh*> copies = named(MeshHelper::makeMirrorCloneName("cube"));
    ASSERT_EQ(copies.size(), 3u);
    // The centre is (3, 4, 5), so the copies are expected at (-3, 4, 5), (3, -4, 5) and (3, 4,
    // -5). With a zero coordinate, one of the mirrors would not move the centre at all.
    const glm::vec3 centre = cube->getWorldBounds().getCenter();
    const glm::vec3 expected[3] = {{-centre.x, centre.y, centre.z},
                                   {centre.x, -centre.y, centre.z},
                                   {centre.x, centre.y, -centre.z}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 c = copies[static_cast<std::size_t>(i)]->getWorldBounds().getCenter();
        EXPECT_NEAR(c.x, expected[i].x, 1e-3f);
        EXPECT_NEAR(c.y, expected[i].y, 1e-3f);
        EXPECT_NEAR(c.z, expected[i].z, 1e-3f);
    }
    // The selected mesh stays where it was; an empty selection mirrors nothing.
    EXPECT_NEAR(cube->getWorldBounds().getCenter().x, 3.0f, 1e-4f);
    scene().unselectMeshes();
    pick("MirrorSelfX");
    EXPECT_EQ(named(MeshHelper::makeMirrorCloneName("cube")).size(), 3u);
}

TEST_F(DevMenusObjects, SupportsShapesAndColours)
{
    pick("add TriSupport test");
    pick("add CuboidSupport test");
    // Counts both items together, as the name is shared; it does not tell which item added which
    // mesh.
    EXPECT_EQ(named("testtrisupport").size(), 2u);

    Mesh* a = addCube("a", glm::vec3(0), glm::vec3(1));
    Mesh* b = addCube("b", glm::vec3(2), glm::vec3(3));
    Mesh* c = addCube("c", glm::vec3(4), glm::vec3(5));
    scene().selectMeshes({a, b, c}, true);
    pick("SetColorRed");
    // Mixed into each material by the mesh's colour-mix factor (1 here).
    for (Mesh* m : {a, b, c}) {
        ASSERT_EQ(m->colorMix, 1.0);
        EXPECT_EQ(m->lastColor, glm::vec3(1, 0, 0)) << m->name;
    }
}

TEST_F(DevMenusObjects, ClickCreatorsAccumulateUntilTheModeIsLeft)
{
    // Picked twice on purpose: the second pick must append its callback and not replace the first.
    pick("create Mouse pick Rect");
    pick("create Mouse pick Rect");
    EXPECT_EQ(app->placementMode, Application::PlacementGraphic);
    ASSERT_EQ(app->graphicPlacementCallbacks.size(), 2u);
    AxisNodeMesh* node = scene().getCoordinateById(scene().currentCoordinateId);
    ASSERT_NE(node, nullptr);
    // Taken after the picks and before the callbacks run, so the two extra children can only come
    // from calling the creators, one each.
    const std::size_t children = node->children.size();
    for (const auto& creator : app->graphicPlacementCallbacks)
        creator(glm::vec3(5, 5, 0), 0, 0, false, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(node->children.size(), children + 2);
}

TEST_F(DevMenusObjects, CauseExceptionLeavesTheFrame)
{
    // The menu is opened in a separate step, so that only the click on the item itself is expected
    // to meet the exception.
    ASSERT_TRUE(imgui.click("Scene", [this] { runDeveloperPanel(*app); }));
    // The frame's hook catches it and the next frame is balanced.
    EXPECT_NO_THROW(imgui.click("CauseException", [this] { runDeveloperPanel(*app); }));
    imgui.frame([this] { runDeveloperPanel(*app); });
}
