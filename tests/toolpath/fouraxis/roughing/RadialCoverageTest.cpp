// Axial roughing in radius layers over a surface field, on slices made in
// code: sizes, moves, coverage, components split by an island, end turns.

#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace {

using CoarsePath4d::AtomicSegment;
using CoarsePath4d::RoughingLayer;
using CoarsePath4d::ToolPose;

// Joins the points in order, and the modulo sends the last piece back to the first point, so n
// points give n pieces. Pass a loop without repeating its first point at the end, or the last
// piece has zero length.
std::vector<AtomicSegment> closedPieces(const std::vector<glm::vec3>& points)
{
    std::vector<AtomicSegment> pieces;
    for (std::size_t i = 0; i < points.size(); ++i) {
        AtomicSegment s;
        s.Start = points[i];
        s.End = points[(i + 1) % points.size()];
        s.BoundsMin = glm::min(s.Start, s.End);
        s.BoundsMax = glm::max(s.Start, s.End);
        s.SurfacePoint = 0.5f * (s.Start + s.End);
        pieces.push_back(s);
    }
    return pieces;
}

// The index stops before n, so the start is not repeated, as closedPieces needs. At 180 points and
// radius 10 a chord's middle lies 10 * (1 - cos 1 degree) = 0.0015 inside the circle.
std::vector<glm::vec3> circleAt(float radius, float z, int n = 180)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * Math::kTwoPiF / float(n);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
    }
    return points;
}

// A cylinder of radius 10 from z = 0 to 20, optionally with a small block
// at x 12-13, |y| <= 0.5 for z in [8, 12]: slices every step from first.
std::vector<RoughingLayer> cylinderSlices(float first, float step, float last, bool bump)
{
    std::vector<RoughingLayer> layers;
    int index = 0;
    // The slack keeps the slice at last even if the repeated additions drift slightly above it.
    for (float z = first; z <= last + 1e-4f; z += step) {
        RoughingLayer layer;
        // Numbers count slices from 0 whatever their height: with first = 1 and step = 1, slice 0
        // is at height 1.
        layer.Slice = index++;
        layer.Height = z;
        layer.Contours.push_back(closedPieces(circleAt(10.0f, z)));
        // Both limits are included, so a step of 1 puts the block in five slices and a step of 0.5
        // in nine.
        if (bump && z >= 8.0f && z <= 12.0f)
            layer.Contours.push_back(
                closedPieces({{12, -0.5f, z}, {13, -0.5f, z}, {13, 0.5f, z}, {12, 0.5f, z}}));
        layers.push_back(layer);
    }
    return layers;
}

// Tip and shank share one radius, so the cutter has no wider part above its tip to keep clear.
CoarsePath4d::RoughingPlannerParameters axialParameters()
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.LayerHeight = 1.0f;
    p.RoughingSegmentSpacing = 0.75f;
    p.RoughingStepover = 2.0f;
    p.GeometryTolerance = 0.0001f;
    return p;
}

