#pragma once
// The outlines the centre of a cutter of radius r follows in one slice so
// as to stay r away from the material: outers grown and merged, holes
// shrunk with their grown islands cut out, slivers dropped. Outlines come
// out with material on their left: outers counter-clockwise, hole walls
// clockwise, all at the slice height of the first input point.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

// Replaces the list with the corrected outlines. The input's flags are not
// read: the signed area of each outline decides. An empty list, or one whose
// first contour has no points, is left as it is. A coordinate beyond the
// polygon layer's range throws its Clipper2Exception before the list is
// touched.
void correctContourPaths(std::vector<struct Contour>& contours, float radius);

// One contour of a double path, narrowed to single precision at height z.
struct Contour pathToContour(const Clipper2Lib::PathD& path, float z, bool outer, bool clockwise);
