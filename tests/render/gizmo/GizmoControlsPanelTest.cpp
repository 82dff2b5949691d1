// The gizmo's controls panel in an overlay context that runs frames without
// a renderer: nothing outside a frame, the window after the first frame, and
// its reset and close buttons pressed with the overlay's own mouse input.
#include "render/gizmo/GizmoControlsPanel.h"
#include "render/gizmo/GizmoController.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <optional>

namespace {

using Gizmo::GizmoController;

class GizmoControlsPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        // The font atlas is built on the processor; no texture is uploaded.
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        GizmoController::showGizmoControls = true;
        controller.gizmoTransform.position = {1, 2, 3};
        controller.gizmoTransform.rotation = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
        controller.gizmoTransform.scale = {2, 2, 2};
    }
    void TearDown() override
    {
        ImGui::DestroyContext(context);
        GizmoController::showGizmoControls = false;
    }

    // One overlay frame with the mouse at `at` (none when empty); the
    // panel's answer.
    bool frame(std::optional<ImVec2> at = std::nullopt, bool down = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at ? *at : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        const bool changed = Gizmo::showGizmoControlsPanel(controller);
        ImGui::EndFrame();
        return changed;
    }
    ImGuiWindow* panel() const { return ImGui::FindWindowByName("Gizmo Controls"); }

    // The first point of the panel, walking the rows at `x` (or the columns
    // at `y`), over which the overlay hovers the item `label`.
    std::optional<ImVec2> pointOver(const char* label, bool alongTitle)
    {
        ImGuiWindow* window = panel();
        const ImGuiID id = window->GetID(label);
        const ImVec2 from = window->Pos;
        const ImVec2 to(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y);
        const float titleY = from.y + window->TitleBarHeight() * 0.5f;
        for (float step = 0; step < (alongTitle ? to.x - from.x : to.y - from.y); step += 2) {
            const ImVec2 at =
                alongTitle ? ImVec2(to.x - step, titleY) : ImVec2(from.x + 20, from.y + step);
            frame(at);
            if (ImGui::GetCurrentContext()->HoveredId == id)
                return at;
        }
        return std::nullopt;
    }
    // Press and release at `at`, over two frames; whether either changed.
    bool click(ImVec2 at) { return frame(at, true) | frame(at, false); }

    ImGuiContext* context = nullptr;
    GizmoController controller{nullptr};
};

TEST_F(GizmoControlsPanel, OutsideAnOverlayFrameNothingIsShown)
{
    EXPECT_FALSE(Gizmo::showGizmoControlsPanel(controller));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(GizmoController::showGizmoControls);
}

TEST_F(GizmoControlsPanel, TwoFramesShowTheWindowSizedToItsContent)
{
    EXPECT_FALSE(frame());
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(frame());
    ImGuiWindow* window = panel();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_AlwaysAutoResize);
    EXPECT_TRUE(window->Active);
    EXPECT_GT(window->Size.x, 100.0f);
    EXPECT_GT(window->Size.y, 100.0f);
    EXPECT_TRUE(GizmoController::showGizmoControls);
    // No edit, no change of the gizmo.
    EXPECT_EQ(controller.gizmoTransform.position, glm::vec3(1, 2, 3));
}

TEST_F(GizmoControlsPanel, ResetPutsTheGizmoBackWithoutMarkingTheFrameChanged)
{
    frame();
    frame();
    const std::optional<ImVec2> reset = pointOver("Reset Transform", false);
    ASSERT_TRUE(reset.has_value());
    EXPECT_FALSE(click(*reset));
    EXPECT_EQ(controller.gizmoTransform.position, glm::vec3(0.0f));
    EXPECT_EQ(controller.gizmoTransform.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(controller.gizmoTransform.scale, glm::vec3(0.1f));
    EXPECT_TRUE(GizmoController::showGizmoControls);
}

TEST_F(GizmoControlsPanel, TheCloseButtonClearsTheSetting)
{
    frame();
    frame();
    const std::optional<ImVec2> close = pointOver("#CLOSE", true);
    ASSERT_TRUE(close.has_value());
    click(*close);
    EXPECT_FALSE(GizmoController::showGizmoControls);
    EXPECT_EQ(controller.gizmoTransform.position, glm::vec3(1, 2, 3));
}

} // namespace
