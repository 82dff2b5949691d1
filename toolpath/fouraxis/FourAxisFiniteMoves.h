#pragma once
// The four-axis program writers' guard against numbers a controller cannot
// run: every move is checked before the first line is written, so a NaN or an
// infinity from a planner fails the stage with the move it came from instead
// of reaching the program as "nan".

#include <glm/vec3.hpp>

#include <cstddef>

namespace FourAxis {

// Throws std::invalid_argument naming move `index` of `program` (e.g. "the
// finishing program") when its tool position or direction is not finite.
void RequireFiniteMove(const char* program, std::size_t index, const glm::dvec3& position,
                       const glm::dvec3& direction);

} // namespace FourAxis
