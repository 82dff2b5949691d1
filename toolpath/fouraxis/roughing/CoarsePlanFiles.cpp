// The roughing planner's two files, each written whole through the atomic
// writer: a failed write leaves what was there before.

#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include "toolpath/fouraxis/FourAxisFiniteMoves.h"

#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/roughing/RoughingProgram.h"
#include "toolpath/fouraxis/roughing/RoughingSummary.h"

#include <stdexcept>

namespace CoarsePath4d {

void Planner::WriteGCode(const RoughingPlanningResult& result,
                         const RoughingPlannerParameters& parameters,
                         const std::filesystem::path& path, ToolpathKind kind, bool simultaneous)
{
    // Named by the pose's place in the plan, before the merge renumbers them.
    for (std::size_t i = 0; i < result.Poses.size(); ++i)
        if (result.Poses[i].Kind == kind)
            FourAxis::RequireFiniteMove(
                kind == ToolpathKind::Roughing ? "the roughing program" : "the four-axis program",
                i, result.Poses[i].ToolPosition, result.Poses[i].ToolDirection);
    const std::string name = path.string();
    Utility::SafeFileWrite file(name);
    if (!file.open())
        throw std::runtime_error("Unable to write G-code file: " + name);

    std::uint64_t merged = 0;
    const std::vector<const ToolPose*> poses = SelectProgramPoses(result, kind, merged);
    // Refused before the file is replaced: no header-only program.
    if (poses.empty())
        throw std::runtime_error("Requested toolpath kind has no poses: " + name);
    std::string text = RoughingProgramHeader(result, parameters, kind, simultaneous, merged);
    text += RoughingProgramMotion(poses, kind, simultaneous, parameters.FeedRate,
                                  parameters.PlungeFeedRate);
    text += "M30\n";
    if (!file.write(text.data(), text.size()) || !file.commit())
        throw std::runtime_error("Failed writing G-code: " + name);
}

void Planner::WriteSummary(const RoughingPlanningResult& result,
                           const RoughingPlannerParameters& parameters,
                           const std::filesystem::path& path)
{
    const std::string name = path.string();
    Utility::SafeFileWrite file(name);
    const std::string text = RoughingSummaryText(result, parameters);
    if (!file.open() || !file.write(text.data(), text.size()) || !file.commit())
        throw std::runtime_error("Unable to write summary file: " + name);
}

} // namespace CoarsePath4d
