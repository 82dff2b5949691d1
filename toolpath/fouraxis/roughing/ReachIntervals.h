#pragma once
// Which of the 72 tool directions about the rotary axis reach each contour
// piece of a layer without the finishing tool touching the layer elsewhere,
// as runs of consecutive directions.

#include "toolpath/fouraxis/contours/DirectionArc.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <array>
#include <vector>

namespace CoarsePath4d {

// The arc length around a piece within which the own contour is no
// obstacle: max(1.1 x AtomicSpacing, sqrt 2 x ToolTipRadius).
float ExclusionDistance(const RoughingPlannerParameters& parameters);

// Arc positions of the pieces along their closed contour, measured through
// their tool centres, and the contour's length.
struct ContourArc
{
    std::vector<float> Positions;
    float Length = 0.0f;
    // min(|s(j) - s(i)|, L - |s(j) - s(i)|)
    float Distance(std::size_t i, std::size_t j) const;
};
ContourArc ContourArcOf(const std::vector<AtomicSegment>& contour);

// The runs of reachable directions: one full interval when all are, none
// when none is, otherwise each run in the order found walking on from the
// first unreachable direction.
std::vector<FourAxisContours::DirectionArc>
IntervalsFromReach(const std::array<bool, 72>& reachable);

// Replaces every piece's ReachIntervals. A direction reaches a piece when
// it points out of the piece's normal side and the tool standing on the
// piece's centre touches no piece of the other contours and none of its
// own contour farther than the exclusion distance.
void ComputeReachIntervals(RoughingLayer& layer, const RoughingPlannerParameters& parameters);

} // namespace CoarsePath4d
