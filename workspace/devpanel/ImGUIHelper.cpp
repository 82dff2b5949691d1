/*
 * Draws the developer menu bar from menu data built once, and runs what the user clicks either at
 * once or later. During displayUI() inline actions run on the spot while queued ones are stored,
 * and postProcess() must be called afterwards to run them. Each pass also records the screen
 * rectangle of the labels it draws, which labelRect() serves from the last completed pass. The
 * single panel object is created on demand, and release() discards it together with any actions
 * still waiting.
 */
#include "workspace/devpanel/ImGUIHelper.h"

#include "workspace/devpanel/BvhTestItems.h"
#include "workspace/devpanel/CameraAxisMenus.h"
#include "workspace/devpanel/ClipperMenu.h"
#include "workspace/devpanel/ContourMenus.h"
#include "workspace/devpanel/DebugMenu.h"
#include "workspace/devpanel/FileMenu.h"
#include "workspace/devpanel/FinalStockItem.h"
#include "workspace/devpanel/GcodeControllerMenu.h"
#include "workspace/devpanel/GeometryMenu.h"
#include "workspace/devpanel/ImageTestItems.h"
#include "workspace/devpanel/SceneMenu.h"
#include "workspace/devpanel/Toolpath4dWindow.h"
#include "workspace/devpanel/Toolpath4dWindowState.h"
#include "workspace/devpanel/TridexelWindow.h"
#include "workspace/devpanel/VoxelMenu.h"

#include <imgui.h>

#include <algorithm>

namespace {

constexpr ImGuiWindowFlags kBarFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus;

// The image and slicing tests, the final-stock rebuild, the centre line,
// then the ray-casting and height-map tests.
DevMenu imageMenu()
{
    DevMenu menu{"Image", imageTestItems()};
    menu.items.push_back(finalStockItem());
    menu.items.push_back(centerLineItem());
    for (DevMenuItem& item : bvhTestItems())
        menu.items.push_back(std::move(item));
    return menu;
}

} // namespace

namespace Utility {

ImGUIHelper* ImGUIHelper::instance = nullptr;

// The order here is the order in the bar, left to right. The last item only sets a flag;
// displayUI() draws the tool windows after the bar, so the window can appear in the same frame as
// the click.
ImGUIHelper::ImGUIHelper()
    : menus{fileMenu(),
            debugMenu(),
            geometryMenu(),
            sceneMenu(),
            cameraMenu(),
            axisMenu(),
            imageMenu(),
            leftMouseMenu(),
            contourMenu(),
            clipperMenu(),
            voxelMenu(),
            gcodeControllerMenu(),
            {"Toolpath4D",
             {{"Open Toolpath4D Window", "", DevMenuItem::Kind::Inline,
               [](Application&) { toolpath4dWindowState().open = true; }}}}}
{
}

// Created without locking, so the first call must not race with another thread's. After release()
// the next call builds a new panel with an empty queue.
ImGUIHelper* ImGUIHelper::get()
{
    if (!instance)
        instance = new ImGUIHelper();
    return instance;
}

// The waiting actions are destroyed while the panel and the instance pointer are still valid, and
// only then the panel itself. Pointers obtained from get() earlier are dangling afterwards.
void ImGUIHelper::release()
{
    if (!instance)
        return;
    // Unrun, last first.
    while (!instance->pendingActions.empty())
        instance->pendingActions.pop_back();
    instance->pendingActions.shrink_to_fit();
    delete instance;
    instance = nullptr;
}

// The context test comes first because ImGui's item queries need a current context; without one
// the answer is simply false.
bool ImGUIHelper::isHover()
{
    return ImGui::GetCurrentContext() && ImGui::IsAnyItemHovered();
}

// Must directly follow the item it describes, since ImGui reports the rectangle of the last item
// submitted. The key is the whole label with any "##" suffix, so "Load DXF" and "Load DXF##second"
// stay apart, whereas a label used twice in a frame keeps the later rectangle.
void ImGUIHelper::noteItem(const std::string& label)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    building[label] = {min.x, min.y, max.x, max.y};
}

