#pragma once
// The immediate-mode state the 3D view shares with the gizmos: the gizmo
// library (its frame starts with ImGuizmo::BeginFrame, ImGuizmo::IsOver
// answers hovers), the transform gizmo's flags and viewport, and the
// batched line and quad renderer, which holds nothing yet. Main thread only.

#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "render/imgui_bridge/ImGuizmoBridge.h"

class Camera;

// Whether a gizmo drag is in progress.
bool IsGizmoActivate();
// The view size in logical pixels the gizmos lay themselves out in.
void SetGizmoViewportSize(int width, int height);

namespace ImRender {
struct RenderCommand
{
    static void Init();
    static void Release();
    // Draws and clears the batched lines and quads.
    static void Flush(Camera* camera);
};
} // namespace ImRender
