/*
 * Picks the handle under the mouse, runs the drag it starts and writes the result into the
 * transform. DrawGizmo3D() builds a frame, draws the handles and passes the mouse to
 * runGizmoInput(), which starts, continues or ends the drag. The drag lives in the shared
 * gizmo3DState() and is tied to its transform by address, so that transform must not move in
 * memory until the release. Translate and scale are worked out afresh from the values at the
 * press, while rotation adds up an angle from call to call.
 */
#include "render/gizmo/Gizmo3DDrag.h"

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DDrawing.h"
#include "render/gizmo/Gizmo3DState.h"
#include "render/gizmo/ImRender.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

// The least scale factor a drag leaves: below it the next bind would divide
// by (nearly) zero.
constexpr float kScaleFloor = 0.001f;

// The vector a need not have unit length, but it must not be zero.
glm::vec3 projectOnto(const glm::vec3& v, const glm::vec3& a)
{
    return (glm::dot(v, a) / glm::dot(a, a)) * a;
}

// The default is a miss. The axes bits are x = 1, y = 2, z = 4, so 7 is the centre handle and 6
// the square that moves along y and z; ring is set for rotation only.
struct Pick
{
    int kind = Gizmo3DDragNone;
    unsigned axes = 0;
    int ring = -1;
};

// The first hit wins in the order scale, translate, rotate, not the one nearest the eye. A
// lockAxis of 1 to 3 takes away the centre and that axis's own handle, and of the squares and
// rings leaves only those with its index.
Pick pickHandle(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    const Gizmo3DRay ray = gizmoMouseRay(f, mouse);
    const int lock = f.lockAxis;
    if (f.has(Gizmo3DScale)) {
        if (lock == 0 && hitCentre(f, ray))
            return {Gizmo3DDragScale, 7};
        for (int i = 0; i < 3; ++i)
            if (lock != i + 1 && hitAxisBox(f, ray, i, 4))
                return {Gizmo3DDragScale, 1u << i};
    }
    if (f.has(Gizmo3DTranslate)) {
        if (lock == 0 && hitCentre(f, ray))
            return {Gizmo3DDragTranslate, 7};
        const unsigned planeAxes[3] = {6, 5, 3};
        for (int i = 0; i < 3; ++i) {
            if (lock != i + 1 && hitAxisBox(f, ray, i, 1))
                return {Gizmo3DDragTranslate, 1u << i};
            if ((lock == 0 || lock == i + 1) && hitPlaneSquare(f, ray, i))
                return {Gizmo3DDragTranslate, planeAxes[i]};
        }
    }
    if (f.has(Gizmo3DRotate))
        for (int i = 0; i < 3; ++i)
            if ((lock == 0 || lock == i + 1) && hitRing(f, mouse, i))
                return {Gizmo3DDragRotate, 1u << i, i};
    return {};
}

void startDrag(const Gizmo3DFrame& f, const Pick& pick, glm::vec2 mouse)
{
    Gizmo3DState& s = gizmo3DState();
    s.dragAxes = pick.axes;
    s.dragTarget = f.transform;
    s.dragStart = *f.transform;
    s.dragStartPoint = viewPlanePoint(f, mouse);
    s.dragKind = pick.kind;
    if (pick.kind != Gizmo3DDragRotate)
        return;
    // The record and dragStart have to be filled before rotationPlaneDirection() runs, because it
    // reads them and not the frame. The view of the press thus serves the whole rotation.
    Gizmo3DRotateRecord& r = s.rotate;
    r.directionValid = false;
    r.viewProj = f.viewProj;
    r.invViewProj = f.invViewProj;
    r.eye = f.eye;
    r.orthographic = f.orthographic;
    r.firstDirection = r.previousDirection = glm::vec3(0.0f);
    r.angle = 0.0f;
    r.axis = glm::normalize(f.axes[pick.ring]);
    r.reference = glm::normalize(f.axes[(pick.ring + 1) % 3]);
    r.scale = f.scale;
    r.facing = -glm::dot(f.toGizmo, r.axis);
    r.edgeOn = std::fabs(r.facing) <= 0.08f;
    // This fails when the press is too close to the centre; the first usable direction in
    // continueRotate() then becomes the start, with the angle still 0.
    r.directionValid = rotationPlaneDirection(mouse, r.previousDirection);
    if (r.directionValid)
        r.firstDirection = r.previousDirection;
}

