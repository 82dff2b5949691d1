// The piece tree, the tool-axis contact test and the closed orientation of
// slice loops, with the contours they follow.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/ClosedContourOrientation.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using CoarsePath4d::AtomicSegment;
using Path4d::LoopContour;
using Path4d::ToolPose;

AtomicSegment pieceBetween(const glm::vec3& a, const glm::vec3& b)
{
    AtomicSegment s;
    s.Start = a;
    s.End = b;
    s.BoundsMin = glm::min(a, b);
    s.BoundsMax = glm::max(a, b);
    s.SurfacePoint = s.CentrePoint = 0.5f * (a + b);
    return s;
}

Path4d::LoopToolParameters loopTool(float radius, float length, float tolerance = 0.0f)
{
    Path4d::LoopToolParameters p;
    p.ToolTipRadius = p.ToolShankRadius = radius;
    p.ToolLength = length;
    p.GeometryTolerance = tolerance;
    return p;
}

ToolPose poseAt(const glm::vec3& position, float angle)
{
    ToolPose pose;
    pose.ToolPosition = pose.ContactPoint = position;
    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    return pose;
}

// A regular polygon about the axis, counter-clockwise, first vertex at phase.
LoopContour polygon(int n, float radius, float z = 0.0f, float phase = 0.0f)
{
    LoopContour c;
    for (int i = 0; i < n; ++i) {
        const float a = phase + float(i) * Math::kTwoPiF / float(n);
        c.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
    }
    return c;
}

// A layer whose one contour is the polygon's edges as pieces.
CoarsePath4d::RoughingLayer layerOf(const LoopContour& c)
{
    CoarsePath4d::RoughingLayer layer;
    layer.Slice = 7;
    layer.Contours.emplace_back();
    for (std::size_t i = 0; i < c.size(); ++i)
        layer.Contours[0].push_back(pieceBetween(c[i], c[(i + 1) % c.size()]));
    return layer;
}

std::vector<const AtomicSegment*> piecesOf(const CoarsePath4d::RoughingLayer& layer)
{
    std::vector<const AtomicSegment*> out;
    for (const auto& contour : layer.Contours)
        for (const auto& s : contour)
            out.push_back(&s);
    return out;
}

TEST(SegmentBvh, QueriesFindWhatALoopOverAllPiecesFinds)
{
    std::mt19937 random(79);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f), offset(-2.0f, 2.0f);
    std::vector<AtomicSegment> pieces;
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 a(coordinate(random), coordinate(random), coordinate(random));
        pieces.push_back(
            pieceBetween(a, a + glm::vec3(offset(random), offset(random), offset(random))));
    }
    std::vector<const AtomicSegment*> pointers;
    for (const auto& s : pieces)
        pointers.push_back(&s);
    const Path4d::SegmentBvh tree(pointers);
    for (const auto& node : tree.Nodes())
        EXPECT_LE(node.Count, 16u);
    EXPECT_EQ(tree.Nodes()[0].Count, 0u);

    for (int q = 0; q < 300; ++q) {
        const glm::vec3 c(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 half(std::fabs(offset(random)) * 4.0f);
        auto found = tree.Query(c - half, c + half);
        std::vector<const AtomicSegment*> expected;
        for (const AtomicSegment* s : pointers)
            if (glm::all(glm::lessThanEqual(s->BoundsMin, c + half)) &&
                glm::all(glm::lessThanEqual(c - half, s->BoundsMax)))
                expected.push_back(s);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << q;
    }
    // Touching counts; an empty tree finds nothing.
    const AtomicSegment& first = pieces[0];
    const auto touching = tree.Query(first.BoundsMax, first.BoundsMax + 1.0f);
    EXPECT_NE(std::find(touching.begin(), touching.end(), &first), touching.end());
    EXPECT_TRUE(Path4d::SegmentBvh().Query(glm::vec3(-1e9f), glm::vec3(1e9f)).empty());
    EXPECT_TRUE(Path4d::SegmentBvh(std::vector<const AtomicSegment*>()).Nodes().empty());
}

