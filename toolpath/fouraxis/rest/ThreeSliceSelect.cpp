/*
 * Cuts a planning result down to the slices that have both a layer and a finishing pose, and gives
 * their offset poses directions taken from the finishing path. Finishing poses are filtered first,
 * then bridged unless only offsets are wanted. The offset poses are then projected onto the
 * finishing path, given angles and checked, in that order. Per-slice data sits in vectors indexed
 * by slice position, and one map leads from slice number to position. Parallel loops write only to
 * their own element, while angles and check records are made serially in pose order.
 */
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"
#include "toolpath/fouraxis/rest/SliceSegmentIndex.h"
#include "toolpath/fouraxis/rest/ThreeSliceBridging.h"
#include "toolpath/fouraxis/rest/ThreeSlicePoseCheck.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace Path4d {

namespace {

// Copies what the selection keeps of the input result besides its slices
// and poses; the cell counts and timings stay 0.
void copySelectionHeader(const RoughingPlanningResult& input, RoughingPlanningResult& result)
{
    result.Frame = input.Frame;
    result.SelectedRotationAxis = input.SelectedRotationAxis;
    result.RoughingRadialLayerCount = input.RoughingRadialLayerCount;
    result.RoughingAngleSampleCount = input.RoughingAngleSampleCount;
    result.RoughingMinimumAngleSampleCount = input.RoughingMinimumAngleSampleCount;
    result.RoughingAngularMillingSpacing = input.RoughingAngularMillingSpacing;
    result.CylinderStockRadius = input.CylinderStockRadius;
    result.CylinderStockCutterRadius = input.CylinderStockCutterRadius;
    result.OpenMpWorkers = input.OpenMpWorkers;
}

// The finishing path's direction at the point of its nearest cutting move.
void projectOffsetDirection(ToolPose& pose, const SliceSegmentIndex& index,
                            const std::vector<ToolPose>& finishing)
{
    // The search uses x and y only; the caller picks the index of the pose's own slice, so z plays
    // no part.
    const NearestFinishingSegmentResult nearest =
        NearestFinishingSegment(index, pose.ToolPosition.x, pose.ToolPosition.y);
    if (!nearest.Found)
        throw std::runtime_error("No middle-tool finishing segment for offset pose in slice " +
                                 std::to_string(pose.Slice));
    // Segment k joins poses k and k + 1, so finishing must be the same list the index was built
    // from. T weighs the far end: with T = 0.25 between (1,0,0) and (0,1,0) the blend is
    // (0.75,0.25,0), which normalizes to about (0.95,0.32,0).
    const glm::vec3& from = finishing[nearest.Segment].ToolDirection;
    const glm::vec3& to = finishing[nearest.Segment + 1].ToolDirection;
    glm::vec3 v = (1.0f - nearest.T) * from + nearest.T * to;
    // Opposite end directions cancel near T = 0.5, and a sum that short has no usable heading, so
    // the segment's start direction is taken instead.
    if (v.x * v.x + v.y * v.y + v.z * v.z <= 1e-12f)
        v = from;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A finishing pose without a direction leaves the offset pose without
    // one, which the check then counts as unsafe.
    pose.ToolDirection = length > 0.0f ? v / length : v;
}

// Angles in (-pi, pi], unwrapped along runs of cuts of one slice and loop.
void setOffsetAngles(std::vector<ToolPose>& offsets)
{
    for (std::size_t j = 0; j < offsets.size(); ++j) {
        ToolPose& pose = offsets[j];
        // Reads the projected direction, so projection must have finished for the pose.
        pose.Angle = std::atan2(pose.ToolDirection.y, pose.ToolDirection.x);
        pose.UnwrappedAngle = pose.Angle;
        if (j == 0)
            continue;
        const ToolPose& previous = offsets[j - 1];
        // A transfer, another slice or another loop starts a new run, whose first pose keeps its
        // plain angle.
        if (pose.Motion != PoseMotion::Cut || previous.Motion != PoseMotion::Cut ||
            pose.Slice != previous.Slice || pose.OffsetLevel != previous.OffsetLevel)
            continue;
        // Brings the step from the previous pose within half a turn. After 3.0, an angle of -3.0
        // is a step of -6.0 and becomes about 3.28. Loops are needed because the previous
        // unwrapped angle may already be several turns out.
        while (pose.UnwrappedAngle - previous.UnwrappedAngle > Math::kPiF)
            pose.UnwrappedAngle -= Math::kTwoPiF;
        while (pose.UnwrappedAngle - previous.UnwrappedAngle < -Math::kPiF)
            pose.UnwrappedAngle += Math::kTwoPiF;
    }
}

} // namespace

