#pragma once
// The middle (rest) stage as the pipeline calls it; the pipeline reads only
// the written program's path.

#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/StageSettings.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/middle/Stage4Connection.h"

#include <filesystem>
#include <vector>

namespace Path4d {

// Timings are seconds; a phase the run did not reach stays 0.
struct MiddleStageResult
{
    std::filesystem::path programPath; // <directory>/middle.gcode; empty: no program
    double boundarySeconds = 0.0;      // stage start to the end of the rest boundaries
    double offsetSeconds = 0.0;        // rest planner, middle offsets, pose filter
    double selectSeconds = 0.0;
    double regionSeconds = 0.0;
    double intersectionSeconds = 0.0;
    double connectionSeconds = 0.0; // connector and its statistics lines
    double writeSeconds = 0.0;
    double totalSeconds = 0.0;
    std::vector<Path4d::Stage4ConnectedSegment> connectedSegments;
    Path4d::Stage4ConnectionCounters connectionStats;
};

// Plans the middle tool's rest material and writes "middle.gcode" into
// directory (created first). Without rest layers or machining regions it
// writes no program and returns an empty programPath. Throws
// std::invalid_argument for the settings and std::runtime_error (messages of
// MiddleStageMessages) for a boundary that cannot be used or a colliding
// base path, and passes on the errors of the planners, the connector and
// the writer.
MiddleStageResult RunMiddleStage(const FourAxisContours::FourAxisMesh& mesh,
                                 const FourAxisContours::SlicedContours& slices,
                                 const FourAxisContours::FinishStageSettings& finish,
                                 const FourAxisContours::MiddleStageSettings& middle,
                                 const PlanningFrame& frame,
                                 const std::filesystem::path& directory);

// The end of a middle stage without a program: clears working's programPath,
// reports the skip line through the four-axis report sink (standard error),
// sets totalSeconds since start and returns a copy of working.
MiddleStageResult ReportNoRestRegions(MiddleStageResult& working,
                                      FourAxisContours::SteadyClock::time_point start);

} // namespace Path4d
