#pragma once
// The middle stage's contour planner results as MDS layer sets.

#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

namespace FourAxisContours {

// Resets out and fills it from a reachable or closed-backbone planner
// result: per layer the mean atom height and the MDS segments as tool poses
// in pipeline coordinates (segments of fewer than two poses are left out; a
// closed one repeats its first pose). A segment naming a layer the planner
// has not gets a layer of index -1 and height 0.
void BuildMdsLayerSet(MdsLayerSet& out, const FourAxisContours::PlanningResult& in,
                      const glm::vec3& sliceNormal);

// rotationᵀ·(q − translation): the pipeline point of a planning point.
glm::vec3 MapPlanningPoint(const MdsLayerSet& set, const glm::vec3& q);

// Both words of a direction set (bit k = direction k; 64-71 in the second).
std::array<std::uint64_t, 2> DirectionMaskWords(const FourAxisContours::DirectionSet& set);

} // namespace FourAxisContours
