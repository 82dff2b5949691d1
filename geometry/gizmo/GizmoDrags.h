#pragma once
// The drag state machines of Manipulate: each starts a drag on a click over
// one of its handles, applies the mouse from the next call on and ends when
// a call finds the button up. Each returns whether it changed the matrix and
// sets `part` to the hovered or dragged handle; none runs once `part` is
// set.

#include "geometry/gizmo/GizmoTypes.h"
#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

bool DragTranslation(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
                     const float* snap);
bool DragScale(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
               const float* snap, bool uniformScale);
bool DragRotation(OPERATION operation, HitPart& part, float* matrix, float* deltaMatrix,
                  const float* snap);

// The signed angle of the mouse on the drag plane, from the grab direction.
float AngleOnPlane();

// The resize handles of a model-space box (min x, y, z, max x, y, z) on
// the faces turned towards the viewer, and their drag.
void DragLocalBounds(const float* bounds, float* matrix, const float* boundsSnap,
                     OPERATION operation);

} // namespace ImGuizmo
