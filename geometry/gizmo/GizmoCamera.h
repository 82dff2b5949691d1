#pragma once
// Camera matrices in the library's layout (OpenGL conventions) and the
// clip planes of a view-projection.

#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

void Frustum(float left, float right, float bottom, float top, float znear, float zfar, float* m16);
// A symmetric frustum of ymax = znear x tan(fovy): the whole angle in
// degrees enters the tangent, not its half.
void Perspective(float fovyDegrees, float aspect, float znear, float zfar, float* m16);
void LookAt(const float* eye, const float* target, const float* up, float* m16);
// The six planes of `clip` (left, right, bottom, top, near, far), each
// normalised; a point p is inside when n . p + w >= 0 for all six.
void ComputeFrustumPlanes(vec_t* frustum, const float* clip);

} // namespace ImGuizmo
