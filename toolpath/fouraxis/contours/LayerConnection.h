#pragma once
// One layer's pose segments, in their stored order, joined into one closed
// layer path: planned links between segments and back to the start, moves
// inside a segment tested and replaced when they fail, and, with contour
// checks, short isolated segments dropped first.

#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/LinkContext.h"

#include <memory>

namespace FourAxisContours {

// Rebuilds layer.path from the segments (dropped segments are emptied in
// place) and counts into the layer's link counters; reusedChainEdges and
// safetyRetracts start from 0. obstacleContours, mesh and tool may be null.
// Raises nothing of its own: a link that cannot be planned otherwise is a
// full retract.
void ConnectLayerSegments(MdsLayer& layer,
                          const std::vector<std::vector<glm::vec3>>* obstacleContours,
                          const MdsLayerSet& header, const LayerFrame& frame, bool contourChecks,
                          bool forceDetour, float spacing, float toolLength, float safeRadius,
                          std::shared_ptr<const ToolCollision::Mesh> mesh, const ToolGeometry* tool,
                          bool fast);

// Appends segment poses from firstIndex on, reusing moves the producer
// verified and testing the others (with contour checks) as link moves.
void AppendSegmentPoses(LinkContext& context, const std::vector<PipelinePose>& segment,
                        std::size_t firstIndex, bool segmentFlag);

} // namespace FourAxisContours
