#pragma once
// The world ray through a point of the view, as the picking and the camera's
// ground point use it.

#include "geometry/Aabb.h"
#include "geometry/Primitives.h"

class Camera;

// Perspective: from the eye through the normalized device point (x, y).
// Orthographic: x and y are not used; from the unprojection of the cursor
// (curX, curY) at depth 0.5 along the viewing direction.
glm::ray screenPointToRay(Camera* camera, float x, float y);

// Slab test of the ray through the normalized device point (x, y) against a
// box: true when the far distance is not behind the near one nor behind the
// origin. `point` is the entry point on a hit, the exit point otherwise. An
// axis the ray runs parallel to constrains nothing when the origin lies
// between (or on) its two planes and rejects the box otherwise.
bool intersectRayBox(Camera* camera, float x, float y, const glm::AABB& box, glm::vec3& point);
