// The "LeftMouse" and "Contour" menus clicked in headless frames over a
// workspace: the left-button mode, one holding tab per contour run (the
// uncalled members add theirs), and the drill symbol at the selection's
// common centre.
#include "scene/AxisNodeMesh.h"
#include "scene/DrillGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

using Utility::ImGUIHelper;

namespace {

// Clicks the menu items and checks what they leave behind: the application's mouse mode, the
// support list of the generator's path helper, and the drill meshes under the coordinate systems.
// The contour test assigns a path helper before it calls tabs(), which dereferences that pointer
// without a check. Drill symbols are recognised by their geometry type, so the rectangles added as
// input do not count. As in the clicks themselves, each redraw goes through runDeveloperPanel.
class DevMenusContour : public WorkspaceFixture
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
    void pick(const char* menu, const char* item)
    {
        ASSERT_TRUE(imgui.click(menu, [this] { runDeveloperPanel(*app); })) << menu;
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    Mesh* addRect(const glm::vec3& centre, float side)
    {
        return scene().addToCoordinate(MeshHelper::createRect(centre, side, side, false));
    }
    std::vector<Mesh*> drillSymbols()
    {
        // The cast gives null for other geometry, which filters out plain rectangles. Symbols keep
        // the order of the children, and the drill test relies on that when it takes index 1 as
        // the later one.
        std::vector<Mesh*> out;
        for (AxisNodeMesh* node : scene().getCoordinates())
            for (Mesh* child : node->children)
                if (child && dynamic_cast<DrillGeometry*>(child->geometry.get()))
                    out.push_back(child);
        return out;
    }
    // The holding tabs the generator's contour runs use.
    const OffsetEngine::SupportList& tabs() { return app->pathGenerator->pathHelper->supports; }
    HeadlessImGui imgui{1000.0f, 700.0f};
};

} // namespace

TEST_F(DevMenusContour, LeftMouseSwitchesTheButtonMode)
{
    EXPECT_EQ(app->mouseMode, 0);
    pick("LeftMouse", "Pan/Rotate(shift)");
    EXPECT_EQ(app->mouseMode, 1);
    // A frame without a click redraws the menus and must not write the mode back.
    imgui.frame([this] { runDeveloperPanel(*app); });
    EXPECT_EQ(app->mouseMode, 1);
    pick("LeftMouse", "Pick");
    EXPECT_EQ(app->mouseMode, 0);
}

TEST_F(DevMenusContour, EachRunClearsTheGeneratorAndAddsOneTab)
{
    // The generator's helper holds the tabs (the workspace gives it one when
    // it generates).
    app->pathGenerator->pathHelper = std::make_shared<PathHelper>();
    // Without a selection nothing runs.
    pick("Contour", "OneWay");
    EXPECT_TRUE(tabs().empty());

    Mesh* rect = addRect(glm::vec3(0.0f), 40.0f);
    ASSERT_NE(rect, nullptr);
    scene().selectMeshes({rect}, true);
    pick("Contour", "OneWay");
    pick("Contour", "OneWay");
    // Two clicks would leave two tabs if runs added up. One tab shows that the second run dropped
    // the first one's.
    ASSERT_EQ(tabs().size(), 1u);

    // These members are called directly, not through a menu click. The list goes from one tab to
    // three over the three calls, a net gain of two.
    ImGUIHelper::get()->test_contour_inner(*app);
    ImGUIHelper::get()->test_contour_outter(*app);
    ImGUIHelper::get()->test_contour_fill();
    EXPECT_EQ(tabs().size(), 3u);
}

TEST_F(DevMenusContour, DrillStandsAtTheCommonBoxCentre)
{
    // The boxes span x -35 to -25 and 40 to 60, so the common box has its centre at x = (-35 + 60)
    // / 2 = 12.5. The mean of the two mesh centres would be 10, so the sizes differ on purpose to
    // tell the two rules apart.
    Mesh* a = addRect(glm::vec3(-30, 10, 0), 10.0f);
    Mesh* b = addRect(glm::vec3(50, 30, 0), 20.0f);
    ASSERT_TRUE(a && b);
    scene().selectMeshes({a, b}, true);
    pick("Contour", "Drill");
    std::vector<Mesh*> symbols = drillSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    glm::AABB box = a->getWorldBounds();
    box.extend(b->getWorldBounds());
    const glm::vec3 expected = box.getCenter();
    // Column 3 of a glm matrix holds the translation, which is where the symbol stands in the
    // world.
    const glm::vec3 at = glm::vec3(symbols[0]->worldMatrix[3]);
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.x, 12.5f, 1e-3f); // between -35 and 60, not at either mesh

    // Nothing selected: at the origin.
    scene().unselectMeshes();
    pick("Contour", "Drill");
    symbols = drillSymbols();
    // The first symbol stays in the scene, so the count is two and the new one is at index 1.
    ASSERT_EQ(symbols.size(), 2u);
    const glm::vec3 origin = glm::vec3(symbols[1]->worldMatrix[3]);
    EXPECT_NEAR(glm::length(origin), 0.0f, 1e-4f);
}
