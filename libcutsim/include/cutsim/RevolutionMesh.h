#pragma once
// Solids of revolution from a tool profile: xs are radii from the axis, ys
// heights along it from the tip.
#include "cutsim/Export.h"
#include "cutsim/Mesh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace cutsim {

// Throws std::invalid_argument for fewer than two samples, lists of
// different lengths or a negative radius.
CUTSIM_EXPORT void ValidateRevolutionProfile(const std::vector<float>& xs,
                                             const std::vector<float>& ys);

// Revolves the profile about `axis` (a zero axis means +Y) into a closed
// mesh: one ring of radialSegments vertices per sample, then the centres of
// the first and the last sample; side bands, then a bottom and a top fan.
// Throws std::invalid_argument on a bad profile or radialSegments below 3.
CUTSIM_EXPORT void BuildRevolutionMesh(Mesh& mesh, const std::vector<float>& xs,
                                       const std::vector<float>& ys, int radialSegments,
                                       const glm::vec3& axis);

} // namespace cutsim