ThreeSliceSelection MiddleToolThreeSliceData::Select(RoughingPlanningResult input,
                                                     const FourAxisContours::TriangleMesh&,
                                                     float toolRadius, float toolLength,
                                                     bool offsetsOnly)
{
    // Collected ahead of the layers so that layer order, not pose order, sets the slice positions.
    // With layers 4, 7, 9 and finishing poses in 9 and 4, slice 4 gets position 0 and slice 9
    // position 1.
    std::unordered_set<std::int32_t> finishingSlices;
    for (const ToolPose& pose : input.Poses)
        if (pose.Kind == ToolpathKind::Finishing)
            finishingSlices.insert(pose.Slice);
    std::vector<std::int32_t> sliceLayers;
    for (const RoughingLayer& layer : input.Layers)
        if (finishingSlices.count(layer.Slice) != 0)
            sliceLayers.push_back(layer.Slice);
    if (sliceLayers.empty())
        throw std::runtime_error("Middle-tool rotary planning has no populated slices");

    ThreeSliceSelection selection;
    selection.OffsetsOnly = offsetsOnly;
    selection.SliceLayers = sliceLayers;
    const std::size_t count = sliceLayers.size();
    selection.CenterInsideCounts.assign(count, 0);
    selection.CenterInsideConnectionCounts.assign(count, 0);
    std::unordered_map<std::int32_t, std::size_t> positions(count);
    for (std::size_t p = 0; p < count; ++p)
        positions.emplace(sliceLayers[p], p);
    // A reference into the selection, so whatever bridging does to the selection's poses is seen
    // through it below.
    RoughingPlanningResult& result = selection.Result;
    copySelectionHeader(input, result);

    // Every position gets its boundary here, since each selected slice number was read from one of
    // these same layers.
    std::vector<SliceBoundary> boundaries(count);
    for (const RoughingLayer& layer : input.Layers) {
        const auto found = positions.find(layer.Slice);
        if (found == positions.end())
            continue;
        boundaries[found->second] = SliceBoundary(layer);
        result.Layers.push_back(layer);
    }
    for (const auto& statistics : input.LayerStatistics)
        if (positions.count(statistics.layer) != 0)
            result.LayerStatistics.push_back(statistics);

    std::vector<std::vector<ToolPose>> finishing(count);
    for (const ToolPose& pose : input.Poses) {
        if (pose.Kind != ToolpathKind::Finishing)
            continue;
        const auto found = positions.find(pose.Slice);
        if (found == positions.end())
            continue;
        const std::size_t p = found->second;
        // Counted before bridging, so the counts cover poses of the input only.
        if (!offsetsOnly && pose.Motion == PoseMotion::Cut &&
            PointInSliceRegion(boundaries[p].Contours, pose.ToolPosition.x, pose.ToolPosition.y)) {
            ++selection.CenterInsideCounts[p];
            if (pose.EndpointConnection != 0)
                ++selection.CenterInsideConnectionCounts[p];
        }
        result.Poses.push_back(pose);
        // A second copy per slice, in input order and untouched by bridging. The segment indexes
        // are built from it, so offsets take their directions from the original finishing path and
        // not from bridge poses.
        finishing[p].push_back(pose);
        ++result.FinishingPoseCount;
    }

    // Holds pointers to the local map and boundaries, so it must not outlive this call.
    const PoseCheckContext context{&positions, &boundaries, toolRadius, toolLength};
    if (!offsetsOnly)
        BridgeFinishingGaps(selection, context);
    // Counted again because bridging may have changed the number of poses; only finishing poses
    // were put in this list, so its size is the count.
    result.FinishingPoseCount = result.Poses.size();

    std::vector<ToolPose>& offsets = selection.RotaryOffsets;
    offsets.reserve(std::size_t(input.RoughingPoseCount));
    // Input order is kept, which the angle unwrapping relies on to find consecutive cuts next to
    // each other.
    for (const ToolPose& pose : input.Poses)
        if (pose.Kind == ToolpathKind::Roughing && positions.count(pose.Slice) != 0)
            offsets.push_back(pose);

    // The projection time covers building the indexes and setting the angles too.
    const auto projectionStart = FourAxisContours::SteadyClock::now();
    std::vector<SliceSegmentIndex> indexes;
    indexes.reserve(count);
    for (const auto& list : finishing)
        indexes.push_back(BuildSliceSegmentIndex(list));
    // Iterations only read the finished indexes and finishing lists, and each changes just its own
    // pose, so they need no locking.
    FourAxis::ParallelForLowestError(std::int64_t(offsets.size()), 256, [&](std::int64_t j) {
        ToolPose& pose = offsets[std::size_t(j)];
        const auto found = positions.find(pose.Slice);
        if (found != positions.end())
            projectOffsetDirection(pose, indexes[found->second], finishing[found->second]);
    });
    // Serial, because each unwrapped angle builds on the one before it.
    setOffsetAngles(offsets);
    const double projectionSeconds = FourAxisContours::SecondsSince(projectionStart);

    const auto validationStart = FourAxisContours::SteadyClock::now();
    // Loop numbers become levels counted down from the slice's highest loop. With loops 0, 1, 2
    // the levels are 2, 1, 0, or 3, 2, 1 when only offsets are wanted. The lookups with at()
    // cannot fail, as offsets were filtered by the same map.
    std::vector<std::int32_t> highestLoop(count, -1);
    for (const ToolPose& pose : offsets)
        highestLoop[positions.at(pose.Slice)] =
            std::max(highestLoop[positions.at(pose.Slice)], pose.OffsetLevel);
    const auto levelOf = [&](const ToolPose& pose) {
        return highestLoop[positions.at(pose.Slice)] - pose.OffsetLevel + (offsetsOnly ? 1 : 0);
    };

    // Base poses are checked at level 0, and their records index Result.Poses rather than the
    // offsets.
    if (!offsetsOnly)
        for (std::size_t j = 0; j < result.Poses.size(); ++j)
            RecordPoseCheck(selection, result.Poses[j], 0, j,
                            CheckPose(context, result.Poses[j], 0));

    // One byte per pose lets parallel checks write neighbouring results without a data race, which
    // the packed bits of a vector of bool would not.
    std::vector<std::uint8_t> flags(offsets.size(), 0);
    const auto checkOffset = [&](std::int64_t j) {
        ToolPose& pose = offsets[std::size_t(j)];
        const int level = levelOf(pose);
        // The highest loop has level 0 unless only offsets are wanted; it is then left unchecked
        // and its flag stays 0.
        if (level >= 1)
            flags[std::size_t(j)] = CheckPose(context, pose, level);
    };
    // Short lists run on the calling thread; both branches do the same work for each pose.
    if (offsets.size() > 1024)
        FourAxis::ParallelForLowestError(std::int64_t(offsets.size()), 256, checkOffset);
    else
        for (std::size_t j = 0; j < offsets.size(); ++j)
            checkOffset(std::int64_t(j));
    // Recording is kept out of the parallel loop because it changes the shared selection; going
    // through the poses in order also makes the record order independent of thread timing.
    for (std::size_t j = 0; j < offsets.size(); ++j)
        RecordPoseCheck(selection, offsets[j], levelOf(offsets[j]), j, flags[j]);

    FourAxis::Report(
        FourAxis::ReportStream::Error,
        fmt::format("Middle slice safety timing: projection={:g}s, validation={:g}s, checked={}, "
                    "repaired={}, unsafe={}\n",
                    projectionSeconds, FourAxisContours::SecondsSince(validationStart),
                    selection.CheckedPoseCount, selection.RepairedPoseCount,
                    selection.UnsafeOffsetPoseCount));
    return selection;
}

} // namespace Path4d