TEST(RadialCoverage, SizesMovesAndCellWalks)
{
    CoarsePath4d::RoughingPlannerParameters p = axialParameters();
    p.ToolTipRadius = p.ToolShankRadius = 3.0f;
    // The column counts below follow the circumference over the tool radius, rounded up: 2 * pi *
    // 20 / 3 = 41.9 gives 42. The field does the same with its own spacing: 125.66 / 0.1875 =
    // 670.2 gives 671.
    const auto sizes = CoarsePath4d::ComputeRadialCoverageSizes(p, 20.0f);
    EXPECT_EQ(sizes.OuterSamples, 42);
    EXPECT_EQ(sizes.FieldSpacing, 0.1875f);
    EXPECT_EQ(sizes.FieldSamples, 671);
    ASSERT_EQ(sizes.Radii.size(), 10u);
    const int columns[] = {42, 38, 34, 30, 26, 21, 17, 13, 9, 5};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(sizes.Radii[i], 20.0f - 2.0f * float(i), 1e-5f);
        const int nk = CoarsePath4d::RadiusLayerColumns(sizes.Radii[i], 3.0f);
        EXPECT_EQ(nk, columns[i]) << i;
        // The detour drops from one column to none between 26 and 21 columns.
        EXPECT_EQ(CoarsePath4d::DetourColumns(nk), i < 5 ? 1 : 0) << i;
    }
    EXPECT_TRUE(CoarsePath4d::ComputeRadialCoverageSizes(p, 0.0001f).Radii.empty());

    // 12 degrees on one layer: at least 3 poses whatever the spacing; no
    // move at all: the target alone.
    ToolPose a;
    a.OffsetLevel = 2;
    a.ToolPosition = a.ContactPoint = glm::vec3(10, 0, 1);
    ToolPose b = a;
    b.UnwrappedAngle = 0.20943952f;
    b.ToolPosition = b.ContactPoint =
        glm::vec3(10 * std::cos(b.UnwrappedAngle), 10 * std::sin(b.UnwrappedAngle), 1);
    std::vector<ToolPose> poses;
    // The move is only about 2.1 long, far below the spacing of 100, so the angle alone forces the
    // extra poses. They must follow the arc: the middle of the straight chord would be at radius
    // 10 * cos(6 degrees) = 9.945 and fail the check.
    CoarsePath4d::AppendRoughingMove(poses, a, b, 100.0f);
    ASSERT_EQ(poses.size(), 3u);
    for (const ToolPose& pose : poses)
        EXPECT_NEAR(std::hypot(pose.ToolPosition.x, pose.ToolPosition.y), 10.0f, 1e-4f);
    poses.clear();
    CoarsePath4d::AppendRoughingMove(poses, a, a, 0.75f);
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_EQ(poses[0].ToolPosition, a.ToolPosition);

    std::vector<CoarsePath4d::GridCell> cells;
    // The arguments after the row are the start column, the end column and the column count. The
    // start is left out and the end included, and the walk goes the shorter way round: 9 to 1 is
    // two steps forward, 1 to 8 is three steps back.
    CoarsePath4d::AppendAngularCells(cells, 3, 9, 1, 10); // forward across 0
    CoarsePath4d::AppendAngularCells(cells, 4, 1, 8, 10); // backward
    CoarsePath4d::AppendAngularCells(cells, 5, 2, 2, 10); // nothing
    const std::vector<CoarsePath4d::GridCell> expected{{3, 0}, {3, 1}, {4, 0}, {4, 9}, {4, 8}};
    EXPECT_EQ(cells, expected);
}

TEST(RadialCoverage, EmptyInputsAndNoRadiusLayer)
{
    const auto p = axialParameters();
    const auto none = CoarsePath4d::PlanRadialCoverage({}, {}, {}, p, 14.0f);
    EXPECT_EQ(none.OuterAngleSamples, 0);
    EXPECT_TRUE(none.Components.empty());

    const auto slices = cylinderSlices(1.0f, 1.0f, 19.0f, false);
    // The slices are usable here and the stock radius alone leaves nothing to cut. The outer count
    // still has a floor of 3, while the inner count stays 0 because there is no innermost layer.
    const auto thin = CoarsePath4d::PlanRadialCoverage(slices, slices, {}, p, 0.0001f);
    EXPECT_EQ(thin.OuterAngleSamples, 3);
    EXPECT_EQ(thin.InnerAngleSamples, 0);
    EXPECT_EQ(thin.MillingSpacing, 1.0f);
    EXPECT_EQ(thin.RadialLayerCount, 0u);
    EXPECT_TRUE(thin.Components.empty());
}

