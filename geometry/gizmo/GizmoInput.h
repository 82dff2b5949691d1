#pragma once
// What the gizmo library knows of the user's input in the current frame.
// The immediate-mode side fills it once per frame; tests feed their own.
// Until a record arrives the mouse is up and far outside every rectangle,
// so nothing hovers and nothing starts a drag.

#include <cfloat>

namespace ImGuizmo {

struct GizmoInput
{
    float DisplayWidth = 0.0f;
    float DisplayHeight = 0.0f;
    // Mouse position in display pixels, y down, and its move since the
    // previous frame.
    float MouseX = -FLT_MAX;
    float MouseY = -FLT_MAX;
    float MouseDeltaX = 0.0f;
    float MouseDeltaY = 0.0f;
    // The left button is held / went down in this frame.
    bool MouseDown = false;
    bool MouseClicked = false;
    // Some widget of the overlay is under the mouse / being used: a press
    // then belongs to it, not to a gizmo.
    bool AnyItemHovered = false;
    bool AnyItemActive = false;
    // The mouse is over the window that owns the draw sink (or over no
    // window and inside that one's rectangle).
    bool DrawListWindowHovered = false;
    // Asks the overlay to keep the mouse for itself in the next frame,
    // while a handle is hovered or dragged; may be null.
    void (*CaptureMouse)() = nullptr;
};

// Takes the input of a new frame: hover queries made before the next
// Manipulate call no longer refer to the previous frame's gizmo.
void SetInput(const GizmoInput& input);
// Replaces the record within the current frame (for example when the draw
// sink moves to another window).
void UpdateInput(const GizmoInput& input);
const GizmoInput& GetInput();

} // namespace ImGuizmo
