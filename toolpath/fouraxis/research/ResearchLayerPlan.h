#pragma once
// The frame both research plans of the contour planners share: the mesh in
// its planning frame, sliced into layers, and every layer, in parallel, with
// its reachability and MDS segments staged, its short segments filtered,
// its poses made from the kept segments by the plan's own step, and its
// counts and time recorded.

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

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace FourAxisResearch {

// The research filter and connection of the planner's stage; named in full,
// since the contour engine's own filter shares the filter's signature.
template <typename StagePlanner, typename Segment>
void FilterStageShortSegments(FourAxisContours::BasicMdsFilterResult<Segment>& result,
                              FourAxisContours::LayerAtoms& layer,
                              const std::vector<Segment>& segments, const StagePlanner& planner)
{
    if constexpr (std::is_same_v<StagePlanner, FourAxisContours::MiddlePlanner>)
        FourAxisResearch::FilterShortMdsSegments(result, layer, segments, planner);
    else
        FourAxisResearch::FilterShortMdsSegments(result, layer, segments, planner);
}

template <typename StagePlanner, typename Segment>
std::vector<FourAxisContours::MdsPose>
ConnectStageSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<Segment>& segments, const StagePlanner& planner)
{
    if constexpr (std::is_same_v<StagePlanner, FourAxisContours::MiddlePlanner>)
        return FourAxisResearch::ConnectLayerSegments(layer, segments, planner, true);
    else
        return FourAxisResearch::ConnectLayerSegments(layer, segments, planner, true);
}

// One layer's poses, and how many path segments its statistics count (the
// kept segments, or the pieces a plan cut them into).
struct ResearchLayerPoses
{
    std::vector<FourAxisContours::MdsPose> poses;
    std::size_t pathSegments = 0;
};

// Fills result's layers, layer segments and layer statistics and returns
// every layer's poses in layer order; posesOf(layer, keptSegments) makes one
// layer's. slicingLine is reported before the slicing, and each layer's line
// says it was `done` in its time. Throws std::runtime_error "Mesh slicing
// produced no valid contours", and passes on the lowest failing layer's
// error.
template <typename Result, typename Segment, typename StagePlanner, typename PosesOf>
std::vector<std::vector<FourAxisContours::MdsPose>>
PlanResearchLayers(Result& result, const StagePlanner& planner,
                   const FourAxisContours::TriangleMesh& mesh, const char* slicingLine,
                   const char* done, PosesOf posesOf)
{
    const FourAxisContours::TriangleMesh moved =
        FourAxisContours::PlaceMeshInPlanningFrame(result, planner, mesh);
    FourAxis::Report(FourAxis::ReportStream::Output, slicingLine);
    result.layers = BuildLayersFromMesh(moved, planner, nullptr);
    if (result.layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");
    const std::size_t n = result.layers.size();
    result.layer_segments.resize(n);
    result.layer_stats.resize(n);
    std::vector<std::vector<FourAxisContours::MdsPose>> layerPoses(n);
    FourAxis::Report(
        FourAxis::ReportStream::Output,
        fmt::format("Processing {} layers with {} OpenMP workers...\n", n, result.openmp_workers));

    FourAxis::ParallelForLowestError(std::int64_t(n), 1, [&](std::int64_t index) {
        const std::size_t i = std::size_t(index);
        const FourAxisContours::SteadyClock::time_point start =
            FourAxisContours::SteadyClock::now();
        FourAxisContours::LayerAtoms& layer = result.layers[i];
        FourAxisContours::detail::StageReachability(layer, planner);
        std::vector<Segment> segments;
        std::uint64_t unmachinable = 0;
        FourAxisContours::detail::StageSegments(segments, layer, unmachinable);
        result.layer_segments[i] = segments;
        FourAxisContours::BasicMdsFilterResult<Segment> filtered;
        FilterStageShortSegments(filtered, layer, segments, planner);
        ResearchLayerPoses made = posesOf(layer, filtered.kept);

        auto& stats = result.layer_stats[i];
        FourAxisContours::detail::RecordSegmentCounts(stats, layer, unmachinable, segments.size(),
                                                      filtered);
        stats.path_segments = made.pathSegments;
        AccumulatePoseStatistics(made.poses.cbegin(), made.poses.cend(), stats);
        stats.layer_seconds = FourAxisContours::SecondsSince(start);
        layerPoses[i] = std::move(made.poses);
        FourAxis::Report(FourAxis::ReportStream::Output,
                         fmt::format("Layer {}/{} (slice {}) {} in {:.3f} s\n", i + 1, n,
                                     layer.layer, done, stats.layer_seconds));
    });
    return layerPoses;
}

} // namespace FourAxisResearch
