/*
 * Derives two things from the stage settings: the planner's parameter record and the radius at
 * which connections pass around the rotary axis. Both functions only read their arguments and
 * share no state. The radius covers just the contours and segment poses passed in, so layers
 * changed afterwards need it computed again.
 */
#include "toolpath/fouraxis/finishing/FinishStageSteps.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisFinishing {

FourAxisContours::PlannerParameters
FinishStagePlannerParameters(const FourAxisContours::FinishStageSettings& settings,
                             const glm::vec3& sliceNormal,
                             const std::shared_ptr<ToolCollision::Mesh>& planningMesh)
{
    const ToolGeometry& tool = settings.finishTool;
    FourAxisContours::PlannerParameters p;
    p.collision_mesh = planningMesh;
    p.fast_mode = settings.fastValidation;
    p.cutting_tool = tool;
    p.collision_tool = tool;
    // Only the collision copy changes kind; cutting_tool keeps 3. The lengths stay equal, so
    // reach_length_mm matches tool_length_mm.
    if (p.collision_tool.kind == 3)
        p.collision_tool.kind = 2;
    p.layer_height_mm = settings.layerSpacing;
    p.atomic_spacing_mm = settings.atomicSpacing;
    p.direction_step_deg = 5.0f;
    p.tool_tip_radius_mm = float(0.5 * tool.tipDiameter);
    p.tool_shank_radius_mm = float(0.5 * tool.shankDiameter);
    p.min_tool_length_mm = 0.001f;
    p.tool_length_mm = float(tool.overallLength);
    p.reach_length_mm = float(p.collision_tool.overallLength);
    p.retract_distance_mm = settings.retractDistance;
    p.collision_allowance_mm = 0.0001f;
    p.profile_pruning = true;
    p.feed_rate_mm_per_min = settings.feedRate;
    p.orientation_candidates = settings.plannerTuningInteger;
    p.direction_smoothing_iterations = 200;
    p.min_mds_segment_length_mm = settings.minMdsSegmentLength;
    p.segment_length_low_mm = 2.0f;
    p.segment_length_high_mm = 10.0f;
    // Clamped before the cast, because -1 converted straight to std::uint64_t would wrap to a huge
    // minimum instead of 0.
    p.min_mds_segment_atoms = std::uint64_t(std::max(0, settings.minMdsSegmentAtoms));
    p.research_min_atoms = std::uint64_t(std::max(0, settings.plannerTuningCount));
    p.research_min_length_mm = settings.plannerTuningFloat;
    p.requested_slice_direction = sliceNormal;
    p.optimize_orientation = false;
    p.connection_strategy = 1;
    return p;
}

float FinishStageSafetyRadius(const FourAxisContours::MdsLayerSet& set,
                              const FourAxisContours::LayerContours& toolSafe,
                              const FourAxisContours::FinishStageSettings& settings,
                              const ToolCollision::Mesh* planningMesh, const glm::vec3& centre,
                              const FourAxisContours::LayerFrame& frame)
{
    float envelope = 0.0f;
    // Measures distance across the axis only: components 3 along u and 4 along v give 5, wherever
    // the point lies along the axis.
    const auto reach = [&](const glm::vec3& p) {
        const glm::vec3 w = p - centre;
        const float x = glm::dot(w, frame.u), y = glm::dot(w, frame.v);
        envelope = std::max(envelope, std::sqrt(x * x + y * y));
    };
    if (settings.dynamicSafetyRadius) {
        for (const auto& entry : toolSafe)
            for (const std::vector<glm::vec3>& contour : entry.second)
                for (const glm::vec3& p : contour)
                    reach(p);
        for (const FourAxisContours::MdsLayer& layer : set.layers)
            for (const std::vector<FourAxisContours::PipelinePose>& segment : layer.segments)
                for (const FourAxisContours::PipelinePose& pose : segment)
                    reach(pose.position);
    }
    // Applies even when the dynamic radius is off: a 6 mm shank and a maxRadius of 20 give an
    // envelope of at least 23.
    if (settings.fastValidation && planningMesh)
        envelope = std::max(
            envelope, float(0.5 * settings.finishTool.shankDiameter + planningMesh->maxRadius));
    // The 150 fallback gets no clearance added. An envelope of 23 with a clearance of 0.05 gives
    // 23.1, since the clearance is at least 0.1; a stock radius of 30 then lifts the result to
    // 30.1.
    const float radius =
        envelope > 0.0f ? envelope + std::max(0.1f, settings.safetyClearance) : 150.0f;
    // Connections over the cylinder are rapids: outside the stock too.
    return settings.stockRadius > 0.0f
               ? std::max(radius, settings.stockRadius + std::max(0.1f, settings.safetyClearance))
               : radius;
}

} // namespace FourAxisFinishing
