/*
 * Tests the tool axis of a cutting pose against its slice boundary and, for offset levels, looks
 * for a nearby direction that is clear. CheckPose touches only the pose and returns flags, while
 * RecordPoseCheck turns such flags into counters and records of the selection, so both need the
 * same level for one pose.
 */
#include "toolpath/fouraxis/rest/ThreeSlicePoseCheck.h"

#include "geometry/MathConstants.h"

#include <cmath>

namespace Path4d {

const SliceBoundary* PoseCheckContext::BoundaryOf(std::int32_t slice) const
{
    // Both pointers must be set before the call, and each position stored in the map must be a
    // valid index into Boundaries.
    const auto found = SlicePositions->find(slice);
    return found == SlicePositions->end() ? nullptr : &(*Boundaries)[found->second];
}

std::uint8_t CheckPose(const PoseCheckContext& context, ToolPose& pose, int level)
{
    if (pose.Motion != PoseMotion::Cut)
        return 0;
    const SliceBoundary* boundary = context.BoundaryOf(pose.Slice);
    if (boundary == nullptr)
        return 0;
    const auto clear = [&](float dx, float dy) {
        return ToolAxisClearOfSlice(*boundary, nullptr, pose.ToolPosition.x, pose.ToolPosition.y,
                                    dx, dy, context.ToolRadius, context.ToolLength);
    };
    const bool safe = clear(pose.ToolDirection.x, pose.ToolDirection.y);
    if (safe || level <= 0)
        return safe ? CheckChecked : CheckChecked | CheckUnsafe;

    constexpr float kHalfDegree = 0.5f * Math::kRadPerDegF;
    const float a = std::atan2(pose.ToolDirection.y, pose.ToolDirection.x);
    // Tries the smallest turns first, the negative side before the positive, up to 360 half
    // degrees. A pose at 10 degrees tests 9.5, 10.5, 9, 11 and so on; if only 11 and beyond is
    // clear, it ends at 11.
    for (int i = 1; i <= 360; ++i)
        for (const float b : {a - float(i) * kHalfDegree, a + float(i) * kHalfDegree}) {
            const float c = std::cos(b), s = std::sin(b);
            if (!clear(c, s))
                continue;
            pose.ToolDirection = glm::vec3(c, s, 0.0f);
            pose.Angle = pose.UnwrappedAngle = b;
            return CheckChecked | CheckRepaired;
        }
    return CheckChecked | CheckUnsafe;
}

void RecordPoseCheck(ThreeSliceSelection& selection, const ToolPose& pose, int level,
                     std::uint64_t index, std::uint8_t flags)
{
    // Skipped poses carry flags 0 and leave all counters alone.
    if ((flags & CheckChecked) == 0)
        return;
    ++selection.CheckedPoseCount;
    ++(level == 0 ? selection.CheckedBasePoseCount : selection.CheckedOffsetPoseCount);
    if ((flags & CheckRepaired) != 0)
        ++selection.RepairedPoseCount;
    // A repaired pose has flags 5, without the unsafe bit, so it is counted above but gets no
    // record.
    if ((flags & CheckUnsafe) == 0)
        return;
    ++(level == 0 ? selection.UnsafeBasePoseCount : selection.UnsafeOffsetPoseCount);
    OffsetSafetyRecord record;
    // For levels of 1 or more this must be the pose's position in RotaryOffsets, because
    // ComputeThreeSliceRest looks it up that way.
    record.Index = index;
    record.Layer = pose.Slice;
    record.OffsetLevel = level;
    record.ToolPosition = pose.ToolPosition;
    record.ToolDirection = pose.ToolDirection;
    record.EndpointConnection = pose.EndpointConnection != 0;
    selection.OffsetSafety.push_back(record);
}

} // namespace Path4d
