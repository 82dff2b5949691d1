// Moves between slice poses: interpolation, sampled contact tests, lifted
// and swung transfers, and the connection of loops into a slice path.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/LoopConnection.h"
#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using CoarsePath4d::AtomicSegment;
using Path4d::PoseMotion;
using Path4d::ToolPose;

AtomicSegment transferPiece(const glm::vec3& a, const glm::vec3& b)
{
    AtomicSegment s;
    s.Start = a;
    s.End = b;
    s.BoundsMin = glm::min(a, b);
    s.BoundsMax = glm::max(a, b);
    s.SurfacePoint = s.CentrePoint = 0.5f * (a + b);
    return s;
}

Path4d::LoopToolParameters transferTool(float retract = 35.0f)
{
    Path4d::LoopToolParameters p;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.ToolLength = 20.0f;
    p.AtomicSpacing = 0.2f;
    p.RetractDistance = retract;
    return p;
}

// A pose on the circle of radius r at angle a, pointing outwards.
ToolPose radialPose(float r, float a, float unwrapped)
{
    ToolPose pose;
    pose.ToolPosition = pose.ContactPoint = glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f);
    pose.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    pose.Angle = Path4d::WrapAngle(a);
    pose.UnwrappedAngle = unwrapped;
    return pose;
}

TEST(LiftedTransfer, InterpolationAndSampleCounts)
{
    const auto lifts = Path4d::TransferLifts(transferTool(35.0f));
    ASSERT_EQ(lifts.size(), 9u);
    EXPECT_EQ(lifts.front(), 35.0f);
    EXPECT_EQ(lifts[1], 43.75f);
    EXPECT_NEAR(lifts.back(), 105.0f, 1e-4f);
    EXPECT_EQ(Path4d::TransferLifts(transferTool(1.0f)), std::vector<float>{1.0f});

    ToolPose a = radialPose(10.0f, 0.0f, 0.0f);
    ToolPose b = a;
    b.ToolPosition.z += 0.5f;
    b.Slice = 4;
    std::vector<ToolPose> poses;
    Path4d::AppendTransitionPoses(poses, a, b, PoseMotion::Transfer, transferTool(), false);
    EXPECT_TRUE(poses.empty());
    Path4d::AppendTransitionPoses(poses, a, b, PoseMotion::Transfer, transferTool(), true);
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_EQ(poses[0].ToolPosition, b.ToolPosition);
    EXPECT_EQ(poses[0].Slice, 4);
    EXPECT_EQ(poses[0].Motion, PoseMotion::Transfer);

    // 12 degrees of turn at one place: three poses, 5 degrees apart at most.
    b = radialPose(10.0f, 0.0f, 0.0f);
    b.UnwrappedAngle = 0.20943952f;
    poses.clear();
    Path4d::AppendTransitionPoses(poses, a, b, PoseMotion::Cut, transferTool(), true);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_NEAR(poses[0].UnwrappedAngle, 0.06981317f, 1e-6f);
    EXPECT_NEAR(poses[0].ToolDirection.y, std::sin(0.06981317f), 1e-6f);

    // The roughing planner keeps an unchanged unwrapped angle exact.
    a.UnwrappedAngle = b.UnwrappedAngle = 0.3f;
    b.ToolPosition = glm::vec3(10.0f, 0.0f, 37.0f);
    poses.clear();
    Path4d::AppendTransitionPoses(poses, a, b, PoseMotion::Cut, transferTool(), true,
                                  Path4d::PlannerVariant::Roughing);
    ASSERT_EQ(poses.size(), 37u);
    for (const ToolPose& p : poses)
        EXPECT_EQ(p.UnwrappedAngle, 0.3f);

    // 0.001 mm without turning: one interior sample.
    b = a;
    b.ToolPosition.x += 0.001f;
    EXPECT_EQ(Path4d::MoveSampleCount(a, b, 0.5f), 2);
    b.UnwrappedAngle += 0.2f; // 2.5-degree samples take over
    EXPECT_EQ(Path4d::MoveSampleCount(a, b, 0.5f), 5);
}

