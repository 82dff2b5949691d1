#pragma once
// Filling the arrays of a line-list geometry: positions as segment pairs,
// one normal and one texture coordinate for every vertex, indices 0, 1, 2, ...

#include "render/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LineListArrays {

inline std::vector<uint32_t> sequentialIndices(std::size_t count)
{
    std::vector<uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(i);
    return order;
}

// Replaces position, normal, uv and indices (each through setData, so an
// empty list raises std::out_of_range with only the positions emptied) and
// sets the line draw mode. Nothing is uploaded.
inline void fill(Geometry& geometry, const std::vector<glm::vec3>& positions,
                 const glm::vec3& normal, const glm::vec2& uv)
{
    geometry.position.setData(positions);
    geometry.normal.setData(std::vector<glm::vec3>(positions.size(), normal));
    geometry.uv.setData(std::vector<glm::vec2>(positions.size(), uv));
    geometry.indices.setData(sequentialIndices(positions.size()));
    geometry.drawMode = Geometry::kLines;
}

} // namespace LineListArrays