TEST(SegmentBvh, ContactNeedsTheAxisWithinTheRadiusLessTheTolerance)
{
    // A piece across the tool axis 5 mm up, at the given distance beside it.
    const auto piece = [](float distance) {
        return pieceBetween({5.0f, distance, -3.0f}, {5.0f, distance, 3.0f});
    };
    const ToolPose pose = poseAt({0, 0, 0}, 0.0f); // axis along +X, 20 long
    EXPECT_TRUE(Path4d::PoseHitsSegment(piece(0.9f), pose, loopTool(1.0f, 20.0f)));
    EXPECT_FALSE(Path4d::PoseHitsSegment(piece(1.1f), pose, loopTool(1.0f, 20.0f)));
    EXPECT_FALSE(Path4d::PoseHitsSegment(piece(0.9f), pose, loopTool(1.0f, 20.0f, 0.2f)));
    // Beyond the tool's end; parallel to the axis at 0.5.
    EXPECT_FALSE(Path4d::PoseHitsSegment(pieceBetween({21, 0, -1}, {21, 0, 1}), pose,
                                         loopTool(1.0f, 20.0f)));
    EXPECT_TRUE(Path4d::PoseHitsSegment(pieceBetween({2, 0.5f, 0}, {30, 0.5f, 0}), pose,
                                        loopTool(1.0f, 20.0f)));
    // A tolerance at or above the radius leaves radius 0: nothing touches,
    // not even a piece through the axis.
    for (const float tolerance : {1.0f, 5.0f})
        EXPECT_FALSE(Path4d::PoseHitsSegment(piece(0.0f), pose, loopTool(1.0f, 20.0f, tolerance)));
    // Either planner's record converts.
    CoarsePath4d::RoughingPlannerParameters roughing;
    roughing.ToolTipRadius = roughing.ToolShankRadius = 1.0f;
    roughing.ToolLength = 20.0f;
    EXPECT_TRUE(Path4d::PoseHitsSegment(piece(0.5f), pose, roughing));
}

TEST(SegmentBvh, OwnContourIsNoObstacleNearTheCut)
{
    // 36 pieces of 1 mm on a circle, another contour far away.
    CoarsePath4d::RoughingLayer layer = layerOf(polygon(36, 36.0f / Math::kTwoPiF));
    layer.Contours.push_back(layerOf(polygon(4, 1.0f)).Contours[0]);
    const ToolPose pose = poseAt(layer.Contours[0][10].CentrePoint, 0.0f);
    // Exclusion max(0.5 * 1.414, 2 * 1.1) = 2.2 mm: pieces 8-12 go.
    Path4d::LoopToolParameters p = loopTool(0.5f, 10.0f);
    p.AtomicSpacing = 2.0f;
    const auto obstacles = Path4d::ContactObstacles(layer, pose, p);
    ASSERT_EQ(obstacles.size(), 36u - 5u + 4u);
    for (int k = 8; k <= 12; ++k)
        EXPECT_EQ(
            std::count(obstacles.begin(), obstacles.end(), &layer.Contours[0][std::size_t(k)]), 0)
            << k;
    EXPECT_EQ(obstacles.back(), &layer.Contours[1][3]);
    // Across the closing point: pieces 34, 35, 0, 1, 2 go.
    const auto wrapped =
        Path4d::ContactObstacles(layer, poseAt(layer.Contours[0][0].CentrePoint, 0.0f), p);
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), &layer.Contours[0][34]), 0);
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), &layer.Contours[0][33]), 1);
    EXPECT_TRUE(Path4d::ContactObstacles(CoarsePath4d::RoughingLayer(), pose, p).empty());
}

