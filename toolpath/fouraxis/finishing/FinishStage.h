#pragma once
// The finishing stage as the pipeline calls it; the pipeline reads the
// written program's path and keeps the exported layers.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/StageSettings.h"

#include <filesystem>
#include <vector>

namespace FourAxisFinishing {

struct FinishStageResult
{
    std::filesystem::path programPath;      // <directory>/finish_toolpath.gcode
    FourAxisContours::MdsLayerSet assembly; // the connected layers that were exported
};

// Plans and writes the finishing program into directory (created only after
// planning succeeded). Throws std::runtime_error "The finishing slices are
// empty", "The closed MDS produced no valid material boundary" or "... no
// exportable toolpath", and passes on the planners' and the export's errors.
FinishStageResult RunFinishStage(const FourAxisContours::SlicedContours& slices,
                                 const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                                 const FourAxisContours::FinishStageSettings& settings,
                                 const PlanningFrame& frame,
                                 const std::filesystem::path& directory);

} // namespace FourAxisFinishing
