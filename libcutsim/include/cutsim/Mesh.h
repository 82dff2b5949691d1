#pragma once
// A triangle mesh of float positions with 32-bit vertex indices: what the
// revolution builder makes of a tool profile.
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace cutsim {

struct Mesh
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::u32vec3> triangles;
};

} // namespace cutsim
