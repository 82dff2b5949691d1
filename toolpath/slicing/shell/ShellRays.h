#pragma once
// Ray queries over face patches for the outer-shell extraction: crossing
// counts and the nearest hit, over the triangles of chosen patches. A
// triangle whose indices leave its patch's vertices is skipped.

#include "cad/step/TriangleData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace ShellRays {

// How many times the ray passes the surface of the listed patches (hits
// with t > 0): hits at one distance on triangles facing the same way along
// the ray, as where it passes through a shared edge, count once.
int countCrossings(const glm::vec3& origin, const glm::vec3& direction,
                   const std::vector<TriangleData>& patches,
                   const std::vector<int32_t>& patchPositions);

// The smallest t of a hit over the listed patches with 0 < t <= maxT
// (pass infinity for no bound); false when there is none.
bool nearestHit(const glm::vec3& origin, const glm::vec3& direction,
                const std::vector<TriangleData>& patches,
                const std::vector<int32_t>& patchPositions, float maxT, float& t);

} // namespace ShellRays
