/*
 * Fills caller-owned arrays of 16 floats with projection and view matrices, and extracts clip
 * planes from a combined matrix. Perspective only works out symmetric extents and leaves the
 * matrix to Frustum. No gizmo state is read or written, so the calls can come in any order.
 */
#include "geometry/gizmo/GizmoCamera.h"

#include "geometry/gizmo/GizmoFrame.h"

#include <cmath>

namespace ImGuizmo {

void Frustum(float left, float right, float bottom, float top, float znear, float zfar, float* m16)
{
    const float twoNear = 2.0f * znear;
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zfar - znear;
    for (int i = 0; i < 16; ++i)
        m16[i] = 0.0f;
    m16[0] = twoNear / width;
    m16[5] = twoNear / height;
    m16[8] = (right + left) / width;
    m16[9] = (top + bottom) / height;
    m16[10] = (-zfar - znear) / depth;
    m16[11] = -1.0f;
    m16[14] = (-twoNear * zfar) / depth;
}

void Perspective(float fovyDegrees, float aspect, float znear, float zfar, float* m16)
{
    // An angle of 45 gives a tangent of 1, so ymax equals znear and the view spans 90 degrees
    // vertically.
    const float ymax = znear * std::tan(fovyDegrees * kGizmoDegreesToRadians);
    const float xmax = ymax * aspect;
    Frustum(-xmax, xmax, -ymax, ymax, znear, zfar, m16);
}

void LookAt(const float* eye, const float* target, const float* up, float* m16)
{
    float x[3], y[3], z[3], t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = eye[i] - target[i];
    Normalize(t, z);
    // This y is provisional: it yields x, then is rebuilt from z and x so the axes are
    // perpendicular. An up parallel to the view direction leaves no usable x.
    Normalize(up, y);
    Cross(y, z, t);
    Normalize(t, x);
    Cross(z, x, t);
    Normalize(t, y);

    m16[0] = x[0];
    m16[1] = y[0];
    m16[2] = z[0];
    m16[3] = 0.0f;
    m16[4] = x[1];
    m16[5] = y[1];
    m16[6] = z[1];
    m16[7] = 0.0f;
    m16[8] = x[2];
    m16[9] = y[2];
    m16[10] = z[2];
    m16[11] = 0.0f;
    m16[12] = -Dot(x, eye);
    m16[13] = -Dot(y, eye);
    m16[14] = -Dot(z, eye);
    m16[15] = 1.0f;
}

void ComputeFrustumPlanes(vec_t* frustum, const float* clip)
{
    auto column = [clip](int k) {
        return makeVect(clip[k], clip[4 + k], clip[8 + k], clip[12 + k]);
    };
    const vec_t c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    // Each plane is w plus or minus one clip coordinate, non-negative where that coordinate is
    // within -w to w.
    frustum[0] = c3 - c0;
    frustum[1] = c3 + c0;
    frustum[2] = c3 + c1;
    frustum[3] = c3 - c1;
    frustum[4] = c3 - c2;
    frustum[5] = c3 + c2;
    for (int i = 0; i < 6; ++i)
        frustum[i].Normalize();
}

} // namespace ImGuizmo
