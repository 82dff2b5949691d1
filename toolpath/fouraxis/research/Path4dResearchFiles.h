#pragma once
// The research files of a whole-part plan, each replacing its file whole.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <filesystem>

namespace Path4d {

// Write failures throw std::runtime_error "Unable to write CSV file: ",
// "Unable to write G-code file: " or "Unable to write summary file: " with
// the path, the old file kept.
void WriteCsv(const RoughingPlanningResult& result, const std::filesystem::path& path);
// The program holds the poses of one kind; a result without any throws
// "Requested toolpath kind has no poses: " with the path before a file is
// touched.
void WriteGCode(const RoughingPlanningResult& result, const RestPlannerParameters& parameters,
                const std::filesystem::path& path, ToolpathKind kind);
void WriteSummary(const RoughingPlanningResult& result, const RestPlannerParameters& parameters,
                  const std::filesystem::path& path);

} // namespace Path4d
