/*
 * Builds the per-call frame from the camera matrices and supplies the handle geometry that drawing
 * and picking share. buildGizmoFrame comes first, as the handle functions read the axes, scale and
 * matrices it fills in. A mouse pixel becomes a world ray for the boxes, squares and centre, while
 * rings are projected and tested in pixels. Viewport size, handle ratios and global axes come from
 * the shared gizmo state. The frame only points to the caller's transform, which must outlive it.
 */
#include "render/gizmo/Gizmo3DFrame.h"

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DState.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The division needs a nonzero w, so inv must come from an invertible view-projection.
glm::vec3 unproject(const glm::mat4& inv, float x, float y, float z)
{
    const glm::vec4 p = inv * glm::vec4(x, y, z, 1.0f);
    return glm::vec3(p) / p.w;
}

} // namespace

Gizmo3DFrame buildGizmoFrame(const glm::mat4& view, const glm::mat4& projection,
                             Object::Transform* transform, int mode, int lockAxis,
                             bool perspectiveScale)
{
    const Gizmo3DState& s = gizmo3DState();
    Gizmo3DFrame f;
    f.transform = transform;
    f.mode = mode;
    f.viewProj = projection * view;
    f.invViewProj = glm::inverse(f.viewProj);
    f.eye = glm::vec3(glm::inverse(view)[3]);
    // The rows of the view matrix are the camera's axes in world space, provided the view holds
    // only rotation and translation. glm indexes columns first, so row 0 is view[0][0],
    // view[1][0], view[2][0]. The camera looks down its negative z, hence the minus on forward.
    f.right = glm::vec3(view[0][0], view[1][0], view[2][0]);
    f.up = glm::vec3(view[0][1], view[1][1], view[2][1]);
    f.forward = -glm::normalize(glm::vec3(view[0][2], view[1][2], view[2][2]));
    // This element is 0 in a usual perspective projection and 1 in an orthographic one.
    f.orthographic = projection[3][3] != 0.0f;
    f.toGizmo = f.orthographic ? f.forward : glm::normalize(transform->position - f.eye);
    // Either a tenth of the eye distance or a fifth of the orthographic view height, times
    // gizmoSize. With projection[1][1] 0.2 and size 1 the height is 10 and the scale 2.
    f.scale = perspectiveScale ? glm::length(transform->position - f.eye) * s.gizmoSize * 0.1f
                               : (2.0f / projection[1][1]) * 0.2f * s.gizmoSize;
    f.lockAxis = lockAxis >= 1 && lockAxis <= 3 ? lockAxis : 0;
    // Must come last, as it reads the mode, transform, right, up and toGizmo set above.
    computeGizmoAxes(f);
    return f;
}

void computeGizmoAxes(Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    // Scale in the mode overrides the other flags here, so even a view gizmo gets the object's own
    // axes. isMouseOverGizmo obtains global axes for scaling by passing a transform without
    // rotation.
    const int mode = (f.mode & Gizmo3DScale) ? Gizmo3DLocal : f.mode;
    if (mode & Gizmo3DView) {
        f.axes[0] = f.right;
        f.axes[1] = f.up;
        f.axes[2] = f.toGizmo;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        f.axes[i] = s.axis[i].direction;
        if (mode & Gizmo3DLocal)
            f.axes[i] = f.transform->rotation * f.axes[i];
    }
}

Gizmo3DRay gizmoMouseRay(const glm::mat4& inv, bool orthographic, const glm::vec3& eye,
                         glm::vec2 mouse)
{
    const Gizmo3DState& s = gizmo3DState();
    // Needs a nonzero viewport size. Pixel y runs down and device y up, hence the flip: at 800 by
    // 600 the mouse at (400, 0) gives (0, 1).
    const float x = 2.0f * mouse.x / static_cast<float>(s.viewportWidth) - 1.0f;
    const float y = 1.0f - 2.0f * mouse.y / static_cast<float>(s.viewportHeight);
    Gizmo3DRay ray;
    // Two depths under the same pixel give the direction. Perspective rays all leave the eye;
    // orthographic ones are parallel, so each needs its own starting point.
    ray.direction = glm::normalize(unproject(inv, x, y, 1.0f) - unproject(inv, x, y, 0.0f));
    ray.origin = orthographic ? unproject(inv, x, y, -1.0f) : eye;
    return ray;
}

Gizmo3DRay gizmoMouseRay(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    return gizmoMouseRay(f.invViewProj, f.orthographic, f.eye, mouse);
}

bool projectToScreen(const glm::mat4& viewProj, const glm::vec3& point, glm::vec2& pixel)
{
    const Gizmo3DState& s = gizmo3DState();
    const glm::vec4 clip = viewProj * glm::vec4(point, 1.0f);
    if (std::fabs(clip.w) <= 1e-5f)
        return false;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    pixel = glm::vec2((ndc.x + 1.0f) * 0.5f * static_cast<float>(s.viewportWidth),
                      (1.0f - ndc.y) * 0.5f * static_cast<float>(s.viewportHeight));
    return true;
}

float scaleHandleLength(const Gizmo3DFrame& f)
{
    return f.has(Gizmo3DTranslate) && f.has(Gizmo3DScale) ? 0.5f * f.scale : f.scale;
}

void planeSquareCorners(const Gizmo3DFrame& f, int i, glm::vec3 q[4])
{
    const Gizmo3DState& s = gizmo3DState();
    const glm::vec3& aj = f.axes[(i + 1) % 3];
    const glm::vec3& ak = f.axes[(i + 2) % 3];
    // The corners run round the square: q0 nearest the position, q1 along aj, q2 opposite, q3
    // along ak. The drawn outline joins neighbours and hitPlaneSquare splits along q1 to q3, so
    // both rely on this order.
    q[0] = f.position() + s.planeOffsetRatio * f.scale * (aj + ak);
    q[1] = q[0] + s.planeSizeRatio * f.scale * aj;
    q[2] = q[1] + s.planeSizeRatio * f.scale * ak;
    q[3] = q[0] + s.planeSizeRatio * f.scale * ak;
}