TEST(LoopOrientation, ClosedLoopWithLeadInStartAndClosingCopy)
{
    const LoopContour circle = polygon(40, 10.0f, 2.0f, 0.01f);
    const CoarsePath4d::RoughingLayer layer = layerOf(circle);
    const Path4d::SegmentBvh empty;
    const auto poses = Path4d::OrientClosedContour(layer, circle, loopTool(1.0f, 20.0f), empty,
                                                   false, 7.0f, false);
    ASSERT_EQ(poses.size(), 42u);
    EXPECT_EQ(poses[0].Motion, Path4d::PoseMotion::Transfer);
    for (std::size_t i = 1; i < poses.size(); ++i) {
        EXPECT_EQ(poses[i].Motion, Path4d::PoseMotion::Cut);
        EXPECT_EQ(poses[i].Slice, 7);
        EXPECT_EQ(poses[i].OffsetLevel, -1);
        EXPECT_EQ(poses[i].ContactPoint, poses[i].ToolPosition);
        // Free mode: the exact outward normal, which here is radial.
        EXPECT_NEAR(glm::dot(poses[i].ToolDirection,
                             glm::normalize(poses[i].ToolPosition - glm::vec3(0, 0, 2))),
                    1.0f, 1e-5f);
    }
    // 7.0 starts where 7.0 - 2 pi does, but unwraps from 7.0; the loop
    // ends one turn further.
    const float start = 7.0f - Math::kTwoPiF;
    EXPECT_LE(std::fabs(Path4d::SignedTurn(poses[1].Angle - start)), Math::kTwoPiF / 80.0f + 1e-4f);
    EXPECT_NEAR(poses[1].UnwrappedAngle, 7.0f, Math::kTwoPiF / 80.0f + 1e-4f);
    EXPECT_EQ(poses[0].UnwrappedAngle, poses[1].UnwrappedAngle);
    EXPECT_NEAR(poses.back().UnwrappedAngle - poses[1].UnwrappedAngle, Math::kTwoPiF, 1e-4f);
    EXPECT_EQ(poses.back().ToolPosition, poses[1].ToolPosition);

    // Search mode with nothing in the way: the nearest 5-degree direction.
    const auto searched =
        Path4d::OrientClosedContour(layer, circle, loopTool(1.0f, 20.0f), empty, false, 0.0f, true);
    ASSERT_EQ(searched.size(), 42u);
    for (const ToolPose& pose : searched) {
        const float bins = pose.Angle / Path4d::kDirectionBinStep;
        EXPECT_NEAR(bins, std::round(bins), 1e-3f);
        const float normal = std::atan2(pose.ToolPosition.y, pose.ToolPosition.x);
        EXPECT_LE(std::fabs(Path4d::SignedTurn(pose.Angle - normal)),
                  0.5f * Path4d::kDirectionBinStep + 1e-5f);
    }
    // The roughing planner always searches.
    const auto roughing =
        Path4d::OrientClosedContour(layer, circle, loopTool(1.0f, 20.0f), empty, false, 0.0f, false,
                                    Path4d::PlannerVariant::Roughing);
    ASSERT_EQ(roughing.size(), searched.size());
    for (std::size_t i = 0; i < roughing.size(); ++i)
        EXPECT_EQ(roughing[i].Angle, searched[i].Angle);
}

