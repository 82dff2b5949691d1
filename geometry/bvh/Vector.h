#pragma once
// The fixed-size vector of the triangle-tree layer: glm's own vector, so
// engine code passes positions between the tree and its maps unconverted.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>

namespace bvh {

template <typename T, std::size_t N> using Vector = glm::vec<int(N), T>;

} // namespace bvh
