#pragma once
// One point of the marching-cubes knife path with the path length up to it.

#include <glm/vec3.hpp>

struct MCPathPoint
{
    glm::vec3 position{0.0f};
    float length = 0.0f;
};
