#pragma once
// The counters and times of one layer of a four-axis planner: the contour
// planners of the middle and finishing stages fill all of them, the
// roughing planner's finishing circuits the counts, the moves and the
// layer's wall time; a layer a planner does not process keeps a zero row.

#include <cstdint>

namespace FourAxisContours {

struct LayerStatistics
{
    std::int32_t layer = 0;
    std::uint64_t contours = 0;
    std::uint64_t atomic_segments = 0; // atoms
    std::uint64_t unmachinable = 0;
    std::uint64_t path_segments = 0; // kept
    std::uint64_t raw_path_segments = 0;
    std::uint64_t filtered_short_segments = 0;
    float filtered_short_cut_length_mm = 0.0f;
    // Filled by later connection stages.
    std::uint64_t transfers = 0;
    std::uint64_t retracts = 0;
    std::uint64_t side_switches = 0;
    float transfer_length_mm = 0.0f;
    float rotary_travel_rad = 0.0f;
    double accessibility_seconds = 0.0;
    double decomposition_seconds = 0.0;
    double layer_seconds = 0.0;
    // The finishing backbone's.
    double closed_transform_seconds = 0.0;
    double collision_collection_seconds = 0.0;
    double collision_layer_seconds = 0.0;
    double bvh_build_seconds = 0.0;
    std::uint64_t bvh_nodes_visited = 0;
    std::uint64_t bvh_profile_pruned = 0;
    std::uint64_t bvh_exact_tests = 0;
    double closed_decomposition_seconds = 0.0;
    double split_seconds = 0.0;
};

} // namespace FourAxisContours
