#pragma once
// The host back end's collision test and bisection: the cutter footprint
// walked over the model height map, both at one cell size.

#include "toolpath/slicing/SlicingTypes.h"

#include <glm/vec3.hpp>

#include <vector>

struct ContourParam;

// Whether a model height under the footprint of a cutter at `point` (its
// tip at z) rises above the footprint: cells from the one under
// (x - r, y - r), N x N of them, skipping those outside the map. False
// when N <= 0.
bool checkPointCollision(const glm::vec3& point, const std::vector<float>& heightMap, int width,
                         int height, const glm::vec3& origin,
                         const std::vector<glm::vec3>& footprint, float radius, int N, float cell,
                         float z);
