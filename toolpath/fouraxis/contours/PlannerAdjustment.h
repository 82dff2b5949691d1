/*
 * Checks a planner's settings record and corrects it in place. Non-finite numbers are refused
 * first, then values that are too small are raised to their minimum, and last the slice direction
 * is checked and scaled to unit length. Some minimums depend on fields raised just before, so the
 * order matters. An exception for a zero direction comes after the raises, when the record has
 * already been changed.
 */
#pragma once
// The checks and raises both planners apply to their settings; the two
// records share these field names.

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace FourAxisContours::detail {

template <typename Parameters> void AdjustPlannerParameters(Parameters& p)
{
    // A NaN would survive every raise below and then make the tool look
    // harmless in the collision tests.
    const float values[] = {p.layer_height_mm,
                            p.atomic_spacing_mm,
                            p.direction_step_deg,
                            p.tool_tip_radius_mm,
                            p.tool_shank_radius_mm,
                            p.min_tool_length_mm,
                            p.tool_length_mm,
                            p.reach_length_mm,
                            p.retract_distance_mm,
                            p.collision_allowance_mm,
                            p.feed_rate_mm_per_min,
                            p.min_mds_segment_length_mm,
                            p.segment_length_low_mm,
                            p.segment_length_high_mm,
                            p.research_min_length_mm,
                            p.requested_slice_direction.x,
                            p.requested_slice_direction.y,
                            p.requested_slice_direction.z};
    for (const float value : values)
        if (!std::isfinite(value))
            throw std::invalid_argument("Planner parameters must be finite numbers");

    p.layer_height_mm = std::max(p.layer_height_mm, 0.001f);
    p.atomic_spacing_mm = std::max(p.atomic_spacing_mm, 0.001f);
    // Overwrites whatever the caller set, so this field cannot be used to change the step.
    p.direction_step_deg = 5.0f;
    p.tool_tip_radius_mm = std::max(p.tool_tip_radius_mm, 0.001f);
    // Compares against the tip radius already raised above: a tip of 3 with a shank of 2 gives a
    // shank of 3. The tool length below follows its minimum in the same way.
    p.tool_shank_radius_mm = std::max(p.tool_shank_radius_mm, p.tool_tip_radius_mm);
    p.min_tool_length_mm = std::max(p.min_tool_length_mm, 0.001f);
    p.tool_length_mm = std::max(p.tool_length_mm, p.min_tool_length_mm);
    p.retract_distance_mm = std::max(p.retract_distance_mm, 1.0f);
    // Zero, one and negative counts all become 1.
    if (p.orientation_candidates < 2)
        p.orientation_candidates = 1;
    p.min_mds_segment_length_mm = std::max(p.min_mds_segment_length_mm, 0.0f);
    p.research_min_length_mm = std::max(p.research_min_length_mm, 0.0f);
    // The limit is on the squared length, so it refuses vectors up to about 1e-6 long, before
    // normalize would divide by almost nothing.
    const float squared = glm::dot(p.requested_slice_direction, p.requested_slice_direction);
    if (squared <= 1e-12f)
        throw std::invalid_argument("SliceDirection cannot be the zero vector");
    p.requested_slice_direction = glm::normalize(p.requested_slice_direction);
}

} // namespace FourAxisContours::detail