void ImGUIHelper::buildMenu(const DevMenu& menu, Application& workspace)
{
    const bool open = ImGui::BeginMenu(menu.label.c_str(), true);
    // Recorded before the early return, so a closed menu's title has a rectangle too. Its items
    // get one only in frames where the menu is open.
    noteItem(menu.label);
    // EndMenu() belongs only to a BeginMenu() that returned true, so a closed menu must leave
    // before reaching it.
    if (!open)
        return;
    for (const DevMenuItem& item : menu.items) {
        if (item.kind == DevMenuItem::Kind::Separator) {
            ImGui::Separator();
            continue;
        }
        if (item.kind == DevMenuItem::Kind::Widget) {
            if (item.action)
                item.action(workspace);
            noteItem(item.label);
            continue;
        }
        const bool clicked =
            ImGui::MenuItem(item.label.c_str(),
                            item.shortcut.empty() ? nullptr : item.shortcut.c_str(), false, true);
        noteItem(item.label);
        if (!clicked || !item.action)
            continue;
        // A queued action runs within this frame's run of the panel, or is
        // dropped unrun with the panel when the workspace tears down.
        if (item.kind == DevMenuItem::Kind::Queued)
            pendingActions.push_back([action = item.action, &workspace] { action(workspace); });
        else if (item.kind == DevMenuItem::Kind::Inline)
            item.action(workspace);
    }
    ImGui::EndMenu();
}

// Call once per frame between ImGui's NewFrame and Render, with postProcess() after it.
void ImGUIHelper::displayUI(Application& workspace)
{
    // After the previous swap this holds the rectangles from two passes ago; without clearing,
    // items of menus closed since then would still be found.
    building.clear();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, 0.0f), 0, ImVec2(0.0f, 0.0f));
    // The lower bound keeps the bar at 50 wide when the viewport reports a width of 0.
    ImGui::SetNextWindowSize(ImVec2(std::max(viewport->Size.x, 50.0f), ImGui::GetFrameHeight()), 0);
    // The bar's rectangles become readable once the bar is complete, also
    // when an inline item throws out of it.
    struct Publish
    {
        ImGUIHelper& panel;
        ~Publish() { panel.lastFrame.swap(panel.building); }
    } publish{*this};
    // EndMenuBar() may be called only if BeginMenuBar() returned true, whereas End() is due after
    // every Begin(), whatever it returned, and so stands outside the condition.
    if (ImGui::Begin("StatusBar", nullptr, kBarFlags | ImGuiWindowFlags_MenuBar) &&
        ImGui::BeginMenuBar()) {
        for (const DevMenu& menu : menus)
            buildMenu(menu, workspace);
        ImGui::EndMenuBar();
    }
    ImGui::End();
    // Drawn whether or not a menu is open; each window looks at its own
    // open flag.
    displayToolpath4dWindow(workspace);
    displayTridexelWindow(workspace);
}

// The leading "::" selects the free function of the same name; without it the method would call
// itself without end.
void ImGUIHelper::displayToolpath4dWindow(Application& workspace)
{
    ::displayToolpath4dWindow(workspace);
}

void ImGUIHelper::displayTridexelWindow(Application& workspace)
{
    ::displayTridexelWindow(workspace);
}

void ImGUIHelper::loadDxf(Application& workspace)
{
    openDeveloperTestFile(workspace, "LoadDxfSecond");
}

void ImGUIHelper::displayStatusBar()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Fixed distances from the viewport's size: with a height of 800 the window starts at Y = 700.
    // The height of 0 below lets ImGui fit the window to its content.
    ImGui::SetNextWindowPos(ImVec2(150.0f, viewport->Size.y - 100.0f), 0, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(std::max(viewport->Size.x, 50.0f), 0.0f), 0);
    ImGui::Begin("BottomStatusBar", nullptr, kBarFlags);
    ImGui::End();
}

void ImGUIHelper::postProcess()
{
    // Actions queued by these actions wait for the next call.
    std::vector<std::function<void()>> run;
    // Emptying the queue first keeps the loop below valid: an action that queues another one
    // appends to pendingActions, not to the vector being walked.
    run.swap(pendingActions);
    // Destroys the actions last first on every way out. If an action throws, those after it are
    // dropped without running. Declared after `run`, it is destroyed before it, so the reference
    // stays valid.
    struct DestroyLastFirst
    {
        std::vector<std::function<void()>>& actions;
        ~DestroyLastFirst()
        {
            while (!actions.empty())
                actions.pop_back();
        }
    } destroy{run};
    for (const std::function<void()>& action : run)
        action();
}

// Reads the last published pass, so a call made while the bar is being drawn still sees the frame
// before. Returns false and leaves `rect` untouched for a label that was not drawn then, such as
// an item in a closed menu.
bool ImGUIHelper::labelRect(const std::string& label, LabelRect& rect) const
{
    const auto found = lastFrame.find(label);
    if (found == lastFrame.end())
        return false;
    rect = found->second;
    return true;
}

} // namespace Utility
