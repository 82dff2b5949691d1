#pragma once
// The model's top as seen from above: a fine height grid of its triangles
// (each cell the highest triangle over its centre), and the lowest of those
// tops. A relief pass drops a cutter onto this surface; where the lowest
// top lies deeper than the stock's top and the passes still found nothing
// to remove, the cutter is too wide to reach down there, not the model
// flush with the top.

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace relieftop {

// The lowest top over the cells the triangles (three corners each, in one
// frame) cover, on a grid of `cell` mm; none when they cover no cell (no
// triangle with an area seen from above).
std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles, float cell);

// The same on a tenth of a millimetre, which finds a ledge narrower than
// any cutter, coarser for a large model so that the cells stay a few
// million.
std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles);

} // namespace relieftop
