#pragma once
// Whether a mesh lies in one plane, and which: a point of it and its unit
// normal. A failed test gives (false, (0, 0, 0), (0, 1, 0)).

#include <glm/vec3.hpp>

struct MeshPlaneInfo
{
    bool onPlane = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
