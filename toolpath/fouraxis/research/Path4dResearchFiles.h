#pragma once
// The research files of a whole-part plan, each replacing its file whole.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <filesystem>

namespace FourAxisResearch {

// Write failures throw std::runtime_error "Unable to write CSV file: ",
// "Unable to write G-code file: " or "Unable to write summary file: " with
// the path, the old file kept.
void WriteCsv(const Path4d::RoughingPlanningResult& result, const std::filesystem::path& path);
// The program holds the poses of one kind; a result without any throws
// "Requested toolpath kind has no poses: " with the path before a file is
// touched.
void WriteGCode(const Path4d::RoughingPlanningResult& result,
                const Path4d::RestPlannerParameters& parameters, const std::filesystem::path& path,
                Path4d::ToolpathKind kind);
void WriteSummary(const Path4d::RoughingPlanningResult& result,
                  const Path4d::RestPlannerParameters& parameters,
                  const std::filesystem::path& path);

} // namespace FourAxisResearch
