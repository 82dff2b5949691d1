#pragma once
// Depths measured from the boxes of the STEP faces chosen for a 3D drill,
// 3D thread or 3D chamfer, in the active work coordinate system (Z up, so
// a face reaching Z = -12 lies 12 deep). Several faces giving different
// values give the measure's not-set mark; no face gives no value.

#include "geometry/Aabb.h"

#include <vector>

class Depth;

namespace FaceDepth {

// No value: a field that would receive it is left as it was.
constexpr double kNoValue = -99999.0;

// One value for the list: kNoValue for none, the value when all are
// exactly equal, else `severalMark`.
double collapse(const std::vector<double>& values, double severalMark);

// The depth of the lowest point over the faces (kDepthNotSet for several).
double lowestDepth(const std::vector<glm::AABB>& boxes);
// Start from the faces' tops, end from their bottoms; an empty list leaves
// the depth alone.
void threadDepths(const std::vector<glm::AABB>& boxes, Depth& depth);
// Start from the faces' bottoms; with `alreadyChamfer` the end is the
// faces' height (kChamferEndDepthNotSet for several).
void chamferDepths(const std::vector<glm::AABB>& boxes, Depth& depth, bool alreadyChamfer);

} // namespace FaceDepth
