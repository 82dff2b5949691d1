#pragma once
// Turns a closed contour of one slice into a closed loop of tool poses whose
// directions lie in the slice plane: the outward normal (free mode) or the
// contact-free one of 72 directions nearest to it (search mode).

#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Path4d {

using LoopContour = std::vector<glm::vec3>; // closed implicitly, no repeat

// Returns the lead-in (a Transfer copy of the first pose), one pose per
// vertex with a usable normal from the start chosen near startAngle and
// pointing away from the axis, and a closing copy of the first pose, with
// continuous unwrapped angles; empty when fewer than 3 vertices are usable
// or, searching, one vertex has no contact-free direction. contactMode tests
// a pose against the layer less its own stretch of contour
// (ContactObstacles), otherwise against the tree's pieces near the tool.
// The roughing planner always searches.
std::vector<ToolPose> OrientClosedContour(const RoughingLayer& layer, const LoopContour& contour,
                                          const LoopToolParameters& parameters,
                                          const SegmentBvh& layerTree, bool contactMode,
                                          float startAngle, bool search,
                                          PlannerVariant variant = PlannerVariant::Rest);

} // namespace Path4d
