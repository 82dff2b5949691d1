// One slice's loops: the slice loop from its poses, the offset distances,
// the occluded region and its pieces, and whole slices in both modes.

#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"
#include "toolpath/fouraxis/roughing/OccludedRegion.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using CoarsePath4d::AtomicSegment;
using Path4d::PoseMotion;
using Path4d::ToolPose;

std::vector<glm::vec3> ringPoints(float radius, float z, int n = 360)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * Math::kTwoPiF / float(n);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
    }
    return points;
}

std::vector<AtomicSegment> ringPieces(const std::vector<glm::vec3>& points)
{
    std::vector<AtomicSegment> pieces;
    for (std::size_t i = 0; i < points.size(); ++i) {
        AtomicSegment s;
        s.Start = points[i];
        s.End = points[(i + 1) % points.size()];
        s.BoundsMin = glm::min(s.Start, s.End);
        s.BoundsMax = glm::max(s.Start, s.End);
        s.SurfacePoint = s.CentrePoint = 0.5f * (s.Start + s.End);
        pieces.push_back(s);
    }
    return pieces;
}

std::vector<ToolPose> cutPoses(const std::vector<glm::vec3>& points)
{
    std::vector<ToolPose> poses;
    for (const glm::vec3& p : points) {
        ToolPose pose;
        pose.ToolPosition = pose.ContactPoint = p;
        poses.push_back(pose);
    }
    return poses;
}

Path4d::SliceLoopParameters sliceParameters(bool innermost)
{
    Path4d::SliceLoopParameters p;
    p.Tool.ToolTipRadius = p.Tool.ToolShankRadius = 0.5f;
    p.Tool.ToolLength = 20.0f;
    p.Tool.RetractDistance = 35.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingFinishAllowance = 0.5f;
    p.RoughingSegmentSpacing = 2.0f;
    p.MiddleToolInnermostContour = innermost;
    return p;
}

TEST(SliceLoops, LoopFromPosesAndOffsetDistances)
{
    // Non-cutting poses and repeats are left out, and a repeated first
    // point gives no zero-length closing edge.
    std::vector<ToolPose> poses =
        cutPoses({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    poses.insert(poses.begin(), poses[1]);
    poses.front().Motion = PoseMotion::Transfer;
    poses.front().ToolPosition = glm::vec3(9, 9, 0);
    EXPECT_EQ(Path4d::SliceLoopFromPoses(poses).size(), 4u);
    for (ToolPose& p : poses)
        p.Motion = PoseMotion::Retract;
    EXPECT_TRUE(Path4d::SliceLoopFromPoses(poses).empty());
    // The rest planner simplifies away a point 0.001 mm off an edge; the
    // roughing planner keeps it.
    const auto bent = cutPoses({{0, 0, 0}, {2, 0.001f, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    EXPECT_EQ(Path4d::SliceLoopFromPoses(bent).size(), 4u);
    EXPECT_EQ(Path4d::SliceLoopFromPoses(bent, Path4d::PlannerVariant::Roughing).size(), 5u);

    const Clipper2Lib::PathD circle = Path4d::SliceLoopFromPoses(cutPoses(ringPoints(10.0f, 0.0f)),
                                                                 Path4d::PlannerVariant::Roughing);
    const double gap = Path4d::RadialGap(circle, 20.0f);
    EXPECT_NEAR(gap, 10.0, 1e-4);
    EXPECT_EQ(Path4d::OffsetDistances(10.0, sliceParameters(false)),
              (std::vector<float>{8.0f, 6.0f, 4.0f, 2.0f, 0.5f}));
    EXPECT_EQ(Path4d::OffsetDistances(10.0, sliceParameters(true)),
              (std::vector<float>{8.0f, 6.0f, 4.0f, 2.0f}));
    // A gap below half a stepover plus the allowance: the allowance only.
    EXPECT_EQ(Path4d::OffsetDistances(1.0, sliceParameters(false)), std::vector<float>{0.5f});
    EXPECT_TRUE(Path4d::OffsetDistances(1.0, sliceParameters(true)).empty());
}

TEST(SliceLoops, OccludedRegionAndItsPieces)
{
    // Round about the axis, nothing is hidden from outside.
    EXPECT_TRUE(Path4d::OccludedRegion({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}).empty());
    // Off the axis, the wedge between the axis and the near face is.
    const auto wedge = Path4d::OccludedRegion({{10, -2}, {14, -2}, {14, 2}, {10, 2}});
    ASSERT_EQ(wedge.size(), 1u);
    EXPECT_NEAR(std::fabs(Clipper2Lib::Area(wedge[0])), 20.0, 1e-3);

    // A contour through two separate regions gives two runs, each starting
    // with a Transfer pose.
    const Clipper2Lib::PathsD region{{{2, -1}, {4, -1}, {4, 1}, {2, 1}},
                                     {{6, -1}, {8, -1}, {8, 1}, {6, 1}}};
    CoarsePath4d::RoughingLayer layer;
    layer.Slice = 2;
    const Path4d::LoopContour contour{{0, 0, 1}, {10, 0, 1}, {10, 5, 1}, {0, 5, 1}};
    const auto pieces = Path4d::OccludedLoopPieces(layer, contour, region);
    ASSERT_EQ(pieces.size(), 4u);
    const float xs[] = {2, 4, 6, 8};
    const PoseMotion motions[] = {PoseMotion::Transfer, PoseMotion::Cut, PoseMotion::Transfer,
                                  PoseMotion::Cut};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pieces[i].ToolPosition.x, xs[i], 1e-5f);
        EXPECT_EQ(pieces[i].Motion, motions[i]);
        EXPECT_EQ(pieces[i].Slice, 2);
        EXPECT_EQ(pieces[i].ToolPosition.z, 1.0f);
        // The bottom edge of a counter-clockwise contour faces -Y.
        EXPECT_NEAR(pieces[i].ToolDirection.y, -1.0f, 1e-6f);
        EXPECT_NEAR(pieces[i].Angle, -Math::kPiF / 2.0f, 1e-6f);
    }
}

struct RingSlice
{
    std::vector<glm::vec3> loop = ringPoints(10.0f, 5.0f);
    CoarsePath4d::RoughingLayer layer;
    std::vector<const AtomicSegment*> all;

    explicit RingSlice(const std::vector<float>& ringRadii)
    {
        layer.Slice = 6;
        layer.Height = 5.0f;
        for (const float r : ringRadii)
            layer.Contours.push_back(ringPieces(ringPoints(r, 5.0f)));
        for (const auto& c : layer.Contours)
            for (const auto& s : c)
                all.push_back(&s);
    }

    std::vector<ToolPose> plan(const Path4d::SliceLoopParameters& p, float stock,
                               Path4d::SliceLoopMode mode = Path4d::SliceLoopMode::Roughing)
    {
        const Path4d::SegmentBvh tree(all);
        return Path4d::FindClosedOrientations(layer, cutPoses(loop), all, p, &tree, -1.0f, 5.0f,
                                              stock, mode);
    }
};

TEST(SliceLoops, RoughingFromTheStockInwards)
{
    for (const bool innermost : {false, true}) {
        SCOPED_TRACE(innermost);
        // The part's surface at 9, the slice loop of tool centres at 10.
        RingSlice slice({9.0f});
        const auto path = slice.plan(sliceParameters(innermost), 20.0f);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().OffsetLevel, 0);
        EXPECT_EQ(path.front().Motion, PoseMotion::Transfer);
        // Levels only grow along the path: stock 0, offsets 8, 6, 4, 2 as
        // 1-4, then the allowance loop or the loop itself as 5.
        const float radii[] = {20.0f, 18.0f, 16.0f, 14.0f, 12.0f, innermost ? 10.0f : 10.5f};
        std::set<int> levels;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(path[i].OffsetLevel, path[i - 1].OffsetLevel);
            }
            levels.insert(path[i].OffsetLevel);
            EXPECT_EQ(path[i].Slice, 6);
            if (path[i].Motion == PoseMotion::Cut) {
                EXPECT_NEAR(std::hypot(path[i].ToolPosition.x, path[i].ToolPosition.y),
                            radii[path[i].OffsetLevel], 0.05f);
            }
            // Unwrapped angles run on: no jump of a whole turn anywhere.
            if (i > 0) {
                EXPECT_LE(std::fabs(path[i].UnwrappedAngle - path[i - 1].UnwrappedAngle), 0.5f)
                    << i;
            }
        }
        EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4, 5}));
    }
}

