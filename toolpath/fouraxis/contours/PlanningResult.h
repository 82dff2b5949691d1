#pragma once
// What the middle stage's contour planner returns: the planning frame, the
// atoms of every kept layer with their direction arcs, each layer's segments
// and statistics, and the times of the run. Not subsystem-wide statistics:
// FourAxis::LayerStatistics is this planner's per-layer record.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxis {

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
};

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
};

} // namespace FourAxis
