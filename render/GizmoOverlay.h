#pragma once
// The immediate-mode state the 3D view shares with the gizmos: the gizmo
// library's flags and viewport, and the batched line and quad renderer. No
// immediate-mode drawing exists yet: nothing is active or under the mouse,
// and the batches are empty. Main thread only.

#include "geometry/gizmo/GizmoContext.h"

class Camera;

// Whether a gizmo drag is in progress.
bool IsGizmoActivate();
// The view size in logical pixels the gizmos lay themselves out in.
void SetGizmoViewportSize(int width, int height);

namespace ImGuizmo {
// Starts the gizmos' frame; the view calls it once per frame after the
// overlay frame has begun. Nothing is drawn by the gizmos yet.
void BeginFrame();
// Whether the mouse is over a gizmo part.
bool IsOver();
} // namespace ImGuizmo

namespace ImRender {
struct RenderCommand
{
    static void Init();
    static void Release();
    // Draws and clears the batched lines and quads.
    static void Flush(Camera* camera);
};
} // namespace ImRender
