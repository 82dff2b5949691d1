#pragma once
// What the finishing backbone measures of its run beyond the contour
// planners' common times: the wall and CPU time of each of its phases, the
// collision tree's counters and the slowest layer. The middle stage and the
// reachable-contour operation leave it at its start values.

#include <cstdint>

namespace FourAxisContours {

struct FinishBackboneFigures
{
    double collision_transform_seconds = 0.0;
    double collision_slice_order_seconds = 0.0;
    double closed_transform_cpu_seconds = 0.0;
    double planning_layer_cpu_seconds = 0.0;
    double collision_collection_cpu_seconds = 0.0;
    double collision_layer_cpu_seconds = 0.0;
    double layer_preparation_wall_seconds = 0.0;
    double layer_phase_wall_seconds = 0.0;
    double closed_decomposition_cpu_seconds = 0.0;
    double split_cpu_seconds = 0.0;
    double bvh_build_cpu_seconds = 0.0;
    std::uint64_t bvh_nodes_visited = 0;
    std::uint64_t bvh_profile_pruned = 0;
    std::uint64_t bvh_exact_tests = 0;
    double instrumented_seconds = 0.0;
    double unaccounted_seconds = 0.0;
    double slowest_layer_seconds = 0.0;
    std::int32_t slowest_layer = -1;
    std::uint64_t slowest_layer_atoms = 0;
    std::uint64_t slowest_layer_collision_atoms = 0;
};

} // namespace FourAxisContours