TEST(SliceLoops, EmptySlicesAndFailures)
{
    const auto message = [](RingSlice& slice, const Path4d::SliceLoopParameters& p, float stock,
                            Path4d::SliceLoopMode mode) {
        try {
            slice.plan(p, stock, mode);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // Middle mode on a loop round the axis: nothing is occluded.
    RingSlice round({10.0f});
    EXPECT_TRUE(round.plan(sliceParameters(true), 20.0f, Path4d::SliceLoopMode::Middle).empty());

    // Rings at 18 and 22 leave the stock loop at 20 no free direction.
    RingSlice boxedIn({18.0f, 22.0f});
    EXPECT_EQ(message(boxedIn, sliceParameters(false), 20.0f, Path4d::SliceLoopMode::Roughing),
              "Cylinder stock loop has no collision-free orientation in slice 6");
    Path4d::SliceLoopParameters skip = sliceParameters(false);
    skip.SkipUnorientableLoops = true;
    EXPECT_TRUE(boxedIn.plan(skip, 20.0f).empty());

    // The stock at 30 is free, the offset loop at 16 lies on a ring.
    RingSlice onRing({12.0f, 16.0f});
    EXPECT_EQ(message(onRing, sliceParameters(false), 30.0f, Path4d::SliceLoopMode::Roughing),
              "Roughing loop has no collision-free closed orientation in slice 6");

    // A loop wholly outside the stock disc has no innermost contour.
    RingSlice outside({});
    outside.loop = {{30, -2, 5}, {34, -2, 5}, {34, 2, 5}, {30, 2, 5}};
    Path4d::SliceLoopParameters coarse = sliceParameters(true);
    coarse.RoughingStepover = 20.0f;
    EXPECT_EQ(message(outside, coarse, 20.0f, Path4d::SliceLoopMode::Middle),
              "Middle-tool innermost contour has no closed orientation in slice 6");
}

} // namespace