TEST(RadialCoverage, CylinderIsCutLayerByLayerDownToTheBlockedOne)
{
    const auto p = axialParameters();
    // The 19 rows are the heights the cutter runs at; the second set is twice as fine and reaches
    // both ends of the part.
    const auto rows = cylinderSlices(1.0f, 1.0f, 19.0f, false);
    const auto slices = cylinderSlices(0.0f, 0.5f, 20.0f, false);
    const auto result = CoarsePath4d::PlanRadialCoverage(rows, slices, {}, p, 14.0f);
    // Radius 14 and 12 are clear; 10 touches the part and stops the loop.
    EXPECT_EQ(result.RadialLayerCount, 2u);
    const std::uint64_t n14 = 88, n12 = 76, n10 = 63;
    EXPECT_EQ(CoarsePath4d::RadiusLayerColumns(14.0f, 1.0f), int(n14));
    // The layer at 10 stops the loop but its cells are still counted, as obstacles: 19 * 63 =
    // 1197. It is missing from the layer count and from the inner samples, which belong to radius
    // 12.
    EXPECT_EQ(result.ObstacleCells, 19u * n10);
    EXPECT_EQ(result.CoveredCells, 19u * (n14 + n12));
    EXPECT_EQ(result.UnreachableCells, 0u);
    EXPECT_EQ(result.InnerAngleSamples, int(n12));
    ASSERT_FALSE(result.Components.empty());
    float previous = 0.0f;
    bool first = true;
    for (const auto& component : result.Components)
        for (const ToolPose& pose : component) {
            const float r = std::hypot(pose.ToolPosition.x, pose.ToolPosition.y);
            EXPECT_GE(r, 12.0f - 1e-3f);
            EXPECT_EQ(pose.Motion, CoarsePath4d::PoseMotion::Cut);
            // SignedTurn takes the difference as a turn, so angles that differ by whole turns
            // still agree.
            EXPECT_NEAR(std::fabs(Path4d::SignedTurn(
                            pose.Angle - std::atan2(pose.ToolDirection.y, pose.ToolDirection.x))),
                        0.0f, 1e-5f);
            // Angles run on through the whole plan.
            if (!first) {
                // One column is 2 * pi / 76 = 0.0827 at radius 12 and 0.0714 at 14, so a single
                // column step fits the limit. Since first is cleared only once, the check also
                // spans the joins between components.
                EXPECT_LE(std::fabs(pose.UnwrappedAngle - previous), 0.0873f);
            }
            previous = pose.UnwrappedAngle;
            first = false;
        }
    // The first layer's search starts at slice 0, column 0.
    EXPECT_EQ(result.Components.front().front().ToolPosition, glm::vec3(14.0f, 0.0f, 1.0f));
}

TEST(RadialCoverage, AnIslandSplitsComponentsAndIsNeverCut)
{
    const auto p = axialParameters();
    const auto rows = cylinderSlices(1.0f, 1.0f, 19.0f, true);
    const auto slices = cylinderSlices(0.0f, 0.5f, 20.0f, true);
    const auto result = CoarsePath4d::PlanRadialCoverage(rows, slices, {}, p, 14.0f);
    EXPECT_EQ(result.RadialLayerCount, 2u);
    // One ring at 14; at 12 the block forks the runs: left-and-right,
    // above and below.
    EXPECT_EQ(result.SweepRegions, 4u);
    EXPECT_GE(result.Components.size(), 3u);
    const std::uint64_t total = 19u * (88u + 76u + 63u);
    // Each cell of the three radii must land in exactly one of the three counts, including those
    // of the blocked layer at 10.
    EXPECT_EQ(result.CoveredCells + result.UnreachableCells + result.ObstacleCells, total);
    for (const auto& component : result.Components)
        for (const ToolPose& pose : component) {
            const glm::vec3 q = pose.ToolPosition;
            // Distance from the tool position to the block, taken per axis as the overshoot past
            // the nearer face, or 0 between the faces. At (14, 0, 10) it is 1, the tool radius
            // itself, which passes only thanks to the slack of 1e-3; at (12, 0, 10) it is 0.
            const float dx = std::max({12.0f - q.x, 0.0f, q.x - 13.0f});
            const float dy = std::max(std::fabs(q.y) - 0.5f, 0.0f);
            const float dz = std::max({8.0f - q.z, 0.0f, q.z - 12.0f});
            EXPECT_GT(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f - 1e-3f)
                << q.x << " " << q.y << " " << q.z;
        }
}

TEST(RadialCoverage, EndTurnsReachPastTheEndsOnlyWhenAsked)
{
    auto p = axialParameters();
    const auto rows = cylinderSlices(1.0f, 1.0f, 19.0f, false);
    const auto slices = cylinderSlices(0.0f, 0.5f, 20.0f, false);
    // A plan without poses returns 1e9, so it cannot pass either check below.
    const auto lowest = [](const CoarsePath4d::RadialCoverageResult& r) {
        float z = 1e9f;
        for (const auto& component : r.Components)
            for (const ToolPose& pose : component)
                z = std::min(z, pose.ToolPosition.z);
        return z;
    };
    EXPECT_EQ(lowest(CoarsePath4d::PlanRadialCoverage(rows, slices, {}, p, 14.0f)), 1.0f);
    p.RoughingEndTurnExtension = 0.25f;
    // The first row is at 1, and the extension carries the turn 0.25 beyond it.
    EXPECT_EQ(lowest(CoarsePath4d::PlanRadialCoverage(rows, slices, {}, p, 14.0f)), 0.75f);
}

} // namespace
