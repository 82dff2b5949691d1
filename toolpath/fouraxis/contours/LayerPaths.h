#pragma once
// A layer's contours as Clipper paths, shared by the stages that unite or
// offset neighbouring layers.

#include "geometry/clipper2/Clipper2.h"

#include <glm/vec3.hpp>

#include <vector>

namespace FourAxisContours {

// Half the shoelace sum: positive for a counter-clockwise path.
double SignedPathArea(const Clipper2Lib::PathD& path);

// Appends each contour as a 2D path: repeated points and a closing point
// dropped, paths of fewer than 3 points left out, every path counter-clockwise.
void AppendLayerPaths(const std::vector<std::vector<glm::vec3>>& contours,
                      Clipper2Lib::PathsD& paths);

} // namespace FourAxisContours