void continueTranslate(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    Gizmo3DState& s = gizmo3DState();
    const glm::vec3 d = viewPlanePoint(f, mouse) - s.dragStartPoint;
    glm::vec3 position = s.dragStart.position;
    if (s.dragAxes == 7) {
        position += projectOnto(d, f.right) + projectOnto(d, f.up);
    } else {
        for (int i = 0; i < 3; ++i)
            if (s.dragAxes & (1u << i))
                position += projectOnto(d, f.axes[i]);
    }
    f.transform->position = position;
}

void continueScale(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    Gizmo3DState& s = gizmo3DState();
    const glm::vec3 d = viewPlanePoint(f, mouse) - s.dragStartPoint;
    glm::vec3 scale = s.dragStart.scale;
    if (s.dragAxes == 7) {
        scale += glm::vec3(0.02f * glm::dot(d, s.axis[0].direction));
    } else if (s.uniformScale) {
        const int grabbed = (s.dragAxes & 2u) ? 1 : (s.dragAxes & 4u) ? 2 : 0;
        // 50 units of travel along the grabbed axis add 1 to each factor. It is an addition, so
        // (1, 2, 3) becomes (2, 3, 4) and the proportions change.
        scale += glm::vec3(0.02f * glm::dot(d, s.axis[grabbed].direction));
    } else {
        for (int i = 0; i < 3; ++i)
            if (s.dragAxes & (1u << i))
                scale += 0.02f * projectOnto(d, s.axis[i].direction);
    }
    // Only the factors this drag changes meet the floor.
    for (int c = 0; c < 3; ++c)
        if (scale[c] != s.dragStart.scale[c])
            scale[c] = std::fmax(scale[c], kScaleFloor);
    f.transform->scale = scale;
}

