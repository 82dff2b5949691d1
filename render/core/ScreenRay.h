#pragma once
// The world ray through a point of the view, as the picking and the camera's
// ground point use it.

#include "Primitives.h"

class Camera;

// Perspective: from the eye through the normalized device point (x, y).
// Orthographic: x and y are not used; from the unprojection of the cursor
// (curX, curY) at depth 0.5 along the viewing direction.
glm::ray screenPointToRay(Camera* camera, float x, float y);
