#pragma once
// For each point of a list, the index of the first point with the same
// three floats bit for bit (its own index for a first), by one pass over a
// flat hash table: the cheap first step of a weld, whose repeats need no
// search of an ordered, tolerant weld. -0 and 0 differ here, as do NaNs
// of different bits; the caller's weld still joins what it joins.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

std::vector<int32_t> firstOfSameBits(const std::vector<glm::vec3>& points);
// The same into `first`, which keeps its room.
void firstOfSameBits(const std::vector<glm::vec3>& points, std::vector<int32_t>& first);