TEST(LoopOrientation, ZeroChordsAndAxisPoses)
{
    const CoarsePath4d::RoughingLayer layer;
    const Path4d::SegmentBvh empty;
    const auto orient = [&](const LoopContour& c, float start) {
        return Path4d::OrientClosedContour(layer, c, loopTool(1.0f, 20.0f), empty, false, start,
                                           false);
    };
    // The spike's tip has a zero chord and gets no pose.
    const LoopContour spiked{{0, 0, 0}, {4, 0, 0}, {5, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const auto poses = orient(spiked, 0.0f);
    ASSERT_EQ(poses.size(), 7u);
    for (const ToolPose& p : poses)
        EXPECT_NE(p.ToolPosition, glm::vec3(5, 0, 0));
    // Two of four vertices lost leave too few for a loop.
    EXPECT_TRUE(orient({{1, 1, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}}, 0.0f).empty());
    EXPECT_TRUE(orient({{1, 1, 0}, {3, 1, 0}}, 0.0f).empty());

    // A vertex on the axis scores -10 for alignment: asked to start at its
    // own normal (225 degrees) the loop still starts elsewhere.
    const LoopContour square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const auto fromAxis = orient(square, 3.926991f);
    ASSERT_EQ(fromAxis.size(), 6u);
    EXPECT_NE(fromAxis[1].ToolPosition, glm::vec3(0, 0, 0));
}

TEST(LoopOrientation, OneBlockedVertexLeavesNoLoop)
{
    const LoopContour circle = polygon(24, 10.0f);
    const CoarsePath4d::RoughingLayer layer = layerOf(circle);
    // A tiny piece right at vertex 5 blocks all 72 directions there.
    CoarsePath4d::RoughingLayer obstacle;
    obstacle.Contours.push_back(
        {pieceBetween(circle[5] + glm::vec3(0, 0, -0.1f), circle[5] + glm::vec3(0, 0, 0.1f))});
    const Path4d::SegmentBvh blocking(piecesOf(obstacle));
    const auto tool = loopTool(0.5f, 20.0f);
    EXPECT_TRUE(
        Path4d::OrientClosedContour(layer, circle, tool, blocking, false, 0.0f, true).empty());
    // Free mode tests nothing.
    EXPECT_EQ(Path4d::OrientClosedContour(layer, circle, tool, blocking, false, 0.0f, false).size(),
              26u);

    // A piece on vertex 5's nearest direction, 10 mm out: the search turns
    // that vertex to the nearest free bin, one step over.
    const glm::vec3 out = glm::normalize(circle[5]);
    CoarsePath4d::RoughingLayer aside;
    aside.Contours.push_back({pieceBetween(circle[5] + 10.0f * out - glm::vec3(0, 0, 0.1f),
                                           circle[5] + 10.0f * out + glm::vec3(0, 0, 0.1f))});
    const Path4d::SegmentBvh sideTree(piecesOf(aside));
    const auto turned =
        Path4d::OrientClosedContour(layer, circle, tool, sideTree, false, 0.0f, true);
    ASSERT_EQ(turned.size(), 26u);
    const auto at5 = std::find_if(turned.begin() + 1, turned.end(),
                                  [&](const ToolPose& p) { return p.ToolPosition == circle[5]; });
    ASSERT_NE(at5, turned.end());
    const float normal = std::atan2(out.y, out.x);
    EXPECT_NEAR(std::fabs(Path4d::SignedTurn(at5->Angle - normal)), Path4d::kDirectionBinStep,
                1e-3f);
}

TEST(LoopOrientation, ResamplingStockCircleAndOffsets)
{
    // Perimeter 10.
    const LoopContour square{{0, 0, 1}, {2.5f, 0, 1}, {2.5f, 2.5f, 1}, {0, 2.5f, 1}};
    for (const auto& [spacing, count] :
         {std::pair{4.0f, 3u}, {2.5f, 4u}, {0.999f, 11u}, {100.0f, 3u}}) {
        const LoopContour r = Path4d::ResampleClosedContour(square, spacing);
        ASSERT_EQ(r.size(), count) << spacing;
        EXPECT_EQ(r[0], square[0]);
    }
    const LoopContour four = Path4d::ResampleClosedContour(square, 2.5f);
    EXPECT_EQ(four[1], square[1]);
    EXPECT_EQ(four[2], square[2]);
    EXPECT_TRUE(Path4d::ResampleClosedContour({{0, 0, 0}, {1, 0, 0}}, 0.1f).empty());
    EXPECT_TRUE(Path4d::ResampleClosedContour({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0.1f).empty());
    EXPECT_TRUE(Path4d::ResampleClosedContour(square, 0.0f).empty());

    const Clipper2Lib::PathD circle = Path4d::StockCircle(12.0);
    ASSERT_EQ(circle.size(), 360u);
    EXPECT_DOUBLE_EQ(circle[90].y, 12.0);
    EXPECT_NEAR(std::fabs(Clipper2Lib::Area(circle)), Math::kPi * 144.0, 0.1);

    CoarsePath4d::RoughingLayer layer;
    layer.Height = 3.0f;
    const Clipper2Lib::PathD outside{{20, 20}, {25, 20}, {25, 25}, {20, 25}};
    EXPECT_TRUE(Path4d::OffsetSliceLoop(layer, outside, 1.0, 0.5f, 10.0).empty());
    // A square cut by the stock circle: the clipped outline only.
    const Clipper2Lib::PathD cut{{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
    for (const auto variant : {Path4d::PlannerVariant::Rest, Path4d::PlannerVariant::Roughing}) {
        const auto loops = Path4d::OffsetSliceLoop(layer, cut, 1.0, 0.5f, 10.0, variant);
        ASSERT_EQ(loops.size(), 1u);
        for (const glm::vec3& p : loops[0]) {
            EXPECT_EQ(p.z, 3.0f);
            // On the grown square's sides or on the stock circle.
            const bool onSide = std::fabs(std::max(std::fabs(p.x), std::fabs(p.y)) - 9.0f) < 1e-3f;
            const bool onCircle = std::fabs(std::hypot(p.x, p.y) - 10.0f) < 1e-3f;
            EXPECT_TRUE(onSide || onCircle) << p.x << " " << p.y;
            EXPECT_LE(std::hypot(p.x, p.y), 10.0f + 1e-4f);
        }
    }
    // Distance 0 keeps the loop itself.
    const auto same = Path4d::OffsetSliceLoop(layer, cut, 0.0, 1.0f, 100.0);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].size(), 64u);
}

} // namespace
