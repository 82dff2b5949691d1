// The rest planner's settings and its middle-tool offsets over slices made in
// code, and the roughing planner's variant of the same entry.

#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::PoseMotion;
using Path4d::RoughingPlanningResult;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

Path4d::RestPlannerParameters middleParameters()
{
    Path4d::RestPlannerParameters p;
    p.ToolTipRadius = p.ToolShankRadius = p.RoughingToolRadius = 0.5f;
    p.ToolLength = 20.0f;
    p.RoughingStepover = 1.0f;
    p.RoughingSegmentSpacing = 0.5f;
    return p;
}

// The tool centres run round a block beside the axis, 0.5 off its faces:
// the wedge between the axis and the block's near face is hidden from a
// tool coming from outside.
void addBlockSlice(RoughingPlanningResult& result, int slice, float z, float x0)
{
    result.Layers.push_back(
        rt::sliceLayer(slice, z, {rt::boxOutline(x0 + 0.5f, -1.5f, x0 + 3.5f, 1.5f)}));
    for (const ToolPose& p : rt::finishingLoop(slice, rt::boxOutline(x0, -2, x0 + 4, 2), z, 8))
        result.Poses.push_back(p);
}

RoughingPlanningResult twoBlockSlices()
{
    RoughingPlanningResult result;
    result.CylinderStockRadius = 14.0f;
    addBlockSlice(result, 3, 1.0f, 10.0f);
    addBlockSlice(result, 7, 2.0f, 10.0f);
    return result;
}

std::vector<ToolPose> offsetsOf(const RoughingPlanningResult& r)
{
    return {r.Poses.begin(), r.Poses.begin() + std::ptrdiff_t(r.RoughingPoseCount)};
}

bool samePoses(const std::vector<ToolPose>& a, const std::vector<ToolPose>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Slice != b[i].Slice || a[i].Motion != b[i].Motion ||
            a[i].OffsetLevel != b[i].OffsetLevel || a[i].ToolPosition != b[i].ToolPosition ||
            a[i].ToolDirection != b[i].ToolDirection)
            return false;
    return true;
}

