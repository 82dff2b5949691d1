#pragma once
// The transform gizmo library's matrix maths, manipulation and typed
// transforms, and the relative-transform maths that the scene nodes use.

#include "geometry/ObjectTransform.h"
#include "geometry/gizmo/GizmoComponents.h"
#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "geometry/gizmo/GizmoTypedTransforms.h"
#include "geometry/gizmo/GizmoTypes.h"

// `t` expressed relative to `reference`: the position difference divided by
// the reference scale and turned by the inverse reference rotation; rotation
// and scale relative to the reference's.
inline void relativeTransform(Object::Transform& out, const Object::Transform& t,
                              const Object::Transform& reference)
{
    const glm::quat inverse = glm::inverse(reference.rotation);
    out.position = inverse * ((t.position - reference.position) / reference.scale);
    out.rotation = inverse * t.rotation;
    out.scale = t.scale / reference.scale;
}
