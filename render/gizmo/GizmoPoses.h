#pragma once
// Poses relative to one another, as the gizmo controller keeps its bound
// meshes relative to the gizmo.

#include "geometry/ObjectTransform.h"

namespace Gizmo {

// The child expressed relative to the reference: scale divided, then the
// inverse rotation applied (the exact inverse of composeTransform for a
// uniform reference scale).
Object::Transform relativeTransform(const Object::Transform& child,
                                    const Object::Transform& reference);
// The relative transform placed under the parent.
Object::Transform composeTransform(const Object::Transform& parent,
                                   const Object::Transform& relative);

} // namespace Gizmo
