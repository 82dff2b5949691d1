#pragma once
// A cutter placed in the planning frame: its tip and the axis from the tip
// towards the shank. The direction is normalised before use; a zero or
// non-finite pose cannot be judged and is reported as colliding.

#include <glm/vec3.hpp>

namespace ToolCollision {

struct Pose
{
    glm::dvec3 position{0.0};
    glm::dvec3 direction{0.0, 0.0, 1.0};
};

} // namespace ToolCollision
