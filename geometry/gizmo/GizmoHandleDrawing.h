#pragma once
// The handles Manipulate draws at the end of each call, coloured by the
// part that is hovered or dragged. Each does nothing for an operation
// without a bit of its group.

#include "geometry/gizmo/GizmoDrawSink.h"
#include "geometry/gizmo/GizmoTypes.h"
#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

// Seven colours: the centre or whole gizmo, the X, Y, Z handles and the
// plane squares normal to X, Y, Z. `group` is TRANSLATE, ROTATE, SCALE or
// SCALEU.
void ComputePartColors(PackedColor colors[7], HitPart part, OPERATION group);

void DrawRotationHandles(OPERATION operation, HitPart part);
void DrawTranslationHandles(OPERATION operation, HitPart part);
void DrawScaleHandles(OPERATION operation, HitPart part);
void DrawUniversalScaleHandles(OPERATION operation, HitPart part);

// The dashes marking a handle shown on its axis' negative side.
void DrawNegativeAxisHatch(const vec_t& axis);

} // namespace ImGuizmo