void continueRotate(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    Gizmo3DState& s = gizmo3DState();
    Gizmo3DRotateRecord& r = s.rotate;
    glm::vec3 v;
    if (!rotationPlaneDirection(mouse, v))
        return;
    if (!r.directionValid) {
        r.firstDirection = r.previousDirection = v;
        r.directionValid = true;
    } else {
        // Adding the signed angle since the last usable direction lets a drag pass 180 degrees and
        // go on for several turns; a single step is read as the shorter way round.
        r.angle += std::atan2(glm::dot(glm::cross(r.previousDirection, v), r.axis),
                              glm::dot(r.previousDirection, v));
        r.previousDirection = v;
    }
    // Multiplied from the left, the turn is about the axis fixed at the press, on top of the
    // starting rotation.
    const glm::quat delta(std::cos(r.angle * 0.5f), r.axis * std::sin(r.angle * 0.5f));
    glm::quat q = delta * s.dragStart.rotation;
    const float length = glm::length(q);
    f.transform->rotation =
        length > 0.0f && std::isfinite(length) ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

glm::vec3 viewPlanePoint(const Gizmo3DFrame& f, glm::vec2 mouse)
{
    const Gizmo3DRay ray = gizmoMouseRay(f, mouse);
    const float facing = glm::dot(ray.direction, f.forward);
    if (std::fabs(facing) <= 1e-5f)
        return f.position();
    const float t = glm::dot(f.position() - ray.origin, f.forward) / facing;
    return ray.origin + t * ray.direction;
}

bool rotationPlaneDirection(glm::vec2 mouse, glm::vec3& direction)
{
    const Gizmo3DState& s = gizmo3DState();
    const Gizmo3DRotateRecord& r = s.rotate;
    if (!std::isfinite(mouse.x) || !std::isfinite(mouse.y))
        return false;
    glm::vec2 centre;
    if (!projectToScreen(r.viewProj, s.dragStart.position, centre))
        return false;
    const glm::vec2 m = mouse - centre;
    // Within 4 pixels of the centre a tiny movement would swing the direction widely: an offset of
    // (3, 2) gives 13 and is refused, (4, 0) gives 16 and is taken.
    if (glm::dot(m, m) < 16.0f)
        return false;
    // A ring seen edge-on gives no steady crossing with the mouse ray, so the screen angle around
    // the centre is used. y is negated because pixels run downwards: straight above the centre is
    // 90 degrees, and a negative facing reverses the sense.
    if (r.edgeOn) {
        float theta = std::atan2(-m.y, m.x);
        if (r.facing < 0.0f)
            theta = -theta;
        direction =
            std::cos(theta) * r.reference + std::sin(theta) * glm::cross(r.axis, r.reference);
        return true;
    }
    const Gizmo3DRay ray = gizmoMouseRay(r.invViewProj, r.orthographic, r.eye, mouse);
    const float along = glm::dot(ray.direction, r.axis);
    if (std::fabs(along) < 1e-6f)
        return false;
    const float t = glm::dot(s.dragStart.position - ray.origin, r.axis) / along;
    const glm::vec3 radius = ray.origin + t * ray.direction - s.dragStart.position;
    const float length = glm::length(radius);
    if (!(length >= 1e-6f) || !std::isfinite(length))
        return false;
    direction = radius / length;
    return true;
}

void runGizmoInput(const Gizmo3DFrame& f, bool leftButton, glm::vec2 mouse)
{
    Gizmo3DState& s = gizmo3DState();
    if (s.dragKind != Gizmo3DDragNone) {
        // Calls for other transforms neither move nor end the drag, so the dragged one has to keep
        // being drawn until the button is up.
        if (s.dragTarget != f.transform)
            return;
        if (!leftButton) {
            s.dragAxes = 0;
            s.dragKind = Gizmo3DDragNone;
            return;
        }
        if (s.dragKind == Gizmo3DDragTranslate)
            continueTranslate(f, mouse);
        else if (s.dragKind == Gizmo3DDragScale)
            continueScale(f, mouse);
        else
            continueRotate(f, mouse);
        return;
    }
    if (!leftButton)
        return;
    const Pick pick = pickHandle(f, mouse);
    if (pick.kind == Gizmo3DDragNone) {
        s.dragAxes = 0;
        return;
    }
    startDrag(f, pick, mouse);
}

bool DrawGizmo3D(const float* view, const float* projection, bool leftButton, int mode,
                 Object::Transform* transform, int lockAxis, glm::vec2 mouse, bool perspectiveScale)
{
    if (mode == 0 || !transform)
        return false;
    if (!gizmo3DViewportKnown())
        return false;
    Gizmo3DState& s = gizmo3DState();
    // World scaling runs as a second gizmo on a copy without rotation. Mode 0x27 becomes a call
    // with 0x3 on the transform and one with 0x4 on the copy; neither has both scale bits, so the
    // recursion ends there.
    if ((mode & Gizmo3DScale) && (mode & Gizmo3DScaleWorld)) {
        bool result = false;
        if (mode & (Gizmo3DTranslate | Gizmo3DRotate))
            result = DrawGizmo3D(view, projection, leftButton,
                                 mode & ~(Gizmo3DScale | Gizmo3DScaleWorld), transform, lockAxis,
                                 mouse, perspectiveScale);
        // The copy sits in the shared state because the drag is matched by address, which a local
        // would not keep between calls.
        s.scratch.position = transform->position;
        s.scratch.scale = transform->scale;
        s.scratch.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        constexpr int kWorldScaleBits = 0x37;
        if (DrawGizmo3D(view, projection, leftButton, (mode & ~kWorldScaleBits) | Gizmo3DScale,
                        &s.scratch, lockAxis, mouse, perspectiveScale)) {
            transform->scale = s.scratch.scale;
            return true;
        }
        return result;
    }
    const Gizmo3DFrame f = buildGizmoFrame(glm::make_mat4(view), glm::make_mat4(projection),
                                           transform, mode, lockAxis, perspectiveScale);
    ImRender::RenderCommand::SetDrawScale(transform->position, 1.0f);
    // The handles are drawn before the input is handled, so they show the transform as it was
    // before this drag step.
    drawGizmoHandles(f);
    runGizmoInput(f, leftButton, mouse);
    drawRotationReadout(f);
    return s.dragKind != Gizmo3DDragNone && s.dragTarget == transform;
}
