#pragma once
// The stages of the roughing plan between slicing and the finishing
// circuits' join: the index over every contour piece, and the two roughing
// strategies, each returning its components in program order.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace CoarsePath4d {

// Points into the layers it was built from, which must outlive it and
// stay where they are.
struct PlanSegmentIndex
{
    std::vector<const AtomicSegment*> All; // layer, contour, piece order
    std::vector<std::vector<const AtomicSegment*>> PerLayer;
    Path4d::SegmentBvh Tree;
    float LargestAtomRadius = 0.0f; // of the surface points, from the axis
    float LargestAtomHeight = -3.40282347e38f;
};

PlanSegmentIndex IndexLayerSegments(const std::vector<RoughingLayer>& layers);

// A copy of the planner's settings whose finishing radii are the roughing
// tool's, so that every collision test of the roughing uses that tool.
RoughingPlannerParameters RoughingToolParameters(const RoughingPlannerParameters& planner);

// Closed offset loops per slice, one component per layer, in parallel; the
// lowest failing layer's error is rethrown.
std::vector<std::vector<ToolPose>>
PlanRotaryRoughing(const RoughingPlanningResult& result, const RoughingPlannerParameters& roughing,
                   const std::vector<std::vector<ToolPose>>& circuits,
                   const PlanSegmentIndex& index);

// Radial Z x A coverage over a second, finer slicing of the planning
// triangles; copies the strategy's counters and times into result.
std::vector<std::vector<ToolPose>>
PlanAxialRoughing(RoughingPlanningResult& result, const RoughingPlannerParameters& planner,
                  const RoughingPlannerParameters& roughing,
                  const std::vector<glm::vec3>& planningVertices,
                  const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles);

} // namespace CoarsePath4d
