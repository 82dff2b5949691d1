#pragma once
// One vertex of a marching-cubes mesh. The D-plane of the test object keeps
// its drawing colour in the normal.

#include <glm/vec3.hpp>

struct MCVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
};
