#pragma once
// The input pass of the 3D transform gizmo: a button-held pick starts a
// drag, held frames continue it into the transform, a release ends it.

#include "render/gizmo/Gizmo3DFrame.h"

#include <glm/vec2.hpp>

void runGizmoInput(const Gizmo3DFrame& frame, bool leftButton, glm::vec2 mouse);
// The view-plane point under the mouse through the transform's position.
glm::vec3 viewPlanePoint(const Gizmo3DFrame& frame, glm::vec2 mouse);
// Unit direction in the grabbed ring's plane from its centre towards the
// mouse, from the values stored at rotation start; false when there is
// none (within 4 pixels of the centre, a degenerate projection or ray).
bool rotationPlaneDirection(glm::vec2 mouse, glm::vec3& direction);
