// The frame's immediate-mode windows: drawn only inside the frame the view
// opens around the workspace's, the occlusion settings only with occlusion
// on, nothing with the overlay off; and the 3D labels drawn into the frame.
#include "tests/render/WorkspaceGlFixture.h"

#include "render/core/FontUtil.h"
#include "render/gizmo/GizmoCollection.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

using namespace workspace_gl;

using FrameDraw = WorkspaceGl;

// An immediate-mode context as the view keeps one, with its font atlas
// built; `open` and `close` bracket a frame as the view's paint does.
class ImmediateContext
{
public:
    ImmediateContext() : context(ImGui::CreateContext())
    {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(400.0f, 300.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~ImmediateContext() { ImGui::DestroyContext(context); }
    ImmediateContext(const ImmediateContext&) = delete;
    ImmediateContext& operator=(const ImmediateContext&) = delete;

    void open() { ImGui::NewFrame(); }
    void close() { ImGui::EndFrame(); }
    // Whether the window was submitted in the last frame.
    static bool shown(const char* name)
    {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active;
    }

private:
    ImGuiContext* context;
};

} // namespace

TEST_F(FrameDraw, DiagnosticWindowsOnlyInsideTheImmediateFrame)
{
    ImmediateContext immediate;
    app->debugOverlayVisible = true;
    app->developerPanelVisible = true;
    // No frame open: nothing is submitted (and nothing breaks).
    host->frame();
    EXPECT_EQ(ImGui::FindWindowByName("FPS view__"), nullptr);
    EXPECT_EQ(ImGui::FindWindowByName("SSAO Settings"), nullptr);

    struct Case
    {
        const char* name;
        bool overlay, occlusion, frameRate, settings;
    };
    for (const Case& c : {Case{"overlay with occlusion", true, true, true, true},
                          Case{"overlay without occlusion", true, false, true, false},
                          Case{"no overlay", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        app->debugOverlayVisible = c.overlay;
        app->aoEnabled = c.occlusion;
        immediate.open();
        host->frame();
        immediate.close();
        EXPECT_EQ(ImmediateContext::shown("FPS view__"), c.frameRate);
        EXPECT_EQ(ImmediateContext::shown("SSAO Settings"), c.settings);
    }
    // The windows only show the settings: the pass keeps its values.
    EXPECT_EQ(app->getAORadiusPixels(), 24.0f);
    EXPECT_EQ(app->getAODebugView(), 0);
}

TEST_F(FrameDraw, ThreeDimensionalLabelsAreDrawn)
{
    ASSERT_NE(FontUtil::instance, nullptr);
    if (!FontUtil::instance->ready())
        GTEST_SKIP() << "no application font";
    FontUtil::Text3D label;
    label.anchor = frameOrigin + glm::vec3(-60, -60, 1);
    label.text = "88";
    label.colour = glm::vec3(1, 0, 0);
    label.horizontalAlign = 1;
    label.verticalAlign = 1;
    label.right = glm::vec3(5, 0, 0);
    label.up = glm::vec3(0, 5, 0);
    // A clear background: no grid, and no red arrow of the axis gizmo that
    // the frame's coordinate system put at its origin (the collection shows
    // its chosen gizmo again each frame, so it is unchosen too).
    app->scene->getMeshByName("grid")->show(false);
    app->gizmoCollection->activeGizmo = nullptr;
    if (Mesh* axis = app->scene->getMeshByName("axis_axis"))
        axis->show(false);
    host->frame();
    const glm::vec2 at = viewPixel(*app->camera, 400, 300, label.anchor);
    const auto redNear = [&] {
        int red = 0;
        for (int y = -40; y <= 40; y += 2)
            for (int x = -40; x <= 40; x += 2) {
                const auto p = host->pixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                if (p[0] > 200 && p[1] < 90 && p[2] < 90)
                    ++red;
            }
        return red;
    };
    EXPECT_EQ(redNear(), 0);
    FontUtil::instance->texts3D.push_back(label);
    host->frame();
    EXPECT_GT(redNear(), 0);
}
