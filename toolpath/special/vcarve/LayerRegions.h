#pragma once
// Shared helpers of the layer planner's steps.

#include "toolpath/special/vcarve/ToolPathPlanner.h"

namespace vcarve {

// Every offset and clip of the planner works at two decimal places.
constexpr int kPlannerPrecision = 2;

// Signed area of a path list (outer boundaries positive, holes negative).
double pathsArea(const Clipper2Lib::PathsD& paths);

// Closed offset of the planner (end type Polygon, miter limit 2, automatic arcs).
Clipper2Lib::PathsD offsetPaths(const Clipper2Lib::PathsD& paths, double delta,
                                Clipper2Lib::JoinType join);

// The whole outline, or the band between it and the inner region that the
// cone's reach leaves, then the inner region.
std::vector<Clipper2Lib::PathsD> layerRegions(const Clipper2Lib::PathsD& contours, double reach);

// A closed toolpath at the layer's bottom around one path.
ToolPathPlanner::LayerToolpath ringToolpath(const Clipper2Lib::PathD& path, double bottom,
                                            int32_t paramIndex, int64_t id, uint64_t group,
                                            uint64_t layerIndex);

} // namespace vcarve
