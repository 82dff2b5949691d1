// The all-layers research plan of both contour planners: the mesh in its
// planning frame, sliced into layers, and every layer's MDS segments
// filtered and joined into one closed pose list, layers in parallel.

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/ContourStageSteps.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayersFromMesh.h"
#include "toolpath/fouraxis/contours/MeshPlanningFrame.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/PoseStatistics.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ShortMdsClusters.h"

#include <fmt/format.h>

#include <stdexcept>
#include <type_traits>

namespace FourAxis::research {
namespace {

template <typename Segment> using SegmentFilterResult = BasicMdsFilterResult<Segment>;

// The research filter and connection of the planner's stage; named in full,
// since the contour engine's own filter shares the filter's signature.
template <typename StagePlanner, typename Segment>
void filterShortSegments(SegmentFilterResult<Segment>& result, LayerAtoms& layer,
                         const std::vector<Segment>& segments, const StagePlanner& planner)
{
    if constexpr (std::is_same_v<StagePlanner, Planner>)
        FourAxis::research::FilterShortMdsSegments(result, layer, segments, planner);
    else
        FinishPath4d::research::FilterShortMdsSegments(result, layer, segments, planner);
}

template <typename StagePlanner, typename Segment>
std::vector<MdsPose> connectSegments(const LayerAtoms& layer, const std::vector<Segment>& segments,
                                     const StagePlanner& planner)
{
    if constexpr (std::is_same_v<StagePlanner, Planner>)
        return FourAxis::research::ConnectLayerSegments(layer, segments, planner, true);
    else
        return FinishPath4d::research::ConnectLayerSegments(layer, segments, planner, true);
}

template <typename Result, typename Segment, typename StagePlanner>
Result connectMdsSegments(const StagePlanner& planner, const TriangleMesh& mesh)
{
    const SteadyClock::time_point entry = SteadyClock::now();
    Result result;
    const TriangleMesh moved = PlaceMeshInPlanningFrame(result, planner, mesh);
    Report(ReportStream::Output, "Combining MDS segments into per-layer toolpaths...\n");
    result.layers = BuildLayersFromMesh(moved, planner, nullptr);
    if (result.layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");
    const std::size_t n = result.layers.size();
    result.layer_segments.resize(n);
    result.layer_stats.resize(n);
    std::vector<std::vector<MdsPose>> layerPoses(n);
    Report(ReportStream::Output, fmt::format("Processing {} layers with {} OpenMP workers...\n", n,
                                             result.openmp_workers));

    ParallelForLowestError(std::int64_t(n), 1, [&](std::int64_t index) {
        const std::size_t i = std::size_t(index);
        const SteadyClock::time_point start = SteadyClock::now();
        LayerAtoms& layer = result.layers[i];
        detail::StageReachability(layer, planner);
        std::vector<Segment> segments;
        std::uint64_t unmachinable = 0;
        detail::StageSegments(segments, layer, unmachinable);
        result.layer_segments[i] = segments;
        SegmentFilterResult<Segment> filtered;
        filterShortSegments(filtered, layer, segments, planner);
        layerPoses[i] = connectSegments(layer, filtered.kept, planner);

        auto& stats = result.layer_stats[i];
        detail::RecordSegmentCounts(stats, layer, unmachinable, segments.size(), filtered);
        AccumulatePoseStatistics(layerPoses[i].cbegin(), layerPoses[i].cend(), stats);
        stats.layer_seconds = SecondsSince(start);
        Report(ReportStream::Output, fmt::format("Layer {}/{} (slice {}) combined in {:.3f} s\n",
                                                 i + 1, n, layer.layer, stats.layer_seconds));
    });

    for (std::vector<MdsPose>& poses : layerPoses)
        result.tool_poses.insert(result.tool_poses.end(), poses.begin(), poses.end());
    result.total_seconds = SecondsSince(entry);
    Report(ReportStream::Output,
           fmt::format("MDS combination complete: {} layers, {} tool poses in {:.3f} s\n", n,
                       result.tool_poses.size(), result.total_seconds));
    return result;
}

} // namespace
} // namespace FourAxis::research

namespace FourAxis {

PlanningResult Planner::ConnectMdsSegments(const TriangleMesh& mesh) const
{
    return research::connectMdsSegments<PlanningResult, MdsSegment>(*this, mesh);
}

} // namespace FourAxis

namespace FinishPath4d {

PlanningResult Planner::ConnectMdsSegments(const FourAxis::TriangleMesh& mesh) const
{
    return FourAxis::research::connectMdsSegments<PlanningResult, MdsSegment>(*this, mesh);
}

} // namespace FinishPath4d
