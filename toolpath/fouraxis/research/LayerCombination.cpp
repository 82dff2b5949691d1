// The all-layers research plan of both contour planners: the mesh in its
// planning frame, sliced into layers, and every layer's MDS segments
// filtered and joined into one closed pose list, layers in parallel.

#include "toolpath/fouraxis/research/LayerCombination.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/ResearchLayerPlan.h"

#include <fmt/format.h>

#include <vector>

namespace FourAxisResearch {
namespace {

// Both stages run through this one body, and the planner type is all that differs between the two
// callers. PlanResearchLayers hands back one pose list per layer, and the lists are strung
// together here.
template <typename Result, typename Segment, typename StagePlanner>
Result connectMdsSegments(const StagePlanner& planner, const FourAxisContours::TriangleMesh& mesh)
{
    const FourAxisContours::SteadyClock::time_point entry = FourAxisContours::SteadyClock::now();
    Result result;
    const std::vector<std::vector<FourAxisContours::MdsPose>> layerPoses =
        PlanResearchLayers<Result, Segment>(
            result, planner, mesh, "Combining MDS segments into per-layer toolpaths...\n",
            "combined",
            [&](const FourAxisContours::LayerAtoms& layer, const std::vector<Segment>& kept) {
                // Each layer returns its joined poses with the number of segments that went into
                // them. The lambda captures by reference and layers run in parallel, so it must
                // not write to anything shared.
                return ResearchLayerPoses{ConnectStageSegments(layer, kept, planner), kept.size()};
            });

    // Joining only after planning has returned makes the pose order follow the index order of
    // layerPoses, whichever layer finished first.
    for (const std::vector<FourAxisContours::MdsPose>& poses : layerPoses)
        result.tool_poses.insert(result.tool_poses.end(), poses.begin(), poses.end());
    // Taken after the lists are joined, so the total includes that copying, and stored before the
    // report so that the printed seconds are the stored ones.
    result.total_seconds = FourAxisContours::SecondsSince(entry);
    FourAxis::Report(FourAxis::ReportStream::Output,
                     fmt::format("MDS combination complete: {} layers, {} tool poses in {:.3f} s\n",
                                 result.layers.size(), result.tool_poses.size(),
                                 result.total_seconds));
    return result;
}

} // namespace

FourAxisContours::PlanningResult ConnectMdsSegments(const FourAxisContours::MiddlePlanner& planner,
                                                    const FourAxisContours::TriangleMesh& mesh)
{
    return connectMdsSegments<FourAxisContours::PlanningResult, FourAxisContours::MdsSegment>(
        planner, mesh);
}

FourAxisContours::PlanningResult ConnectMdsSegments(const FourAxisContours::FinishPlanner& planner,
                                                    const FourAxisContours::TriangleMesh& mesh)
{
    return FourAxisResearch::connectMdsSegments<FourAxisContours::PlanningResult,
                                                FourAxisContours::MdsSegment>(planner, mesh);
}

} // namespace FourAxisResearch
