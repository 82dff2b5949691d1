#pragma once
// The steps of the stage-4 connector, in the order Build runs them. Shared
// only between the connector's own files.

#include "toolpath/fouraxis/middle/Stage4CollisionContext.h"
#include "toolpath/fouraxis/middle/Stage4Connection.h"
#include "toolpath/fouraxis/middle/Stage4Pass.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Path4d {

// (machining region, slice layer) -> offset level of its first (outermost)
// and last (innermost) pass.
using Stage4LayerOffsets = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;

// Machining region -> slice layer -> pass indices in pass-list order.
using Stage4RegionLayers = std::map<std::int32_t, std::map<std::int32_t, std::vector<std::size_t>>>;

void CheckStage4Settings(const Stage4ConnectionSettings& settings);

// Passes in order of their first segment; coordinates through their
// six-decimal text, directions unit in the xy plane.
std::vector<Stage4Pass> GroupStage4Passes(std::vector<Stage4RegionSegment> segments);

// Keeps the passes whose sweep is clear, counting into result.
std::vector<Stage4Pass> FilterStage4Passes(std::vector<Stage4Pass> passes,
                                           const Stage4CollisionContext& context,
                                           Stage4ConnectionResult& result);

// Each pass's length and length-weighted mean direction.
void MeasureStage4Passes(std::vector<Stage4Pass>& passes);

struct Stage4PassEnds
{
    glm::dvec3 entry{0.0};
    glm::dvec3 entryDirection{1.0, 0.0, 0.0};
    glm::dvec3 exit{0.0};
    glm::dvec3 exitDirection{1.0, 0.0, 0.0};
};
Stage4PassEnds Stage4EndsOf(const Stage4Pass& pass, bool reversed);

// One region's pass order, outside in layer by layer, with the orientation
// of every pass and its verified direct links; its direction and angle.
Stage4Region PlanStage4Region(std::int32_t regionId,
                              const std::map<std::int32_t, std::vector<std::size_t>>& layers,
                              const std::vector<Stage4Pass>& passes,
                              const Stage4CollisionContext& context,
                              const Stage4ConnectionSettings& settings,
                              Stage4LayerOffsets& outermost, Stage4LayerOffsets& innermost,
                              Stage4ConnectionResult& result);

// The regions round the rotary axis from the largest angular gap, their
// direction groups set; returns the order as indices into regions.
std::vector<std::size_t> OrderStage4Regions(std::vector<Stage4Region>& regions,
                                            const std::vector<Stage4Pass>& passes,
                                            const Stage4ConnectionSettings& settings,
                                            std::size_t& groupCount);

// The connected path from the first approach to the final retract.
void AssembleStage4Path(const std::vector<Stage4Region>& regions,
                        const std::vector<std::size_t>& order,
                        const std::vector<Stage4Pass>& passes, const Stage4LayerOffsets& outermost,
                        const Stage4LayerOffsets& innermost, const Stage4CollisionContext& context,
                        const Stage4ConnectionSettings& settings, double radius,
                        Stage4ConnectionResult& result);

// The single-precision link pose at a point with a tool direction.
Stage4LinkPose Stage4LinkPoseOf(const glm::dvec3& point, const glm::dvec3& direction);

} // namespace Path4d
