#pragma once
// The finishing poses of one MDS segment in one of its two directions: one
// tool direction per piece inside the piece's chosen interval (near the
// normals on a whole contour, along the smoothest path otherwise),
// smoothed over neighbours and snapped back to the 72 directions.

#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace CoarsePath4d {

// direction 0 walks the segment's order, 1 the reverse. With figure9 a
// segment that covers its whole contour also comes back to its start:
// closed by a copy of the first pose when its ends share a direction and
// turn at most 10 degrees apart, else by running back over its poses.
// Throws std::runtime_error "Cutting direction points into the model".
std::vector<ToolPose> BuildSegmentPoses(const RoughingLayer& layer,
                                        const FourAxisContours::MdsSegment& segment, int direction,
                                        const RoughingPlannerParameters& parameters, bool figure9);

// The smoothest walk through the intervals' directions: squared turns
// between neighbours, the first piece kept near its interval's centre.
std::vector<float>
ShortestDirectionPath(const std::vector<FourAxisContours::DirectionArc>& intervals);

// Averages each angle with its neighbours (cyclic, or with fixed ends)
// while the result stays in the piece's interval, until a pass changes
// less than a degree in all or iterations passes ran.
void SmoothDirections(std::vector<float>& angles,
                      const std::vector<FourAxisContours::DirectionArc>& intervals, bool cyclic,
                      int iterations);

} // namespace CoarsePath4d
