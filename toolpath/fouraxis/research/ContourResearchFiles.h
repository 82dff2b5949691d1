#pragma once
// The research files of both contour planners' results: the pose table, the
// program in the planning frame and the summary. Each replaces its file
// whole; a failure throws std::runtime_error "Unable to write CSV file: ",
// "Unable to write G-code file: " or "Unable to write summary file: " with
// the path, the old file kept.

#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

#include <filesystem>

namespace FourAxisResearch {

void WriteCsv(const FourAxisContours::PlanningResult& result, const std::filesystem::path& path);
void WriteGCode(const FourAxisContours::PlanningResult& result,
                const FourAxisContours::PlannerParameters& parameters,
                const std::filesystem::path& path);
void WriteSummary(const FourAxisContours::PlanningResult& result,
                  const FourAxisContours::PlannerParameters& parameters,
                  const std::filesystem::path& path);

} // namespace FourAxisResearch