std::string planError(const Path4d::Planner& planner, const RoughingPlanningResult& input)
{
    try {
        planner.BuildMiddleOffsets(input, nullptr);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(MiddleOffsets, SettingsAreRaisedAndTheDirectionNormalised)
{
    Path4d::RestPlannerParameters p;
    p.SliceDirection = {0, 0, 2};
    p.DirectionStepDegrees = 2.0f;
    p.ToolTipRadius = 0.0f;
    p.ToolShankRadius = 0.0f;
    p.OrientationCandidateCount = -3;
    const Path4d::Planner planner(p);
    EXPECT_EQ(planner.Parameters().SliceDirection, glm::vec3(0, 0, 1));
    EXPECT_EQ(planner.Parameters().DirectionStepDegrees, 5.0f);
    EXPECT_EQ(planner.Parameters().ToolTipRadius, 0.001f);
    EXPECT_EQ(planner.Parameters().ToolShankRadius, 0.001f);
    EXPECT_EQ(planner.Parameters().OrientationCandidateCount, 1);

    struct Case
    {
        const char* name;
        void (*spoil)(Path4d::RestPlannerParameters&);
        const char* message;
    };
    const Case cases[] = {
        {"zero direction",
         [](Path4d::RestPlannerParameters& q) { q.SliceDirection = glm::vec3(0); },
         "SliceDirection cannot be the zero vector"},
        {"NaN stepover",
         [](Path4d::RestPlannerParameters& q) {
             q.RoughingStepover = std::numeric_limits<float>::quiet_NaN();
         },
         "Planner parameters must be finite numbers"},
        {"NaN tool length",
         [](Path4d::RestPlannerParameters& q) {
             q.ToolLength = std::numeric_limits<float>::quiet_NaN();
         },
         "Planner parameters must be finite numbers"},
        {"infinite direction",
         [](Path4d::RestPlannerParameters& q) {
             q.SliceDirection.x = std::numeric_limits<float>::infinity();
         },
         "Planner parameters must be finite numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path4d::RestPlannerParameters q;
        c.spoil(q);
        try {
            Path4d::Planner planner(q);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(MiddleOffsets, TheSetChoosesTheSlicesAndInputPosesFollow)
{
    const RoughingPlanningResult input = twoBlockSlices();
    const Path4d::Planner planner(middleParameters());

    const RoughingPlanningResult all = planner.BuildMiddleOffsets(input, nullptr);
    ASSERT_GT(all.RoughingPoseCount, 0u);
    EXPECT_EQ(all.FinishingPoseCount, input.Poses.size());
    ASSERT_EQ(all.Poses.size(), all.RoughingPoseCount + input.Poses.size());
    EXPECT_TRUE(samePoses(
        {all.Poses.begin() + std::ptrdiff_t(all.RoughingPoseCount), all.Poses.end()}, input.Poses));
    // Slice after slice, every offset pose a roughing pose; the offset
    // loops' stretches lie in the hidden wedge x < 10, and the innermost
    // contour (the highest loop number) runs round the whole block.
    std::unordered_set<int> slices;
    int previousSlice = 3, innermost = 0;
    for (const ToolPose& p : offsetsOf(all))
        innermost = std::max(innermost, p.OffsetLevel);
    for (const ToolPose& p : offsetsOf(all)) {
        EXPECT_EQ(p.Kind, ToolpathKind::Roughing);
        EXPECT_GE(p.Slice, previousSlice);
        previousSlice = p.Slice;
        slices.insert(p.Slice);
        if (p.OffsetLevel < innermost) {
            EXPECT_LT(p.ToolPosition.x, 10.0f + 1e-3f);
        }
        EXPECT_EQ(p.ToolPosition.z, p.Slice == 3 ? 1.0f : 2.0f);
    }
    EXPECT_GT(innermost, 1);
    EXPECT_EQ(slices, (std::unordered_set<int>{3, 7}));
    EXPECT_EQ(all.CylinderStockRadius, 14.0f);
    EXPECT_EQ(all.Layers.size(), 2u);

    // An empty set plans nothing and keeps the input poses.
    const std::unordered_set<std::int32_t> none;
    const RoughingPlanningResult nothing = planner.BuildMiddleOffsets(input, &none);
    EXPECT_EQ(nothing.RoughingPoseCount, 0u);
    EXPECT_EQ(nothing.FinishingPoseCount, input.Poses.size());
    EXPECT_TRUE(samePoses(nothing.Poses, input.Poses));

    // Slice 7 alone, and slices listed without a layer or without finishing
    // poses (layer 5) are skipped silently.
    RoughingPlanningResult withEmpty = input;
    withEmpty.Layers.push_back(rt::sliceLayer(5, 3.0f, {rt::boxOutline(10, -1, 13, 1)}));
    const std::unordered_set<std::int32_t> some{7, 5, 99};
    const RoughingPlanningResult seven = planner.BuildMiddleOffsets(withEmpty, &some);
    std::vector<ToolPose> expected;
    for (const ToolPose& p : offsetsOf(all))
        if (p.Slice == 7)
            expected.push_back(p);
    EXPECT_TRUE(samePoses(offsetsOf(seven), expected));

    // Roughing poses of the input take no part in the loops but are copied.
    RoughingPlanningResult withRoughing = input;
    withRoughing.Poses.push_back(
        rt::pose(3, {30, 0, 1}, {1, 0, 0}, PoseMotion::Cut, ToolpathKind::Roughing, 2));
    const RoughingPlanningResult again = planner.BuildMiddleOffsets(withRoughing, nullptr);
    EXPECT_TRUE(samePoses(offsetsOf(again), offsetsOf(all)));
    EXPECT_EQ(again.FinishingPoseCount, withRoughing.Poses.size());
    EXPECT_EQ(again.Poses.back().Kind, ToolpathKind::Roughing);
    EXPECT_EQ(again.Poses.back().ToolPosition.x, 30.0f);
}

TEST(MiddleOffsets, OneFailingSliceFailsTheCall)
{
    const Path4d::Planner planner(middleParameters());
    // Slice 7's block lies beyond the stock radius the pieces give (about
    // 13.6): its innermost contour is clipped away, while slice 3 plans.
    RoughingPlanningResult input;
    addBlockSlice(input, 3, 1.0f, 10.0f);
    for (const ToolPose& p : rt::finishingLoop(7, rt::boxOutline(30, -2, 34, 2), 2.0f, 8))
        input.Poses.push_back(p);
    input.Layers.push_back(rt::sliceLayer(7, 2.0f, {}));
    EXPECT_EQ(planError(planner, input),
              "Middle-tool innermost contour has no closed orientation in slice 7");

    // Without any pieces the stock radius is 0 and every hidden slice fails.
    RoughingPlanningResult bare = twoBlockSlices();
    for (auto& layer : bare.Layers)
        layer.Contours.clear();
    EXPECT_EQ(planError(planner, bare),
              "Middle-tool innermost contour has no closed orientation in slice 3");
}

TEST(MiddleOffsets, TheRoughingVariantPlansEverySliceWithPosesFromTheStock)
{
    // Two slices of a round part (surface at 9, tool centres at 10) in a
    // stock whose cutter circle lies at 20.
    RoughingPlanningResult input;
    input.CylinderStockCutterRadius = 20.0f;
    for (const int slice : {0, 1}) {
        const float z = 5.0f + 5.0f * float(slice);
        input.Layers.push_back(rt::sliceLayer(slice, z, {rt::ringOutline(9.0f)}));
        for (const ToolPose& p : rt::finishingLoop(slice, rt::ringOutline(10.0f), z))
            input.Poses.push_back(p);
    }
    input.Layers.push_back(rt::sliceLayer(2, 15.0f, {rt::ringOutline(9.0f)})); // no poses

    CoarsePath4d::RoughingPlannerParameters p;
    p.ToolTipRadius = p.ToolShankRadius = 0.5f;
    p.ToolLength = 20.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingSegmentSpacing = 2.0f;
    p.RoughingFinishAllowance = 0.5f;
    const CoarsePath4d::Planner planner(p);
    const RoughingPlanningResult out = planner.BuildMiddleOffsets(input);

    ASSERT_GT(out.RoughingPoseCount, 0u);
    EXPECT_EQ(out.FinishingPoseCount, input.Poses.size());
    EXPECT_TRUE(samePoses(
        {out.Poses.begin() + std::ptrdiff_t(out.RoughingPoseCount), out.Poses.end()}, input.Poses));
    const std::vector<ToolPose> offsets = offsetsOf(out);
    // Slice 0's path first, each starting on the stock loop (level 0) at the
    // stock cutter radius, then the offsets down to the allowance loop.
    EXPECT_EQ(offsets.front().Slice, 0);
    EXPECT_EQ(offsets.back().Slice, 1);
    int previousSlice = 0;
    for (const ToolPose& pose : offsets) {
        EXPECT_GE(pose.Slice, previousSlice);
        previousSlice = pose.Slice;
        if (pose.Motion == PoseMotion::Cut && pose.OffsetLevel == 0) {
            EXPECT_NEAR(std::hypot(pose.ToolPosition.x, pose.ToolPosition.y), 20.0f, 0.05f);
        }
        EXPECT_GE(std::hypot(pose.ToolPosition.x, pose.ToolPosition.y), 10.4f);
    }
}

} // namespace
