#pragma once
// A plane through a point with a normal, single precision.

#include <glm/vec3.hpp>

namespace glm {

struct plane
{
    vec3 point{0.0f};
    vec3 normal{0.0f, 0.0f, 1.0f};
};

} // namespace glm