glm::vec3 ringPoint(const Gizmo3DFrame& f, int i, float theta)
{
    // Theta 0 lies on axis i + 2 and a quarter turn on axis i + 1, both modulo 3.
    return f.position() + f.scale * (std::sin(theta) * f.axes[(i + 1) % 3] +
                                     std::cos(theta) * f.axes[(i + 2) % 3]);
}

bool rayBoxIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& low,
                     const glm::vec3& high)
{
    const bool inside = origin.x > low.x && origin.x < high.x && origin.y > low.y &&
                        origin.y < high.y && origin.z > low.z && origin.z < high.z;
    // From inside the box the reversed ray finds the same faces.
    const glm::vec3 dir = inside ? -direction : direction;
    // Narrows the range of ray distances that lie between each pair of faces. For a box from -1 to
    // 1 and a ray from z 5 down the z axis, z gives 4 to 6 and x and y set no limit, so it hits.
    float entry = -INFINITY, exit = INFINITY;
    for (int c = 0; c < 3; ++c) {
        // A ray parallel to a pair of faces misses if it starts outside them and otherwise leaves
        // the range alone; this also avoids dividing by 0.
        if (dir[c] == 0.0f) {
            if (origin[c] < low[c] || origin[c] > high[c])
                return false;
            continue;
        }
        float t0 = (low[c] - origin[c]) / dir[c];
        float t1 = (high[c] - origin[c]) / dir[c];
        if (t0 > t1)
            std::swap(t0, t1);
        entry = std::max(entry, t0);
        exit = std::min(exit, t1);
    }
    // An empty range misses the box, and a negative exit puts the whole box behind the origin.
    return entry <= exit && exit >= 0.0f;
}

bool rayTriangleIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                          const glm::vec3& b, const glm::vec3& c)
{
    // The Möller-Trumbore test: u and v are the weights of b and c at the hit point. The sign of
    // det is ignored, so both faces of the triangle can be hit.
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has almost no area.
    if (std::fabs(det) < 1e-6f)
        return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    return glm::dot(e2, q) * inv > 1e-6f;
}

bool hitAxisBox(const Gizmo3DFrame& f, const Gizmo3DRay& ray, int i, int kind)
{
    // A half length: the box is centred halfway and runs from the position to the arrow tip. At
    // scale 2 it is 2 long and 0.2 thick; beside the arrows the scale box shortens to 1, in step
    // with scaleHandleLength.
    float along = 0.5f * f.scale;
    if (kind == 4 && f.has(Gizmo3DTranslate) && f.has(Gizmo3DScale))
        along *= 0.5f;
    const float across = 0.05f * f.scale;
    const glm::vec3 centre = f.position() + f.axes[i] * along;
    glm::vec3 origin, direction, half;
    for (int c = 0; c < 3; ++c) {
        // Dot products with the axes carry the ray into the gizmo's own frame, where the turned
        // box becomes the upright one rayBoxIntersect expects.
        origin[c] = glm::dot(ray.origin - centre, f.axes[c]);
        direction[c] = glm::dot(ray.direction, f.axes[c]);
        half[c] = c == i ? along : across;
    }
    return rayBoxIntersect(origin, direction, -half, half);
}

float ringTolerance()
{
    // A line width of 2 keeps the minimum of 6 pixels, a width of 5 gives 10.
    return std::max(6.0f, 2.0f * gizmo3DState().lineWidth);
}

bool hitRing(const Gizmo3DFrame& f, glm::vec2 mouse, int i)
{
    const float tolerance = ringTolerance();
    const float step = glm::radians(10.0f);
    for (int k = 0; k < 36; ++k) {
        glm::vec2 a, b;
        if (!projectToScreen(f.viewProj, ringPoint(f, i, k * step), a) ||
            !projectToScreen(f.viewProj, ringPoint(f, i, (k + 1) * step), b))
            continue;
        const glm::vec2 ab = b - a;
        const float ll = glm::dot(ab, ab);
        float distance = 0.0f;
        // A chord seen end on has almost no length, so the distance to one end serves and the
        // division by ll is avoided.
        if (ll < 1e-5f) {
            distance = glm::length(mouse - a);
        } else {
            // The clamp keeps the nearest point on the chord itself, not on its endless line.
            const float t = std::clamp(glm::dot(mouse - a, ab) / ll, 0.0f, 1.0f);
            distance = glm::length(mouse - (a + t * ab));
        }
        if (distance <= tolerance)
            return true;
    }
    return false;
}

bool hitPlaneSquare(const Gizmo3DFrame& f, const Gizmo3DRay& ray, int i)
{
    glm::vec3 q[4];
    planeSquareCorners(f, i, q);
    return rayTriangleIntersect(ray.origin, ray.direction, q[0], q[1], q[3]) ||
           rayTriangleIntersect(ray.origin, ray.direction, q[1], q[2], q[3]);
}

bool hitCentre(const Gizmo3DFrame& f, const Gizmo3DRay& ray)
{
    const float r = gizmo3DState().centreRatio * f.scale;
    const glm::vec3 d = f.position() - ray.origin;
    const float along = glm::dot(d, ray.direction);
    // Squared distance from the centre to the ray's line by Pythagoras, which needs a unit
    // direction. With r 1, distance 5 and along 4.9 it is 25 - 24.01 = 0.99, a hit.
    return r * r - (glm::dot(d, d) - along * along) >= 0.0f;
}
