#pragma once
// The settings record of the middle and finishing stages' contour planners.
// Every contour operation reads its settings from the planner it is given;
// the planner adjusts the record once (FourAxisPlanner.h, FinishPlanner.h).
// The finishing stage alone reads the workpiece's collision model (shared
// with the pipeline), the fast mode, the collision tool and profile
// pruning. Lengths in mm.

#include "geometry/ToolGeometry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace ToolCollision {
class Mesh;
} // namespace ToolCollision

namespace FourAxisContours {

struct PlannerParameters
{
    // Set only for a tapered finishing cutter.
    std::shared_ptr<const ToolCollision::Mesh> collision_mesh;
    bool fast_mode = true;
    ToolGeometry cutting_tool;
    // The cutter as collisions see it (a tapered flat end as a tapered ball).
    ToolGeometry collision_tool;
    float layer_height_mm = 0.0f;
    float atomic_spacing_mm = 0.0f;
    float direction_step_deg = 5.0f; // the direction table is fixed at 5 degrees
    float tool_tip_radius_mm = 0.0f;
    float tool_shank_radius_mm = 0.0f;
    float min_tool_length_mm = 0.001f;
    float tool_length_mm = 0.0f;
    // Length of the tool-axis segment tested from each atom.
    float reach_length_mm = 0.0f;
    float retract_distance_mm = 200.0f;
    // Taken off tool radii in collision tests.
    float collision_allowance_mm = 0.0001f;
    bool profile_pruning = true;
    float feed_rate_mm_per_min = 800.0f;
    std::int32_t orientation_candidates = 2000;
    std::int32_t direction_smoothing_iterations = 200;
    // Segments shorter than this go where their contour has a longer one.
    float min_mds_segment_length_mm = 5.0f;
    float segment_length_low_mm = 2.0f;
    float segment_length_high_mm = 10.0f;
    std::uint64_t min_mds_segment_atoms = 5;
    std::uint64_t research_min_atoms = 1;
    float research_min_length_mm = 4.0f;
    glm::vec3 requested_slice_direction{1.0f, 0.0f, 0.0f};
    bool optimize_orientation = false;
    std::int32_t connection_strategy = 1;
};

} // namespace FourAxisContours
