#pragma once
// Ray queries over face patches for the outer-shell extraction: crossing
// counts and the nearest hit, over the triangles of chosen patches. A
// triangle whose indices leave its patch's vertices is skipped.

#include "cad/step/TriangleData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace ShellRays {

// How many triangles of the listed patches the ray hits (t > 0).
int countCrossings(const glm::vec3& origin, const glm::vec3& direction,
                   const std::vector<TriangleData>& patches,
                   const std::vector<int32_t>& patchPositions);

// The smallest t of a hit over the listed patches with 0 < t <= maxT
// (pass infinity for no bound); false when there is none.
bool nearestHit(const glm::vec3& origin, const glm::vec3& direction,
                const std::vector<TriangleData>& patches,
                const std::vector<int32_t>& patchPositions, float maxT, float& t);

} // namespace ShellRays
