/*
 * Converts a pose into the frame of a reference and places such a relative pose under a parent
 * again.
 */
#include "render/gizmo/GizmoPoses.h"

#include <glm/gtc/quaternion.hpp>

namespace Gizmo {

Object::Transform relativeTransform(const Object::Transform& child,
                                    const Object::Transform& reference)
{
    Object::Transform r;
    r.scale = child.scale / reference.scale;
    // Dividing by the squared length gives the true inverse even if the quaternion is not exactly
    // of unit length.
    const glm::quat inv =
        glm::conjugate(reference.rotation) / glm::dot(reference.rotation, reference.rotation);
    r.rotation = inv * child.rotation;
    // Componentwise, so no reference scale may be zero. A reference at (1, 0, 0), scaled by 2 and
    // turned 90 degrees about Z, gives a child at (1, 4, 0) the offset (0, 2, 0), and the rotation
    // below makes it (2, 0, 0).
    const glm::vec3 d = (child.position - reference.position) / reference.scale;
    const glm::vec3 q(inv.x, inv.y, inv.z);
    r.position = d + 2.0f * inv.w * glm::cross(q, d) + 2.0f * glm::cross(q, glm::cross(q, d));
    return r;
}

Object::Transform composeTransform(const Object::Transform& parent,
                                   const Object::Transform& relative)
{
    Object::Transform c;
    c.scale = parent.scale * relative.scale;
    c.rotation = parent.rotation * relative.rotation;
    c.position = parent.position + parent.rotation * (parent.scale * relative.position);
    return c;
}

} // namespace Gizmo
