/*
 * Answers whether the mouse is over a handle that the mode and locked axis offer. Each test builds
 * a frame and a mouse ray, tries the handles axis by axis, then the centre, and stops at the first
 * hit. Scaling along the global axes is tested apart, through a scratch transform in the shared
 * state.
 */
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DFrame.h"
#include "render/gizmo/Gizmo3DState.h"

#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int kWorldScaleBits =
    Gizmo3DTranslate | Gizmo3DRotate | Gizmo3DScale | Gizmo3DView | Gizmo3DScaleWorld; // 0x37

bool hitAxisHandles(const Gizmo3DFrame& f, const Gizmo3DRay& ray, glm::vec2 mouse, int i)
{
    const int lock = f.lockAxis;
    if (lock != i + 1) {
        if (f.has(Gizmo3DTranslate) && hitAxisBox(f, ray, i, 1))
            return true;
        if (f.has(Gizmo3DScale) && hitAxisBox(f, ray, i, 4))
            return true;
    }
    // The square and ring lie across axis i, so they stay available when that axis is the locked
    // one.
    const bool ownPlane = lock == 0 || lock == i + 1;
    if (f.has(Gizmo3DRotate) && ownPlane && hitRing(f, mouse, i))
        return true;
    return f.has(Gizmo3DTranslate) && ownPlane && hitPlaneSquare(f, ray, i);
}

} // namespace

bool isMouseOverGizmo(const float* view, const float* projection, bool leftButton, int mode,
                      Object::Transform* transform, int lockAxis, glm::vec2 mouse,
                      bool perspectiveScale)
{
    // Must come first, as the mouse ray divides by the viewport size.
    if (!gizmo3DViewportKnown() || !transform)
        return false;
    Gizmo3DState& s = gizmo3DState();
    if ((mode & Gizmo3DScale) && (mode & Gizmo3DScaleWorld)) {
        // The nested call has both scale bits removed, so it can't recurse again. It tests the
        // moving and turning handles on the real transform.
        if ((mode & (Gizmo3DTranslate | Gizmo3DRotate)) &&
            isMouseOverGizmo(view, projection, leftButton,
                             mode & ~(Gizmo3DScale | Gizmo3DScaleWorld), transform, lockAxis, mouse,
                             perspectiveScale))
            return true;
        // The frame gives scaling the object's own axes, and with the identity rotation (w comes
        // first) those equal the global ones. Each such call overwrites the scratch copy; the
        // caller's transform isn't touched.
        s.scratch.position = transform->position;
        s.scratch.scale = transform->scale;
        s.scratch.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        transform = &s.scratch;
        mode = (mode & ~kWorldScaleBits) | Gizmo3DScale;
    }
    // The hover test always keeps the gizmo's size on screen.
    (void)perspectiveScale;
    const Gizmo3DFrame f = buildGizmoFrame(glm::make_mat4(view), glm::make_mat4(projection),
                                           transform, mode, lockAxis, false);
    const Gizmo3DRay ray = gizmoMouseRay(f, mouse);
    for (int i = 0; i < 3; ++i)
        if (hitAxisHandles(f, ray, mouse, i))
            return true;
    return f.lockAxis == 0 && hitCentre(f, ray);
}
