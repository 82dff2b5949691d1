/*
 * Holds the single gizmo state that drawing and picking read, together with the setters that fill
 * it and a few helpers for matrices, quaternions and rays. The viewport size has to be set before
 * picking, which checks it through gizmo3DViewportKnown.
 */
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DState.h"

#include <cmath>
#include <cstdio>

Gizmo3DState& gizmo3DState()
{
    // Built on first use and shared by every caller, so a setting applies to all gizmos.
    static Gizmo3DState state;
    return state;
}

bool gizmo3DViewportKnown()
{
    const Gizmo3DState& s = gizmo3DState();
    // Only 0 counts as unknown, and each failed call prints the message again.
    if (s.viewportWidth != 0 && s.viewportHeight != 0)
        return true;
    std::fputs("set viewport size first: SetViewportSize", stdout);
    return false;
}

void SetGizmoViewportSize(int width, int height)
{
    gizmo3DState().viewportWidth = width;
    gizmo3DState().viewportHeight = height;
}

bool IsGizmoActivate()
{
    return gizmo3DState().dragKind != Gizmo3DDragNone;
}

void SetGizmoSize(float size)
{
    // The comparison is false for NaN too, so negative and NaN sizes both become 0.
    gizmo3DState().gizmoSize = size > 0.0f ? size : 0.0f;
}

void SetGizmoLineWidth(float width)
{
    gizmo3DState().lineWidth = width > 0.0f ? width : 0.0f;
}

void SetGizmoColors(glm::vec4 x, glm::vec4 y, glm::vec4 z, glm::vec4 centre)
{
    Gizmo3DState& s = gizmo3DState();
    s.axis[0].colour = x;
    s.axis[1].colour = y;
    s.axis[2].colour = z;
    s.centreColour = centre;
}

void SetGizmoGlobalAxis(glm::vec3 x, glm::vec3 y, glm::vec3 z)
{
    const glm::vec3 given[3] = {x, y, z};
    Gizmo3DState& s = gizmo3DState();
    for (int i = 0; i < 3; ++i) {
        // Each vector is normalised by itself, (0, 0, 2) becoming (0, 0, 1). A refused one leaves
        // that axis's earlier direction in place.
        const float length = glm::length(given[i]);
        // A zero (or non-finite) vector has no direction to store.
        if (length > 0.0f && std::isfinite(length))
            s.axis[i].direction = given[i] / length;
    }
}

namespace {

void flipAxis(int index, int positive)
{
    glm::vec3& d = gizmo3DState().axis[index].direction;
    // Sets the signs instead of toggling them, so repeating a call changes nothing: (0, -1, 0)
    // with a nonzero argument becomes (0, 1, 0) and stays so.
    for (int c = 0; c < 3; ++c)
        d[c] = positive ? std::fabs(d[c]) : -std::fabs(d[c]);
}

} // namespace

void SetAxisXFlip(int positive)
{
    flipAxis(0, positive);
}

void SetAxisYFlip(int positive)
{
    flipAxis(1, positive);
}

void SetAxisZFlip(int positive)
{
    flipAxis(2, positive);
}

void ScaleXYZSame(bool uniform)
{
    gizmo3DState().uniformScale = uniform;
}

Object::Transform GizmoIdentity()
{
    // The identity rotation (0, 0, 0, 1), as everywhere else.
    return Object::Transform();
}

glm::mat4 GizmoToMatrix(Object::Transform transform)
{
    return transformToMatrix(transform);
}

glm::quat QuaternionTransform(const glm::quat& q, const glm::mat4& m)
{
    // The vector holds x, y, z, w, but the glm::quat constructor takes w first, hence the reorder.
    // The result isn't normalised.
    const glm::vec4 v = m * glm::vec4(q.x, q.y, q.z, q.w);
    return glm::quat(v.w, v.x, v.y, v.z);
}

float calculateScaleForOrtho(const glm::mat4& projection, float)
{
    // The world length of 200 pixels: with projection[1][1] 0.2 the view is 10 high, and at 1000
    // pixels that gives 2. Needs a nonzero viewport height.
    return 200.0f * (2.0f / projection[1][1]) / static_cast<float>(gizmo3DState().viewportHeight);
}

bool RaySegmentIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                         const glm::vec3& b, float& t, glm::vec3& point)
{
    const glm::vec3 e = b - a;
    const glm::vec3 n = glm::cross(direction, e);
    const float nn = glm::dot(n, n);
    // A ray parallel to the segment, or a segment of almost no length, has no usable normal.
    if (nn < 1e-6f)
        return false;
    const glm::vec3 w = a - origin;
    // rayT counts in lengths of direction, and segmentU runs from 0 at a to 1 at b. A ray from the
    // origin along x and a segment from (2, -1, 0) to (2, 1, 0) give 2 and 0.5. The outputs are
    // written only on success.
    const float rayT = glm::dot(glm::cross(w, e), n) / nn;
    const float segmentU = glm::dot(glm::cross(w, direction), n) / nn;
    if (segmentU < 0.0f || segmentU > 1.0f || rayT < 0.0f)
        return false;
    t = rayT;
    point = origin + rayT * direction;
    return true;
}
