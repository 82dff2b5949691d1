#pragma once
// Packing of the style's float colours into draw colours, done at drawing
// time so that a style change shows in the next frame.

#include "geometry/gizmo/GizmoDrawSink.h"
#include "geometry/gizmo/GizmoStyle.h"

namespace ImGuizmo {

// Each channel clamped to 0..1 and rounded to a byte: red lowest, alpha
// highest.
PackedColor PackColor(const vec_t& rgba);
// The packed colour of a style slot of the context's style.
PackedColor StyleColorPacked(COLOR slot);

} // namespace ImGuizmo
