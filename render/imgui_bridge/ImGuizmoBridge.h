#pragma once
// The gizmo library's Dear ImGui side: its frame, its draw list and the
// input record it reads, all from the current Dear ImGui context.

struct ImDrawList;
struct ImGuiContext;

namespace ImGuizmo {

// Opens the full-display, transparent, input-less "gizmo" window behind
// all others, draws the gizmos into its list from now on and takes this
// frame's input (mouse, button, click, whether a widget wants the mouse).
// Call once per frame inside the Dear ImGui frame; without a current
// context the gizmos get no input and draw nothing.
void BeginFrame();
// Draws the gizmos into `drawList`; null takes the current window's list.
void SetDrawlist(ImDrawList* drawList = nullptr);
// Makes `context` the current Dear ImGui context.
void SetImGuiContext(ImGuiContext* context);

} // namespace ImGuizmo
