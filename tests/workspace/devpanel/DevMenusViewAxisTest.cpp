/*
 * Clicks items of the "Axis" and "Camera" menus in headless panel frames and checks what they
 * change in the scene, the camera and the height-field simulation. Tests that depend on the stock
 * set its size first through a grid command, because the items read it when they are clicked. New
 * coordinate systems are then judged by their world matrix, and the simulation by the size of its
 * height map.
 */
#include "render/core/Camera.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CDLOD.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <glm/geometric.hpp>

using Utility::ImGUIHelper;

namespace {

class DevMenusViewAxis : public WorkspaceFixture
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
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    // Runs the command's redo directly, and the command object is gone at the end of the
    // statement, so this size cannot be undone from here.
    void stock(float x, float y, float z)
    {
        ChangeGridCommand(app->scene.get(), glm::vec3(x, y, z), false, true).redo();
    }
    // Opens the menu and clicks the item, each with its own frames.
    void pick(const char* menu, const char* item)
    {
        ASSERT_TRUE(imgui.click(menu, [this] { runDeveloperPanel(*app); })) << menu;
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    // Relies on new coordinate systems being appended at the end of the list, which must not be
    // empty. Callers check first that the count has grown.
    AxisNodeMesh* newestCoordinate() { return scene().getCoordinates().back(); }
    HeadlessImGui imgui{1000.0f, 700.0f};
};

TEST_F(DevMenusViewAxis, CoordinatesSitAtTheStocksLeftEnd)
{
    stock(200.0f, 100.0f, 20.0f);
    struct Case
    {
        const char* label;
        float secondAxisY;
    };
    for (const Case& c :
         {Case{"add coord", 1.0f}, Case{"TestIdentityCoord", 1.0f}, Case{"TestNegYCoord", -1.0f}}) {
        // Counted anew in each pass, because the coordinate systems of earlier cases stay in the
        // scene.
        const std::size_t before = scene().getCoordinates().size();
        pick("Axis", c.label);
        ASSERT_EQ(scene().getCoordinates().size(), before + 1) << c.label;
        const glm::mat4 frame = newestCoordinate()->worldMatrix;
        // The stock is centred on the origin, so a length of 200 puts its left end at -200 / 2 =
        // -100.
        EXPECT_NEAR(frame[3].x, -100.0f, 1e-3f) << c.label;
        EXPECT_NEAR(frame[3].y, 0.0f, 1e-3f);
        // glm indexes a matrix by column: 0 to 2 are the axes, 3 is the origin. For axes X, Y, Z
        // the triple product below is 1; with the second axis at -Y it is -1.
        const glm::vec3 a(frame[0]);
        const glm::vec3 b(frame[1]);
        const glm::vec3 n(frame[2]);
        EXPECT_NEAR(glm::normalize(b).y, c.secondAxisY, 1e-4f) << c.label;
        // Left-handed when the second axis is turned round.
        const float handedness = glm::dot(glm::cross(a, b), n);
        EXPECT_EQ(handedness > 0.0f, c.secondAxisY > 0.0f) << c.label;
    }
}

TEST_F(DevMenusViewAxis, SimulationDisplayLaysTheStockOutInTenthsOfAMillimetre)
{
    stock(100.0f, 50.0f, 20.0f);
    // Switched off first, so that the check for perspective at the end shows the item turned it
    // on.
    app->camera->perspective = false;
    pick("Axis", "simulation display");
    ASSERT_NE(app->cdlod->heightMap, nullptr);
    // One cell is 0.1 mm: 100 / 0.1 = 1000, 50 / 0.1 = 500 and 20 / 0.1 = 200.
    EXPECT_EQ(app->cdlod->heightMap->getWidth(), 1000);
    EXPECT_EQ(app->cdlod->heightMap->getHeight(), 500);
    EXPECT_EQ(app->cdlod->heightMap->getDepth(), 200);
    EXPECT_FALSE(app->cdlod->is4Axis);
    EXPECT_TRUE(app->camera->perspective);

    pick("Axis", "simulation wireframe");
    EXPECT_TRUE(app->cdlod->wireframe);
}

TEST_F(DevMenusViewAxis, ASideBelowATenthGivesNoSimulationAndTheFrameGoesOn)
{
    // 0.05 mm is only half a cell, so this side cannot fill one, although the other two sides are
    // large enough.
    stock(0.05f, 50.0f, 20.0f);
    pick("Axis", "simulation display");
    EXPECT_EQ(app->cdlod->heightMap, nullptr);
    imgui.frame([this] { runDeveloperPanel(*app); });
    ImGUIHelper::LabelRect axis;
    EXPECT_TRUE(ImGUIHelper::get()->labelRect("Axis", axis));
}

TEST_F(DevMenusViewAxis, CameraViewsAndMousePoint)
{
    Camera& camera = *app->camera;
    // An arbitrary position that is not the home view; the test only asks that the eye has left
    // it.
    camera.eye = glm::vec3(5, 6, 7);
    pick("Camera", "ToHome");
    EXPECT_NE(camera.eye, glm::vec3(5, 6, 7));
    pick("Axis", "ShowMousePoint");
    EXPECT_TRUE(app->showMousePoint);
    pick("Axis", "HideMousePoint");
    EXPECT_FALSE(app->showMousePoint);
    const std::size_t lines = scene().layers["_unnamed_"].size();
    pick("Camera", "ShowFrustum");
    EXPECT_EQ(scene().layers["_unnamed_"].size(), lines + 1);
}

} // namespace