TEST(LiftedTransfer, MoveTestsSampleOnlyTheInterior)
{
    const ToolPose a = radialPose(10.0f, 0.0f, 0.0f);
    ToolPose b = a;
    b.ToolPosition.z = 10.0f;
    b.ContactPoint = b.ToolPosition;
    // A piece across the move's middle, well off the tool axis' end.
    const AtomicSegment middle = transferPiece({15, -2, 5}, {15, 2, 5});
    const AtomicSegment atEnd = transferPiece({15, -2, 10.8f}, {15, 2, 10.8f}); // b touches it
    EXPECT_FALSE(Path4d::PoseMoveClear(a, b, {&middle}, transferTool(), 0.5f));
    EXPECT_TRUE(Path4d::PoseMoveClear(a, b, {&atEnd}, transferTool(), 0.5f));
    EXPECT_TRUE(Path4d::PoseMoveClear(a, b, {}, transferTool(), 0.5f));

    const Path4d::SegmentBvh tree({&middle});
    EXPECT_FALSE(Path4d::MoveClearInBvh(a, b, tree, transferTool()));
    EXPECT_TRUE(Path4d::MoveClearInBvh(a, b, Path4d::SegmentBvh(), transferTool()));
    // Far from the tree's piece: no hits, clear.
    ToolPose c = a, d = b;
    c.ToolPosition.z = d.ToolPosition.z = 100.0f;
    EXPECT_TRUE(Path4d::MoveClearInBvh(c, d, tree, transferTool()));

    // Retract near the radial direction: the radial one when free, else the
    // nearest free one, +5 degrees before -5.
    const ToolPose pose = radialPose(10.0f, 0.0f, 12.566371f); // two turns on
    auto retract = Path4d::RetractNearRadial(35.0f, Path4d::SegmentBvh(), transferTool(), pose);
    ASSERT_TRUE(retract.Succeeded);
    EXPECT_EQ(retract.Reoriented.Angle, 0.0f);
    EXPECT_NEAR(retract.Lifted.ToolPosition.x, 45.0f, 1e-4f);
    EXPECT_EQ(retract.Lifted.Motion, PoseMotion::Retract);
    const AtomicSegment outward = transferPiece({35, 0, -1}, {35, 0, 1}); // beyond the tool
    retract =
        Path4d::RetractNearRadial(35.0f, Path4d::SegmentBvh({&outward}), transferTool(), pose);
    ASSERT_TRUE(retract.Succeeded);
    const float turned = retract.Reoriented.Angle;
    EXPECT_GT(Path4d::SignedTurn(turned), 0.0f);
    EXPECT_NEAR(retract.Reoriented.UnwrappedAngle, 12.566371f + Path4d::SignedTurn(turned), 1e-4f);
    // A piece at the tip blocks every direction.
    const AtomicSegment tip = transferPiece({10, 0, -1}, {10, 0, 1});
    EXPECT_FALSE(Path4d::RetractNearRadial(35.0f, Path4d::SegmentBvh({&tip}), transferTool(), pose)
                     .Succeeded);
}

TEST(LiftedTransfer, LiftsTraversesOrSwingsAroundTheAxis)
{
    const auto tool = transferTool(35.0f);
    const ToolPose s = radialPose(10.0f, 0.0f, 0.0f);
    const ToolPose t = radialPose(10.0f, 0.2f, 0.2f);
    auto plan = Path4d::PlanLiftedTransfer(s, t, {}, {}, {}, -1.0f, tool, nullptr);
    ASSERT_TRUE(plan.Succeeded);
    EXPECT_EQ(plan.RetractCount, 2);
    ASSERT_FALSE(plan.Poses.empty());
    EXPECT_EQ(plan.Poses.back().Motion, PoseMotion::Transfer);
    EXPECT_NE(plan.Poses.back().ToolPosition, t.ToolPosition); // target excluded
    EXPECT_NEAR(plan.Length, 35.0f + 45.0f * 2.0f * std::sin(0.1f) + 35.0f, 0.05f);

    // A wall on the 46-degree ray blocks every straight traverse to 92
    // degrees; at base radius 80 the swing runs outside it, 19 arc poses
    // after the first one on the safe radius.
    const float target = 1.6057029f; // 92 degrees
    const AtomicSegment wall =
        transferPiece({5 * std::cos(0.8028515f), 5 * std::sin(0.8028515f), 0},
                      {80 * std::cos(0.8028515f), 80 * std::sin(0.8028515f), 0});
    const ToolPose far = radialPose(10.0f, target, target);
    Path4d::LoopToolParameters coarse = tool;
    coarse.AtomicSpacing = 20.0f; // one interpolated pose per arc step
    plan = Path4d::PlanLiftedTransfer(s, far, {}, {}, {&wall}, 80.0f, coarse, nullptr);
    ASSERT_TRUE(plan.Succeeded);
    const float rs = 80.0f + 20.0f + 1.0f + 5.0f;
    int onSafeRadius = 0;
    for (const ToolPose& p : plan.Poses)
        if (std::fabs(std::hypot(p.ToolPosition.x, p.ToolPosition.y) - rs) < 1e-3f)
            ++onSafeRadius;
    EXPECT_EQ(onSafeRadius, 20);
    EXPECT_NEAR(plan.Poses.back().UnwrappedAngle, target, 1e-5f);
    // The same through a tree over the wall.
    const Path4d::SegmentBvh tree({&wall});
    EXPECT_TRUE(
        Path4d::PlanLiftedTransfer(s, far, {}, {}, {&wall}, 80.0f, coarse, &tree).Succeeded);

    // Blocked right at the start: neither lift nor swing leaves.
    const AtomicSegment tip = transferPiece({10, 0, -1}, {10, 0, 1});
    EXPECT_FALSE(
        Path4d::PlanLiftedTransfer(s, far, {&tip}, {}, {&wall}, 80.0f, coarse, nullptr).Succeeded);
}

