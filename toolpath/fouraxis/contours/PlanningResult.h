#pragma once
// What the contour planners of the middle and finishing stages return: the
// planning frame, the atoms of every kept layer with their direction arcs,
// each layer's segments and statistics, and the times of the run. The
// finishing backbone adds its timings, tree counters and slowest layer,
// which the middle stage and the reachable-contour operation leave at their
// start values.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerStatistics.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxis {

struct PlanningResult
{
    // Model to planning frame: rotation * p + planning_translation.
    glm::mat3 rotation{1.0f};
    glm::vec3 planning_translation{0.0f};
    glm::vec3 selected_rotation_axis{0.0f, 0.0f, 1.0f};
    std::vector<LayerAtoms> layers; // ascending layer index
    std::vector<LayerStatistics> layer_stats;
    std::vector<std::vector<MdsSegment>> layer_segments;
    std::vector<MdsPose> tool_poses;
    double preparation_seconds = 0.0;
    double extraction_seconds = 0.0;
    double compensation_seconds = 0.0;
    double atom_mapping_seconds = 0.0;
    double build_seconds = 0.0;
    double accessibility_cpu_seconds = 0.0;
    double decomposition_cpu_seconds = 0.0;
    double total_seconds = 0.0;
    std::int32_t openmp_workers = 1;
    // The finishing backbone's.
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

} // namespace FourAxis

namespace FinishPath4d {
using FourAxis::LayerStatistics;
using FourAxis::PlanningResult;
} // namespace FinishPath4d
