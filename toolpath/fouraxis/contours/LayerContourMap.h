#pragma once
// Contours per layer: ascending signed layer indices (not necessarily
// consecutive), each with its closed polylines in single precision, mm.

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

using LayerContourMap = std::map<std::int32_t, std::vector<std::vector<glm::vec3>>>;