TEST(LiftedTransfer, ConnectingLoopsIntoASlicePath)
{
    CoarsePath4d::RoughingLayer layer;
    layer.Slice = 3;
    const auto loopAt = [](float r, float phase) {
        std::vector<ToolPose> loop;
        for (int i = 0; i <= 4; ++i)
            loop.push_back(radialPose(r, phase + float(i) * Math::kHalfPiF,
                                      phase + float(i) * Math::kHalfPiF));
        ToolPose lead = loop.front();
        lead.Motion = PoseMotion::Transfer;
        loop.insert(loop.begin(), lead);
        return loop;
    };

    // Middle mode: the second piece is linked by its first pose only.
    Path4d::LoopConnectionContext middle;
    middle.MiddleMode = true;
    middle.Layer = &layer;
    Path4d::ConnectLoop(middle, loopAt(10.0f, 0.0f), false);
    auto second = loopAt(8.0f, 0.3f);
    second.front().Motion = PoseMotion::Cut;
    second.front().EndpointConnection = 1;
    Path4d::ConnectLoop(middle, second, false);
    ASSERT_EQ(middle.Path.size(), 12u);
    EXPECT_EQ(middle.Path[6].Motion, PoseMotion::Transfer);
    EXPECT_EQ(middle.Path[6].EndpointConnection, 0);

    // Roughing: the first loop goes in as it is, lead-in included; the next
    // one behind a transfer, its angles continued from the path.
    Path4d::LoopConnectionContext rough;
    rough.Layer = &layer;
    rough.Parameters = transferTool();
    Path4d::ConnectLoop(rough, loopAt(10.0f, 0.0f), false, Path4d::PlannerVariant::Roughing);
    ASSERT_EQ(rough.Path.size(), 6u);
    EXPECT_EQ(rough.Path[0].Motion, PoseMotion::Transfer);
    EXPECT_NEAR(rough.LastUnwrappedAngle, Math::kTwoPiF, 1e-5f);
    Path4d::ConnectLoop(rough, loopAt(8.0f, 0.1f), false, Path4d::PlannerVariant::Roughing);
    EXPECT_GT(rough.Path.size(), 12u);
    const ToolPose& joined = rough.Path[rough.Path.size() - 6];
    EXPECT_NEAR(joined.UnwrappedAngle, Math::kTwoPiF + 0.1f, 1e-4f);
    EXPECT_EQ(rough.LastUnwrappedAngle, rough.Path.back().UnwrappedAngle);
    // Middle mode means nothing to the roughing planner.
    rough.MiddleMode = true;
    const std::size_t before = rough.Path.size();
    Path4d::ConnectLoop(rough, loopAt(6.0f, 0.0f), false, Path4d::PlannerVariant::Roughing);
    EXPECT_GT(rough.Path.size(), before + 6);
}

TEST(LiftedTransfer, UnconnectableLoopsAreErrorsThatChangeNothing)
{
    CoarsePath4d::RoughingLayer layer;
    layer.Slice = 3;
    const AtomicSegment tip = transferPiece({10, 0, -1}, {10, 0, 1});
    Path4d::LoopConnectionContext context;
    context.Layer = &layer;
    context.Parameters = transferTool();
    context.LayerSegments = {&tip};
    const std::vector<const AtomicSegment*> tipOnly{&tip};
    context.AllSegments = &tipOnly;
    context.Path = {radialPose(10.0f, 0.0f, 0.0f)};
    const std::vector<ToolPose> loop{radialPose(10.0f, 2.0f, 2.0f), radialPose(10.0f, 3.0f, 3.0f),
                                     radialPose(10.0f, 4.0f, 4.0f)};
    const auto message = [&] {
        try {
            Path4d::ConnectLoop(context, loop, false);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message(), "Missing roughing collision index");
    const Path4d::SegmentBvh tree({&tip});
    context.GlobalTree = &tree;
    EXPECT_EQ(message(), "Unable to connect roughing loops in slice 3");
    EXPECT_EQ(context.Path.size(), 1u);

    // A piece just beyond the tool's end blocks every lift along the tool
    // axis; the turn beyond the workpiece's end backs off 5 degrees aside,
    // climbs above the top and crosses there, six poses with no others.
    const AtomicSegment ahead = transferPiece({35, 0, -1}, {35, 0, 1});
    context.LayerSegments = {&ahead};
    const std::vector<const AtomicSegment*> aheadOnly{&ahead};
    context.AllSegments = &aheadOnly;
    const Path4d::SegmentBvh aheadTree({&ahead});
    context.GlobalTree = &aheadTree;
    context.TopZ = 1.0f;
    EXPECT_EQ(message(), "");
    ASSERT_EQ(context.Path.size(), 1u + 6u + 3u);
    for (std::size_t i = 1; i <= 6; ++i)
        EXPECT_EQ(context.Path[i].Motion, PoseMotion::Retract) << i;
    EXPECT_NEAR(context.Path[1].Angle, Path4d::kDirectionBinStep, 1e-5f);
    EXPECT_EQ(context.Path[3].ToolPosition.z, 3.0f);
    EXPECT_EQ(context.Path[4].ToolPosition.z, 3.0f);
    EXPECT_EQ(context.LastUnwrappedAngle, context.Path.back().UnwrappedAngle);
}

} // namespace
