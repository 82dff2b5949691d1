#pragma once
// The computations every gizmo call shares: the frame context from the
// caller's matrices, projection to the screen, the mouse ray, the handle
// directions and their visibility, plane distances and snapping.

#include "geometry/MathConstants.h"
#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoDrawSink.h"

namespace ImGuizmo {

constexpr float kGizmoDegreesToRadians = Math::kRadPerDegF;
// No drag or typed value scales an axis below this: the matrix stays
// invertible and the object can still be picked and scaled back.
constexpr float kGizmoScaleFloor = 0.001f;
// The rotation rings' radius in gizmo sizes.
constexpr float kRotationRingScale = 1.2f;

matrix_t MatrixFromFloats(const float* values);
void StoreMatrix(float* target, const matrix_t& m);
// The bit of `first`'s kind for axis 0, 1 or 2.
OPERATION AxisBit(OPERATION first, int axis);
// Where the mouse ray meets the plane.
vec_t RayHitOnPlane(const vec_t& plane);

// Fills the context's per-call fields: matrices, camera, screen factor,
// screen square, mouse-over flag and the mouse ray.
void ComputeFrameContext(const float* view, const float* projection, const float* matrix,
                         MODE mode);

// Pixel position of a point under `m`, in the context rectangle or in the
// given one; y grows downwards.
ScreenPoint WorldToScreen(const vec_t& point, const matrix_t& m);
ScreenPoint WorldToScreen(const vec_t& point, const matrix_t& m, ScreenPoint position,
                          ScreenPoint size);

// The mouse ray in world space from the context's view and projection,
// through the given rectangle.
void ComputePickRay(ScreenPoint position, ScreenPoint size);

// Aspect-corrected clip-space length of a model-space segment, under
// MVPLocal when `local`, else MVP.
float SegmentLengthClipSpace(const vec_t& start, const vec_t& end, bool local);
// Aspect-corrected clip-space area spanned by two model-space vectors.
float ParallelogramArea(const vec_t& origin, const vec_t& a, const vec_t& b);

// Directions of the handles of `axis` (flipped towards the viewer unless a
// drag of this gizmo runs) and whether its arrow and plane square are large
// enough on screen to be shown.
void ComputeAxisAndVisibility(int axis, vec_t& dirAxis, vec_t& dirPlaneX, vec_t& dirPlaneY,
                              bool& belowAxisLimit, bool& belowPlaneLimit, bool local);

// Ray parameter of the ray's hit on the plane; -1 when they are parallel.
float RayPlaneDistance(const vec_t& origin, const vec_t& direction, const vec_t& plane);
// The point of segment a-b closest to p.
vec_t ClosestPointOnSegment(const vec_t& p, const vec_t& a, const vec_t& b);

// Rounds to the nearest multiple of `step`; an exact half step and a step
// at or below FLT_EPSILON leave the value as it is.
float SnapValue(float value, float step);
// Snaps x, y, z with their own steps.
void SnapVector(vec_t& value, const float* steps);

// A drag of this gizmo (or of any, without an id) is running.
bool IsDraggingThisGizmo();
// The left button was clicked this frame and no overlay widget wants it.
bool CanStartDrag();
// Asks the overlay to leave the mouse to the gizmo in the next frame.
void CaptureMouse();
// The mouse position of this frame's input.
vec_t MousePosition();

float DistanceOnScreen(ScreenPoint a, ScreenPoint b);

} // namespace ImGuizmo
