#pragma once
// Interpolation between two tool directions, used wherever a move between
// two poses is sampled.

#include <glm/vec3.hpp>

namespace FourAxisContours {

// Spherical interpolation from a (t = 0) to b (t = 1), unit length. A zero
// end takes the other; two zero ends give +z. Nearly equal directions are
// blended linearly; opposite ones jump at t = 0.5.
glm::vec3 SlerpDirection(const glm::vec3& a, const glm::vec3& b, float t);

} // namespace FourAxisContours
