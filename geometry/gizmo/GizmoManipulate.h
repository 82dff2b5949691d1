#pragma once
// The per-frame call of the transform gizmo and the hover queries built on
// it. Matrices are 16 floats in the layout of GizmoVector.h.

#include "geometry/gizmo/GizmoTypes.h"

namespace ImGuizmo {

// Handles and draws the gizmo of `matrix`: hovers, starts, continues and
// ends drags and writes the edited matrix (and the change into
// `deltaMatrix`, which is the identity otherwise). `snap` holds a step per
// axis for moves, the first value as degrees for rotations and as a factor
// step for scales; `localBounds` (min x, y, z, max x, y, z) adds resize
// handles with `boundsSnap` length steps. Returns whether this call changed
// the matrix by a handle drag.
bool Manipulate(const float* view, const float* projection, OPERATION operation, MODE mode,
                float* matrix, float* deltaMatrix = nullptr, const float* snap = nullptr,
                const float* localBounds = nullptr, const float* boundsSnap = nullptr,
                bool uniformScale = false);

// Whether the mouse is over a handle of the gizmo that Manipulate handled
// in this frame (of its operation, or of `operation`), or a drag of this
// gizmo runs. Between frames without a Manipulate call, and after a typed
// transform or a view-cube call replaced the frame fields, nothing but a
// running drag counts: those fields no longer describe a gizmo on screen.
bool IsOver();
bool IsOver(OPERATION operation);

} // namespace ImGuizmo
