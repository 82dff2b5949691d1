#pragma once
// The rotation that turns one direction into another: the contour engine
// brings a slice direction onto its +Z with it and turns results back with
// the transpose. Written once and offered under both stages' names.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace FourAxis {

// R with R * normalise(from) = normalise(to), column by column as glm keeps
// it. Parallel directions give the identity, opposite ones a half turn about
// an axis perpendicular to from. Unchecked: a zero vector gives NaNs.
glm::mat3 RotationBetweenDirections(const glm::vec3& from, const glm::vec3& to);

} // namespace FourAxis

namespace FinishPath4d {
using FourAxis::RotationBetweenDirections;
} // namespace FinishPath4d
