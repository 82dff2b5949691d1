// The middle-offset entries of both planners: the rest planner's, which plans
// the listed slices in middle mode in parallel, and the roughing planner's,
// which plans every slice with poses in roughing mode one after another.

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/rest/MiddleOffsetInputs.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"

#include <unordered_map>
#include <utility>

namespace Path4d {

namespace {

// Puts the new paths, in layer order, in front of all input poses and sets both counts to match.
// Paths of 3, 0 and 2 poses with 10 input poses give counts 5 and 10, the first 5 poses being the
// new ones.
RoughingPlanningResult withPathsThenInput(RoughingPlanningResult result,
                                          std::vector<std::vector<ToolPose>> paths,
                                          const RoughingPlanningResult& input)
{
    result.Poses.clear();
    for (auto& path : paths)
        result.Poses.insert(result.Poses.end(), path.begin(), path.end());
    // Must be read before the input poses are appended, or it would count them too.
    result.RoughingPoseCount = result.Poses.size();
    result.Poses.insert(result.Poses.end(), input.Poses.begin(), input.Poses.end());
    result.FinishingPoseCount = input.Poses.size();
    return result;
}

} // namespace

RoughingPlanningResult
Planner::BuildMiddleOffsets(const RoughingPlanningResult& input,
                            const std::unordered_set<std::int32_t>* slices) const
{
    // The copy brings along the layers and other figures; its poses are rebuilt at the end, so
    // input stays unchanged.
    RoughingPlanningResult result = input;
    result.Poses.clear();
    result.RoughingPoseCount = 0;
    result.FinishingPoseCount = 0;

    // The pointers lead into result.Layers, not input.Layers, so those layers must not change
    // until planning is over.
    const MiddleOffsetInputs gathered = GatherMiddleOffsetInputs(result.Layers);
    const SegmentBvh globalTree(gathered.AllSegments);

    std::unordered_map<std::int32_t, std::vector<ToolPose>> finishing;
    // Grouping comes before the parallel loop, which then only looks slices up. Poses keep their
    // input order within a slice, and other kinds are left out.
    for (const ToolPose& pose : input.Poses)
        if (pose.Kind == ToolpathKind::Finishing)
            finishing[pose.Slice].push_back(pose);

    const SliceLoopParameters loopParameters(parameters_);
    // One slot per layer lets each task write only its own, without a lock, and keeps the output
    // order independent of which task ends first. Skipped layers leave an empty slot.
    std::vector<std::vector<ToolPose>> paths(result.Layers.size());
    FourAxis::ParallelForLowestError(
        std::int64_t(result.Layers.size()), 1, [&](std::int64_t index) {
            const RoughingLayer& layer = result.Layers[std::size_t(index)];
            // A null set means no restriction, whereas an empty set skips every layer.
            if (slices != nullptr && slices->count(layer.Slice) == 0)
                return;
            const auto group = finishing.find(layer.Slice);
            if (group == finishing.end() || group->second.empty())
                return;
            // The gathered stock radius is passed twice here; the roughing entry below gives the
            // input's CylinderStockCutterRadius as the second figure.
            paths[std::size_t(index)] = FindClosedOrientations(
                layer, group->second, gathered.AllSegments, loopParameters, &globalTree,
                gathered.StockRadius, gathered.TopZ, gathered.StockRadius, SliceLoopMode::Middle);
        });
    // result may be moved only now, as the gathered pointers and the tree are no longer used.
    return withPathsThenInput(std::move(result), std::move(paths), input);
}

} // namespace Path4d

namespace CoarsePath4d {

// Follows the same steps as the entry above, but in a plain loop and without a slice filter.
RoughingPlanningResult Planner::BuildMiddleOffsets(const RoughingPlanningResult& input) const
{
    RoughingPlanningResult result = input;
    const Path4d::MiddleOffsetInputs gathered = Path4d::GatherMiddleOffsetInputs(result.Layers);
    const Path4d::SegmentBvh globalTree(gathered.AllSegments);
    const Path4d::SliceLoopParameters loopParameters(parameters_);

    std::vector<std::vector<ToolPose>> paths(result.Layers.size());
    for (std::size_t i = 0; i < result.Layers.size(); ++i) {
        const RoughingLayer& layer = result.Layers[i];
        std::vector<ToolPose> poses;
        // Poses of every kind are taken for the slice, not just finishing ones.
        for (const ToolPose& pose : input.Poses)
            if (pose.Slice == layer.Slice)
                poses.push_back(pose);
        if (poses.empty())
            continue;
        paths[i] = Path4d::FindClosedOrientations(
            layer, poses, gathered.AllSegments, loopParameters, &globalTree, gathered.StockRadius,
            gathered.TopZ, input.CylinderStockCutterRadius, Path4d::SliceLoopMode::Roughing,
            Path4d::PlannerVariant::Roughing);
    }
    return Path4d::withPathsThenInput(std::move(result), std::move(paths), input);
}

} // namespace CoarsePath4d
