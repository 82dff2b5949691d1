#pragma once
// The model's top as seen from above: a fine height grid of its triangles
// (each cell the highest triangle over its centre), the lowest of those
// tops, and the lowest point a relief's cutter reaches on it. A relief pass drops a cutter onto
// this surface; where the lowest top lies deeper than the stock's top and the passes still found
// nothing to remove, the cutter is too wide to reach down there, not the model flush with the top.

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

// The lowest point a relief's cutter reaches dropped onto the triangles
// from above, on a grid of `cell` mm, where the relief stops at `floor`:
// the lowest top, or the floor where they leave an opening a cutter fits
// into inside their outline (a bore, a through hole: the relief's height
// map has nothing there to hold the cutter up), never below the floor. A
// crack between triangles too narrow for any cutter counts as deep as its
// width. None when they cover no cell.
std::optional<float> lowestReach(const std::vector<glm::vec3>& triangles, float floor, float cell);

// The same on the grid of lowestTop.
std::optional<float> lowestReach(const std::vector<glm::vec3>& triangles, float floor);

} // namespace relieftop
