#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Utility {

// An indexed triangle mesh of a primitive solid: the three vertex lists have
// one entry per vertex, and each consecutive index triple is one triangle.
struct PositionIndices
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

} // namespace Utility
