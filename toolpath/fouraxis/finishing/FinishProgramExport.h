#pragma once
// The last step of the finishing stage: the connected finishing layers
// checked, thinned, routed into one program route with safe layer changes,
// their retracts shortened, and written as "finish_toolpath.gcode".

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <cstdint>
#include <filesystem>

namespace FourAxisFinishing {

struct FinishExportStats
{
    std::uint64_t exportedLayers = 0; // layers that had a path
    std::uint64_t programBlocks = 0;  // G0/G1 blocks written
    std::uint64_t sourceCuttingPoses = 0;
    std::uint64_t retainedCuttingPoses = 0;
    std::uint64_t directLayerLinks = 0;
    std::uint64_t retractLayerLinks = 0;
    float retractRadiusMin = 0.0f; // mm
    float retractRadiusMax = 0.0f;
    float retractRadiusAvg = 0.0f;
};

// Writes the finishing program of result to path. Checks the tool, the
// result and the settings before anything is written (std::invalid_argument
// for the tool, std::runtime_error otherwise; "A finishing program needs a
// model to place the tool." when settings give no model at all, since the
// route stands a tip radius off the part until the model places the tool);
// stats is filled only on success. Reports the layer entries, the short retracts and the program
// writer's lines.
void ExportFinishProgram(FinishExportStats& stats, const FourAxisContours::MdsLayerSet& result,
                         const std::filesystem::path& path, const ToolGeometry& tool,
                         const FinishExportSettings& settings, float feedRate);

} // namespace FourAxisFinishing
