#pragma once
// The finishing program's header: what the program is for, the route's
// link, radius and thinning figures, the tool, and which validation proved
// the blocks. Numbers are fixed with three decimals, counts plain integers.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"
#include "toolpath/fouraxis/finishing/FinishRetraction.h"

#include <cstdint>
#include <string>

namespace FourAxisFinishing {

// The artificial-bridge cleanup's tally, as the finishing stage keeps it.
struct FinishBridgeCounts
{
    std::uint64_t candidates = 0;
    std::uint64_t accepted = 0;
    std::uint64_t skippedShort = 0;
    std::uint64_t skippedClearance = 0;
    std::uint64_t skippedDirection = 0;
};

// The figures of the route the header reports, gathered by the export.
struct FinishProgramReport
{
    float fallbackRadius = 150.0f; // mm
    float retractRadiusMin = 0.0f; // mm, all 0 without retract links
    float retractRadiusAvg = 0.0f;
    float retractRadiusMax = 0.0f;
    std::uint64_t sourceCuttingPoses = 0;
    std::uint64_t retainedCuttingPoses = 0;
    std::uint64_t directLayerLinks = 0;
    std::uint64_t retractLayerLinks = 0;
    std::uint64_t reselectedEntries = 0;
    FinishRetractionStats shortenedRetracts;
    FinishBridgeCounts bridges;
    // Timing line: the G1 thinning, and the start of the route assembly
    // (measured up to the end of the header).
    double simplifySeconds = 0.0;
    FourAxisContours::SteadyClock::time_point routeStart = FourAxisContours::SteadyClock::now();
};

// The header from its first line through "T1 M6".
std::string FinishProgramHeader(const FinishExportSettings& settings, const ToolGeometry& tool,
                                const FinishProgramReport& report);

// The three lines before the first block. validated: a model proves the
// blocks (the FULL or FAST line), else the line says nothing was proven.
std::string FinishValidationHeader(const FinishExportSettings& settings, bool validated);

} // namespace FourAxisFinishing
