#pragma once
// The middle (rest) and finishing stages as the pipeline calls them. Only
// the written program's path is read here; the stages' own issues complete
// their results. Until those stages exist both calls throw
// std::runtime_error.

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
    std::filesystem::path programPath;
};

MiddleStageResult RunMiddleStage(const FourAxisMesh& mesh, const SlicedContours& slices,
                                 const FinishStageSettings& finish,
                                 const MiddleStageSettings& middle, const PlanningFrame& frame,
                                 const std::filesystem::path& directory);

FinishStageResult
RunFinishStage(const SlicedContours& slices,
               const std::vector<GeometryProcess::MeshSlicer::Triangle>& triangles,
               const FinishStageSettings& settings, const PlanningFrame& frame,
               const std::filesystem::path& directory);

} // namespace cpu_pathplan
