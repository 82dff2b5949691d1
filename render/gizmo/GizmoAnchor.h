#pragma once
// Where on the selection's bounding box the transform gizmo sits: 0 to 4 the
// centre and the left-top, left-bottom, right-top and right-bottom corners
// at mid height (seen from +Z, X right, Y up), 5 to 9 the same on the top
// face, 10 to 14 on the bottom face; on the back side X and Z are mirrored.

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

namespace Gizmo {

using AnchorMode = int;

// The anchor point of `mode` on `box`; false for a mode outside 0..14.
bool anchorPointOnBox(const glm::AABB& box, AnchorMode mode, bool backSide, glm::vec3& point);

} // namespace Gizmo
