#pragma once
// What the contour planners of the middle and finishing stages return: the
// planning frame, the atoms of every kept layer with their direction arcs,
// each layer's segments and statistics, and the times of the run, with the
// finishing backbone's own figures in a member of their own.

#include "toolpath/fouraxis/contours/FinishBackboneFigures.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerStatistics.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours {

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
    FinishBackboneFigures backbone;
};

} // namespace FourAxisContours
