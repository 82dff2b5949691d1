/*
 * Feeds the gizmo code from Dear ImGui: a draw list to paint into and an input record to read.
 * Both outlive the calls that set them: one shared sink holds the list, and the gizmo side keeps
 * the record. BeginFrame replaces both, so it goes first in a frame; SetDrawlist then switches the
 * list and patches the kept record, relying on the mouse values already taken.
 */
#include "render/imgui_bridge/ImGuizmoBridge.h"

#include "render/imgui_bridge/ImDrawListSink.h"

#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoInput.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ImGuizmo {

namespace {

ImDrawListSink& sink()
{
    static ImDrawListSink drawListSink;
    return drawListSink;
}

void captureMouse()
{
    // The input record keeps a pointer to this function, so the context may be gone by the time it
    // is called.
    if (ImGui::GetCurrentContext())
        ImGui::CaptureMouseFromApp(true);
}

// Whether the mouse is over the window that owns `drawList`: it is the
// hovered window, or no window is hovered and the mouse lies inside it.
bool drawListWindowHovered(const ImDrawList* drawList)
{
    // Dereferenced unchecked: callers must make sure a context is current.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = drawList ? ImGui::FindWindowByName(drawList->_OwnerName) : nullptr;
    if (!window)
        return false;
    if (g.HoveredWindow)
        return g.HoveredWindow == window;
    // Needed for the gizmo window: with NoInputs it never becomes the hovered window, so over
    // empty display only this test can succeed.
    return window->InnerRect.Contains(g.IO.MousePos);
}

GizmoInput inputOfThisFrame(const ImDrawList* drawList)
{
    const ImGuiIO& io = ImGui::GetIO();
    GizmoInput input;
    input.DisplayWidth = io.DisplaySize.x;
    input.DisplayHeight = io.DisplaySize.y;
    input.MouseX = io.MousePos.x;
    input.MouseY = io.MousePos.y;
    input.MouseDeltaX = io.MouseDelta.x;
    input.MouseDeltaY = io.MouseDelta.y;
    input.MouseDown = io.MouseDown[0];
    input.MouseClicked = io.MouseClicked[0];
    input.AnyItemHovered = ImGui::IsAnyItemHovered();
    input.AnyItemActive = ImGui::IsAnyItemActive();
    input.DrawListWindowHovered = drawListWindowHovered(drawList);
    input.CaptureMouse = &captureMouse;
    return input;
}

void drawInto(ImDrawList* drawList)
{
    sink().setList(drawList);
    // With no list the sink is taken out, so nothing is drawn through a null list.
    SetDrawSink(drawList ? &sink() : nullptr);
}

} // namespace

void BeginFrame()
{
    if (!ImGui::GetCurrentContext()) {
        drawInto(nullptr);
        // A default record, so no mouse state of an earlier frame lingers.
        SetInput(GizmoInput());
        return;
    }
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
        ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, 0);
    ImGui::PushStyleColor(ImGuiCol_Border, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("gizmo", nullptr, flags);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // The list belongs to the window and stays usable after End, so gizmos can be added later in
    // the frame.
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);

    drawInto(drawList);
    SetInput(inputOfThisFrame(drawList));
}

void SetDrawlist(ImDrawList* drawList)
{
    if (!ImGui::GetCurrentContext())
        return;
    if (!drawList)
        drawList = ImGui::GetWindowDrawList();
    drawInto(drawList);
    // Same frame, another window: only whether the mouse is over it changes.
    GizmoInput input = GetInput();
    input.DrawListWindowHovered = drawListWindowHovered(drawList);
    UpdateInput(input);
}

void SetImGuiContext(ImGuiContext* context)
{
    ImGui::SetCurrentContext(context);
}

} // namespace ImGuizmo
