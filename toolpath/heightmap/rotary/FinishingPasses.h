#pragma once
// The finishing passes over the first cylinder map (FBVH::generateCylinerMap)
// and the stage that tidies them, each on its own so that they can be
// driven from a prepared engine.
//
// Every vertex carries its A angle code (thousandths of a degree plus the
// engine's angleBase and, round the axis, 360000 a finished ring), its Z
// flag (1 where the point lies beyond the axis) and its speed factor (0.3
// on the first pass or ring, 1.0 after). The map's cells are placed with
// rotary::rayCell: the axis is the line the rays converge on.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh::finishing {

// The columns of the passes along the axis: 0, s, 2s, ... below `columns`,
// then the last column when the seam leaves at least half a stride.
std::vector<int> passColumns(int columns, int stride);

// Empty the path lists and record the zigzag passes along the axis (rows
// minRow .. maxRow, the depth the smallest over a stride-wide window round
// the circumference).
void recordAlongAxis(FBVH& e, HeightMap<glm::vec3>& tool, int stride, int minRow, int maxRow);

// Empty the path lists and record the rings round the axis, one every
// `stride` rows from the last row down and one more at the deepest row
// between two of them wherever the tip goes deeper there than at both
// (a groove narrower than the stride), each closed one turn later and
// joined to the next along column 0.
void recordAroundAxis(FBVH& e, HeightMap<glm::vec3>& tool, int stride, int minRow, int maxRow);

// The finishing stage: sets rotaryAxisPoint; with three vertices or more
// sets angleBaseNext (the last code rounded up to whole turns), puts the
// entry ramp after the first vertex (when ramping), drops the interior
// points of exactly straight runs and, when safeHeight clears the part's
// top, keeps vertices in the y = 0 plane at or below it. locationIndexes is
// left as the passes wrote it.
void finishPath(FBVH& e, const HeightMap<glm::vec3>& tool, bool alongAxis);

} // namespace fbvh::finishing
