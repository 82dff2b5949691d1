#pragma once
// The sample kernel and target size of the ambient-occlusion pass.

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

// Sixteen vectors in the hemisphere around +z, sample i no longer than
// 0.1 + 0.9 (i / 16)^2. Drawn from a generator with a fixed seed, so every
// run gets the same kernel; the shader uses only their directions.
std::vector<glm::vec3> makeSsaoKernel();

// The half-resolution size of the occlusion targets: each side halved,
// never below 1.
std::pair<int, int> ssaoHalfSize(int width, int height);
