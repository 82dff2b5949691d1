// The slice boundary's inside test, the tool capsule's clearance and the
// nearest-move tree over a finishing path.

#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/rest/SliceBoundary.h"
#include "toolpath/fouraxis/rest/SliceSegmentIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::PoseMotion;
using Path4d::SliceBoundary;
using Path4d::SliceEdge;
using Path4d::ToolPose;

SliceBoundary boundaryOf(const std::vector<std::vector<glm::vec2>>& outlines)
{
    return SliceBoundary(rt::sliceLayer(1, 0.0f, outlines));
}

bool sameEdge(const SliceEdge& a, const SliceEdge& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(SliceClearance, InsideIsEvenOddWithTheOutlineOutside)
{
    // A block with a square hole (the hole's own direction does not matter).
    const SliceBoundary holed =
        boundaryOf({rt::boxOutline(0, 0, 10, 10), rt::boxOutline(3, 3, 7, 7)});
    ASSERT_EQ(holed.Contours.size(), 2u);
    ASSERT_EQ(holed.Edges.size(), 8u);
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {1, 1, true},        // between the outlines
        {5, 5, false},       // in the hole
        {11, 5, false},      // outside
        {0, 5, false},       // on the outline
        {5e-7f, 5, false},   // within 1e-6 of it
        {1e-5f, 5, true},    // just inside
        {3, 5, false},       // on the hole's outline
        {2.99999f, 5, true}, // 1e-5 before it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Path4d::PointInSliceRegion(holed.Contours, c.x, c.y), c.inside)
            << c.x << " " << c.y;
    EXPECT_FALSE(Path4d::PointInSliceRegion({}, 1, 1));
    // An empty contour of the layer gives no list.
    Path4d::RoughingLayer layer = rt::sliceLayer(1, 0.0f, {rt::boxOutline(0, 0, 1, 1)});
    layer.Contours.insert(layer.Contours.begin(), {});
    EXPECT_EQ(SliceBoundary(layer).Contours.size(), 1u);
}

TEST(SliceClearance, TheToolCapsuleAgainstTheSlice)
{
    const SliceBoundary block = boundaryOf({rt::boxOutline(0, 0, 10, 10)});
    const float r = 0.5f, length = 5.0f;
    // Tip 0.5 off the right face: the face is in cut; pointing away the tool
    // is clear, pointing in its axis ends inside the block.
    EXPECT_TRUE(Path4d::ToolAxisClearOfSlice(block, nullptr, 10.5f, 5, 1, 0, r, length));
    EXPECT_FALSE(Path4d::ToolAxisClearOfSlice(block, nullptr, 10.5f, 5, -1, 0, r, length));
    EXPECT_FALSE(Path4d::ToolAxisClearOfSlice(block, nullptr, 5, 5, 1, 0, r, length)); // tip inside
    // A direction of squared length at most 1e-12 is never clear.
    EXPECT_FALSE(Path4d::ToolAxisClearOfSlice(block, nullptr, 10.5f, 5, 1e-6f, 0, r, length));
    EXPECT_TRUE(Path4d::ToolAxisClearOfSlice(block, nullptr, 10.5f, 5, 2e-6f, 0, r, length));
    EXPECT_FALSE(Path4d::ToolAxisClearOfSlice(block, nullptr, 10.5f, 5, NAN, 0, r, length));

    // Single edges, no contours: only the edge rules decide.
    struct Case
    {
        const char* name;
        SliceEdge edge;
        bool clear;
    };
    const Case cases[] = {
        {"crossing 0.7 from the tip (within sqrt 2 radii)", {11.2f, 4, 11.2f, 6}, true},
        {"crossing 0.8 from the tip", {11.3f, 4, 11.3f, 6}, false},
        {"beside the axis at 0.499", {12, 5.499f, 14, 5.499f}, true},
        {"beside the axis at 0.497", {12, 5.497f, 14, 5.497f}, false},
        {"beyond the axis end", {16.1f, 4, 16.1f, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceBoundary one;
        one.Edges.push_back(c.edge);
        SliceEdge hit{-1, -1, -1, -1};
        EXPECT_EQ(Path4d::ToolAxisClearOfSlice(one, &hit, 10.5f, 5, 1, 0, r, length), c.clear);
        EXPECT_TRUE(sameEdge(hit, c.clear ? SliceEdge{-1, -1, -1, -1} : c.edge));
    }

    // A wall across the axis: of its edges, the first blocking one in list
    // order is reported (the far side, which comes before the near one).
    const SliceBoundary walled =
        boundaryOf({rt::boxOutline(0, 0, 10, 10), rt::boxOutline(12, 0, 13, 10)});
    SliceEdge hit;
    EXPECT_FALSE(Path4d::ToolAxisClearOfSlice(walled, &hit, 10.5f, 5, 1, 0, r, length));
    EXPECT_TRUE(sameEdge(hit, {13, 0, 13, 10}));
}

std::vector<ToolPose> cutsAlong(int count)
{
    std::vector<ToolPose> poses;
    for (int i = 0; i <= count; ++i)
        poses.push_back(rt::pose(1, {float(i), 0.0f, 0.0f}));
    return poses;
}

TEST(SliceClearance, NearestMoveTreeShape)
{
    const std::vector<ToolPose> twelve = cutsAlong(12);
    const auto single = Path4d::BuildSliceSegmentIndex(twelve);
    ASSERT_EQ(single.Nodes.size(), 1u);
    EXPECT_EQ(single.Nodes[0].Left, -1);
    EXPECT_EQ(single.Nodes[0].End - single.Nodes[0].First, 12u);

    const std::vector<ToolPose> thirteen = cutsAlong(13);
    const auto split = Path4d::BuildSliceSegmentIndex(thirteen);
    ASSERT_EQ(split.Nodes.size(), 3u);
    EXPECT_EQ(split.Nodes[0].Left, 1);
    EXPECT_EQ(split.Nodes[0].Right, 2);
    EXPECT_EQ(split.Nodes[1].End - split.Nodes[1].First, 6u);
    EXPECT_EQ(split.Nodes[2].End - split.Nodes[2].First, 7u);
    EXPECT_EQ(split.Nodes[0].MinX, 0.0f);
    EXPECT_EQ(split.Nodes[0].MaxX, 13.0f);

    // Moves only between two cuts of one slice.
    std::vector<ToolPose> broken = cutsAlong(4);
    broken[1].Motion = PoseMotion::Transfer;
    broken[3].Motion = PoseMotion::Retract;
    broken[4].Slice = 2;
    const auto none = Path4d::BuildSliceSegmentIndex(broken);
    EXPECT_TRUE(none.Segments.empty());
    EXPECT_TRUE(none.Nodes.empty());
    EXPECT_FALSE(Path4d::NearestFinishingSegment(none, 1, 1).Found);
}

TEST(SliceClearance, NearestMoveEqualsALinearScanWithTiesToTheLowerPose)
{
    // A wavy ring run round twice: every move has a twin later in the list,
    // so every answer is a tie the lower pose must win.
    std::vector<ToolPose> poses;
    for (int turn = 0; turn < 2; ++turn)
        for (int i = 0; i < 150; ++i) {
            const float a = float(i) * Math::kTwoPiF / 150.0f;
            const float radius = 10.0f + 2.0f * std::sin(5.0f * a);
            poses.push_back(rt::pose(1, {radius * std::cos(a), radius * std::sin(a), 0.0f}));
        }
    const auto index = Path4d::BuildSliceSegmentIndex(poses);
    ASSERT_GT(index.Nodes.size(), 3u);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-15.0f, 15.0f);
    for (int probe = 0; probe < 500; ++probe) {
        const float x = coordinate(random), y = coordinate(random);
        std::uint64_t best = 0;
        float bestDistance = INFINITY, bestT = 0.0f;
        for (std::size_t c = 0; c + 1 < poses.size(); ++c) {
            const glm::vec3 a = poses[c].ToolPosition, b = poses[c + 1].ToolPosition;
            const float abx = b.x - a.x, aby = b.y - a.y;
            const float t = std::clamp(
                ((x - a.x) * abx + (y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
            const float ex = a.x + t * abx - x, ey = a.y + t * aby - y;
            if (ex * ex + ey * ey < bestDistance) {
                bestDistance = ex * ex + ey * ey;
                best = c;
                bestT = t;
            }
        }
        const auto found = Path4d::NearestFinishingSegment(index, x, y);
        ASSERT_TRUE(found.Found);
        EXPECT_EQ(found.Segment, best) << x << " " << y;
        EXPECT_EQ(found.T, bestT);
        EXPECT_EQ(found.SquaredDistance, bestDistance);
        EXPECT_LT(found.Segment, 150u);
    }
}

} // namespace
