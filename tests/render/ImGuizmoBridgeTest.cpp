// The gizmo library's Dear ImGui side without a display: the host window,
// the input record taken from Dear ImGui's state, and drawing into the
// host window's list.
#include "render/imgui_bridge/ImGuizmoBridge.h"

#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoInput.h"
#include "geometry/gizmo/GizmoManipulate.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Runs Dear ImGui without a window or renderer: tests write the mouse into the IO record, start a
// frame, and read what the bridge passes to the gizmo library.
class ImGuizmoBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = ImGui::CreateContext();
        ImGuizmo::SetImGuiContext(context);
        ImGuiIO& io = ImGui::GetIO();
        // Without a settings file no window position from an earlier run can influence the hover
        // tests.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0f, 600.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Called for its side effect: it builds the font atlas, and NewFrame asserts if that is
        // missing. The pixels stay with the atlas and need no freeing.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    // Clears the gizmo library's links first and destroys the context last, as the library's state
    // is global and lives on into the next test.
    void TearDown() override
    {
        // The sink and the input would name the destroyed context's lists.
        ImGuizmo::SetDrawSink(nullptr);
        ImGuizmo::SetInput(ImGuizmo::GizmoInput());
        ImGuizmo::SetImGuiContext(nullptr);
        ImGui::DestroyContext(context);
    }

    // The mouse has to be written before NewFrame, which compares the button with the previous
    // frame to detect a click.
    void frameWithMouse(float x, float y, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
    }

    ImGuiContext* context = nullptr;
};

// Finds a window's draw list in the last rendered frame. Gives null if nothing was rendered or no
// list has that owner, so it is useful only after ImGui::Render.
const ImDrawList* listOwnedBy(const char* name)
{
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; data && i < data->CmdListsCount; ++i)
        if (data->CmdLists[i]->_OwnerName && std::string(data->CmdLists[i]->_OwnerName) == name)
            return data->CmdLists[i];
    return nullptr;
}

} // namespace

TEST_F(ImGuizmoBridge, BeginFrameOpensTheHostWindowAndTakesThisFramesInput)
{
    frameWithMouse(300.0f, 200.0f, true);
    // The gizmo context outlives single tests, so the count is compared with its earlier value and
    // not with a fixed number.
    const int before = ImGuizmo::Context().FrameCount;
    ImGuizmo::BeginFrame();
    EXPECT_EQ(ImGuizmo::Context().FrameCount, before + 1);

    const ImGuiWindow* host = ImGui::FindWindowByName("gizmo");
    ASSERT_NE(host, nullptr);
    // Dear ImGui adds NoMove to an input-less window itself.
    EXPECT_EQ(host->Flags & ~ImGuiWindowFlags_NoMove, 0xC330B);
    EXPECT_EQ(host->Size.x, 800.0f);
    EXPECT_EQ(host->Size.y, 600.0f);

    const ImGuizmo::GizmoInput& input = ImGuizmo::GetInput();
    EXPECT_EQ(input.DisplayWidth, 800.0f);
    EXPECT_EQ(input.DisplayHeight, 600.0f);
    EXPECT_EQ(input.MouseX, 300.0f);
    EXPECT_EQ(input.MouseY, 200.0f);
    EXPECT_TRUE(input.MouseDown);
    EXPECT_TRUE(input.MouseClicked);
    EXPECT_FALSE(input.AnyItemActive);
    EXPECT_TRUE(input.DrawListWindowHovered) << "no window is hovered, the mouse is inside";
    EXPECT_NE(input.CaptureMouse, nullptr);

    // The gizmo draws into the host window's list.
    const glm::mat4 view =
        glm::lookAt(glm::vec3(10.0f, 8.0f, 12.0f), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::perspective(glm::radians(45.0f), 800.0f / 600.0f, 0.1f, 100.0f);
    glm::mat4 model(1.0f);
    // The rectangle matches the display, and the camera looks at the origin, where the identity
    // matrix places the gizmo. It is therefore in view and must produce vertices.
    ImGuizmo::SetRect(0.0f, 0.0f, 800.0f, 600.0f);
    ImGuizmo::Manipulate(glm::value_ptr(view), glm::value_ptr(projection), ImGuizmo::TRANSLATE,
                         ImGuizmo::WORLD, glm::value_ptr(model));
    // Ends the frame and makes the draw data that listOwnedBy searches.
    ImGui::Render();
    const ImDrawList* list = listOwnedBy("gizmo");
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->VtxBuffer.Size, 0);

    // In the next frame the button is held: no new click.
    frameWithMouse(300.0f, 200.0f, true);
    ImGuizmo::BeginFrame();
    EXPECT_TRUE(ImGuizmo::GetInput().MouseDown);
    EXPECT_FALSE(ImGuizmo::GetInput().MouseClicked);
    ImGui::EndFrame();
}

// The panel spans x 250 to 450 and y 150 to 350. The mouse at (300, 200) is over it and lost to
// the gizmos; at (600, 500) it is over no window and theirs again.
TEST_F(ImGuizmoBridge, AnOverlayWindowUnderTheMouseTakesItFromTheGizmos)
{
    auto panelFrame = [] {
        ImGui::SetNextWindowPos(ImVec2(250.0f, 150.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 200.0f));
        ImGui::Begin("panel");
        ImGui::End();
    };
    // This frame only introduces the panel. It did not exist when the frame began, so hovering can
    // be tested from the next frame on.
    frameWithMouse(300.0f, 200.0f, false);
    ImGuizmo::BeginFrame();
    panelFrame();
    ImGui::EndFrame();

    // Hovering follows the windows of the previous frame.
    frameWithMouse(300.0f, 200.0f, false);
    ImGuizmo::BeginFrame();
    EXPECT_FALSE(ImGuizmo::GetInput().DrawListWindowHovered);
    // Submitted again because a window left out of a frame is no longer active and could not take
    // part in later hovering.
    panelFrame();
    ImGui::EndFrame();

    frameWithMouse(600.0f, 500.0f, false);
    ImGuizmo::BeginFrame();
    EXPECT_TRUE(ImGuizmo::GetInput().DrawListWindowHovered);

    // The panel's own list: the mouse is not over that window.
    panelFrame();
    // A second Begin with the same name continues the same window. SetDrawlist takes the list of
    // the current window, so it must stand between Begin and End.
    ImGui::Begin("panel");
    ImGuizmo::SetDrawlist();
    ImGui::End();
    // It was true a moment ago in the same frame: SetDrawlist works out the hover flag again for
    // the new list's window.
    EXPECT_FALSE(ImGuizmo::GetInput().DrawListWindowHovered);
    ImGui::EndFrame();
}

// A plain TEST, since the fixture would create the context that has to be absent. Both BeginFrame
// and SetDrawlist must accept that and leave no draw list and an input with nothing pressed or
// hovered.
TEST(ImGuizmoBridgeWithoutContext, BeginFrameLeavesTheGizmosWithoutInputOrDrawing)
{
    ImGuizmo::SetImGuiContext(nullptr);
    ImGuizmo::BeginFrame();
    EXPECT_EQ(ImGuizmo::Context().DrawList, nullptr);
    EXPECT_FALSE(ImGuizmo::GetInput().MouseDown);
    EXPECT_FALSE(ImGuizmo::GetInput().DrawListWindowHovered);
    ImGuizmo::SetDrawlist();
    EXPECT_EQ(ImGuizmo::Context().DrawList, nullptr);
}
