#pragma once
// The part of a slice's disc that a tool pointing at the rotary axis from
// outside cannot reach because the slice loop lies in the way: the fan from
// the axis to the loop, less the loop's inside. The middle tool cuts only
// the stretches of its offset loops that lie there.

#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/fouraxis/roughing/ClosedContourOrientation.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace Path4d {

// Empty when the loop is star-shaped as seen from the axis.
Clipper2Lib::PathsD OccludedRegion(const Clipper2Lib::PathD& sliceLoop);

// The stretches of the closed contour inside the region (its boundary
// included), as runs that each start with a Transfer pose followed by Cut
// poses, the tool along each edge's outward normal.
std::vector<ToolPose> OccludedLoopPieces(const RoughingLayer& layer, const LoopContour& contour,
                                         const Clipper2Lib::PathsD& region);

} // namespace Path4d
