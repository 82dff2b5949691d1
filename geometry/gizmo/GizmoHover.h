#pragma once
// Which handle lies under the mouse, from the fields the last frame
// computation left in the context.

#include "geometry/gizmo/GizmoTypes.h"
#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

// An arrow, a plane square or the centre square of the move handles.
// `hitProportion`, when given, receives the grab point's coordinates in
// the last tested plane, in units of the gizmo size.
HitPart HoverMovePart(OPERATION operation, vec_t* hitProportion = nullptr);
// A ring, or the view-direction ring.
HitPart HoverRotatePart(OPERATION operation);
// A scale handle, the centre square, or a dot or the ring of the combined
// gizmo.
HitPart HoverScalePart(OPERATION operation);

} // namespace ImGuizmo
