#pragma once
// The "Gizmo Controls" window of the immediate-mode overlay: mode, local and
// view switches, size and line width, and the gizmo's translation, rotation
// and scale as editable numbers.

#include "geometry/ObjectTransform.h"

#include <glm/vec3.hpp>

namespace Gizmo {

class GizmoController;

// Shows the panel in the current ImGui frame; true when an edit changed the
// gizmo's transform. Its close button clears showGizmoControls.
bool showGizmoControlsPanel(GizmoController& controller);

// Pitch, yaw and roll of a rotation, in degrees.
glm::vec3 gizmoRotationDegrees(const Object::Transform& transform);

} // namespace Gizmo
