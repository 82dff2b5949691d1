#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include "scene/Scene.h"

#include <QByteArray>

#include <stdexcept>

using Utility::ImGUIHelper;

namespace {

// The panel's hooks as the program installs them, with the switch of the
// environment given before the workspace is built.
class DevBarFrame : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        qputenv("BRENWICK_DEVELOPER_PANEL", "1");
        WorkspaceFixture::SetUp();
        qunsetenv("BRENWICK_DEVELOPER_PANEL");
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown(); // releases the panel
        developerPanelHooks() = {};
    }
    // A frame of the panel as the view's paint runs it.
    void panelFrame(float x = -1.0f, float y = -1.0f, bool down = false)
    {
        imgui.frame([this] { runDeveloperPanel(*app); }, x, y, down);
    }
    HeadlessImGui imgui{800.0f, 600.0f};
};

TEST_F(DevBarFrame, OnlyTheEnvironmentTurnsTheSwitchOn)
{
    EXPECT_TRUE(app->developerPanelVisible);
    struct Case
    {
        const char* value;
        bool on;
    };
    for (const Case& c :
         {Case{nullptr, false}, Case{"0", false}, Case{"yes", false}, Case{"1", true}}) {
        app.reset();
        if (c.value)
            qputenv("BRENWICK_DEVELOPER_PANEL", c.value);
        else
            qunsetenv("BRENWICK_DEVELOPER_PANEL");
        app = std::make_unique<Application>(640, 480);
        qunsetenv("BRENWICK_DEVELOPER_PANEL");
        EXPECT_EQ(app->developerPanelVisible, c.on) << (c.value ? c.value : "unset");
    }
}

TEST_F(DevBarFrame, SwitchedOffThereIsNoPanelAndEventsReachTheView)
{
    app->developerPanelVisible = false;
    ImGUIHelper::release();
    imgui.frame([&] {
        if (app->developerPanelVisible)
            runDeveloperPanel(*app);
    });
    EXPECT_EQ(ImGUIHelper::existing(), nullptr);
    EXPECT_EQ(ImGui::FindWindowByName("StatusBar"), nullptr);
    app->inputMouse(40, 8, -1, -1);
    EXPECT_EQ(app->camera->mouseX, 40);
    EXPECT_EQ(ImGUIHelper::existing(), nullptr);
}

TEST_F(DevBarFrame, TheBarSpansTheViewAndSwallowsThePointerOverItsItems)
{
    panelFrame();
    ImGUIHelper::LabelRect axis;
    ASSERT_TRUE(ImGUIHelper::get()->labelRect("Axis", axis));
    ImGUIHelper::LabelRect camera;
    ASSERT_TRUE(ImGUIHelper::get()->labelRect("Camera", camera));
    EXPECT_LT(camera.x1, axis.x0 + 1.0f); // the menus in their order
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("StatusBar")->Size.x, 800.0f);
    EXPECT_NE(ImGui::FindWindowByName("BottomStatusBar"), nullptr);

    // Over a title the view does not see the event; beside the bar it does.
    panelFrame(axis.centreX(), axis.centreY());
    app->inputMouse(static_cast<int>(axis.centreX()), static_cast<int>(axis.centreY()), -1, -1);
    EXPECT_NE(app->camera->mouseX, static_cast<int>(axis.centreX()));
    // Hovering is known a frame late: two frames after leaving the title.
    panelFrame(400.0f, 300.0f);
    panelFrame(400.0f, 300.0f);
    app->inputMouse(400, 300, -1, -1);
    EXPECT_EQ(app->camera->mouseX, 400);
}

namespace {

// The panel is drawn over a workspace; the bars take the ImGui display's
// width, not the workspace's.
class DevBarFrameNarrow : public WorkspaceFixture
{
};

} // namespace

TEST_F(DevBarFrameNarrow, ANarrowViewStillGetsBarsFiftyPixelsWide)
{
    HeadlessImGui imgui(30.0f, 200.0f);
    imgui.frame([this] {
        ImGUIHelper::get()->displayUI(*app);
        ImGUIHelper::get()->displayStatusBar();
    });
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("StatusBar")->Size.x, 50.0f);
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("BottomStatusBar")->Size.x, 50.0f);
    ImGUIHelper::release();
}

TEST_F(DevBarFrame, AQueuedItemClickedInTwoFramesRunsTwice)
{
    panelFrame();
    const std::size_t before = scene().getCoordinates().size();
    ASSERT_TRUE(imgui.click("Axis", [this] { runDeveloperPanel(*app); }));
    ASSERT_TRUE(imgui.click("add coord", [this] { runDeveloperPanel(*app); }));
    EXPECT_EQ(scene().getCoordinates().size(), before + 1);
    EXPECT_EQ(ImGUIHelper::get()->pendingCount(), 0u);
    ASSERT_TRUE(imgui.click("Axis", [this] { runDeveloperPanel(*app); }));
    ASSERT_TRUE(imgui.click("add coord", [this] { runDeveloperPanel(*app); }));
    EXPECT_EQ(scene().getCoordinates().size(), before + 2);
}

TEST_F(DevBarFrame, ReleaseDropsQueuedActionsUnrun)
{
    bool ran = false;
    ImGUIHelper* first = ImGUIHelper::get();
    first->pendingActions.push_back([&ran] { ran = true; });
    ImGUIHelper::release();
    EXPECT_FALSE(ran);
    EXPECT_EQ(ImGUIHelper::existing(), nullptr);
    EXPECT_EQ(ImGUIHelper::get()->pendingCount(), 0u);
}

TEST_F(DevBarFrame, AThrowingActionLeavesTheNextFrameBalanced)
{
    // A queued action that throws: the rest of the queue is dropped.
    bool later = false;
    ImGUIHelper::get()->pendingActions.push_back([] { throw std::runtime_error("queued"); });
    ImGUIHelper::get()->pendingActions.push_back([&later] { later = true; });
    panelFrame();
    EXPECT_FALSE(later);
    EXPECT_EQ(ImGUIHelper::get()->pendingCount(), 0u);

    // An inline item that throws inside an open window and menu.
    DeveloperPanelHooks& hooks = developerPanelHooks();
    const auto display = hooks.display;
    hooks.display = [display](Application& workspace) {
        display(workspace);
        ImGui::Begin("StatusBar");
        ImGui::BeginMenuBar();
        throw std::invalid_argument("inline");
    };
    panelFrame();
    hooks.display = display;
    panelFrame();
    panelFrame();
    EXPECT_EQ(ImGui::GetCurrentContext()->CurrentWindowStack.Size, 0);
    ImGUIHelper::LabelRect axis;
    EXPECT_TRUE(ImGUIHelper::get()->labelRect("Axis", axis));
}

} // namespace
