#pragma once
// The middle (rest) and finishing stages as the pipeline calls them. Only
// the written program's path is read here. Until the middle stage exists its
// call throws std::runtime_error; the finishing stage lives in finishing/.

#include "MdsLayerSet.h"
#include "PlanningFrame.h"
#include "StageSettings.h"

#include <filesystem>

namespace cpu_pathplan {

struct MiddleStageResult
{
    std::filesystem::path programPath; // empty: no rest material, no program
};

struct FinishStageResult
{
    std::filesystem::path programPath; // <directory>/finish_toolpath.gcode
    MdsLayerSet assembly;              // the connected layers that were exported
};

MiddleStageResult RunMiddleStage(const FourAxisMesh& mesh, const SlicedContours& slices,
                                 const FinishStageSettings& finish,
                                 const MiddleStageSettings& middle, const PlanningFrame& frame,
                                 const std::filesystem::path& directory);

// Plans and writes the finishing program into directory (created only after
// planning succeeded). Throws std::runtime_error "The finishing slices are
// empty", "The closed MDS produced no valid material boundary" or "... no
// exportable toolpath", and passes on the planners' and the export's errors.
FinishStageResult
RunFinishStage(const SlicedContours& slices,
               const std::vector<GeometryProcess::MeshSlicer::Triangle>& triangles,
               const FinishStageSettings& settings, const PlanningFrame& frame,
               const std::filesystem::path& directory);

} // namespace cpu_pathplan
