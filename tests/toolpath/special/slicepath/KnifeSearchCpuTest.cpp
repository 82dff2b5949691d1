// The knife collision search on the processor: the cutter checks, the XY
// grid of candidates and the batched bisection along a contour.
#include "toolpath/special/slicepath/KnifeSearchTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "toolpath/special/slicepath/XyAabbGrid.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"

#include "toolpath/engine/ContourParam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace slicetest;

namespace {

ContourParam cutter(int type, float radius, float halfAngle = 0.0f)
{
    ContourParam param;
    param.toolType = type;
    param.toolRadius = radius;
    param.toolHalfAngle = halfAngle;
    return param;
}

// The four walls and the top of a box from (0, 0, 0) to (sx, sy, sz).
std::vector<Triangle_CL> boxWalls(float sx, float sy, float sz)
{
    const Point_CL p[8] = {{0, 0, 0},  {sx, 0, 0},  {sx, sy, 0},  {0, sy, 0},
                           {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
    auto quad = [&](int a, int b, int c, int d, std::vector<Triangle_CL>& out) {
        out.push_back({p[a], p[b], p[c]});
        out.push_back({p[a], p[c], p[d]});
    };
    std::vector<Triangle_CL> out;
    quad(0, 1, 5, 4, out); // front, normal -y
    quad(1, 2, 6, 5, out); // right, +x
    quad(2, 3, 7, 6, out); // back, +y
    quad(3, 0, 4, 7, out); // left, -x
    quad(4, 5, 6, 7, out); // top, +z
    return out;
}

} // namespace

TEST(KnifeSearchCpu, CutterChecksByType)
{
    const SlicePathGenerator generator;
    const Point_CL centre{0, 0, 1};
    struct Case
    {
        int type;
        float halfAngle;
        Point_CL q;
        bool touches;
    };
    const Case cases[] = {
        {0, 0, {0.5f, 0, 0.5f}, true},  // 0.25 < 1 - 0.25
        {0, 0, {0.9f, 0, 0.5f}, false}, // 0.81 > 0.75
        {0, 0, {0.9f, 0, 1.0f}, true},  // above the sphere's equator: 0.81 < 1
        {0, 0, {0.1f, 0, 0.0f}, false}, // at the tip height, never
        {4, 0, {0.5f, 0, 0.5f}, true},  // bull nose as ball
        {1, 0, {0.9f, 0, 0.01f}, true}, // flat: above the tip inside r
        {1, 0, {1.1f, 0, 0.5f}, false},  {1, 0, {0.2f, 0, 0.0f}, false},
        {2, 45, {0.4f, 0, 0.5f}, true},                                  // 0.16 < 0.25
        {2, 45, {0.6f, 0, 0.5f}, false}, {3, 45, {0.9f, 0, 2.0f}, true}, // above the cone: inside r
        {5, 0, {0.0f, 0, 0.5f}, false}, // drill and thread never collide
        {6, 0, {0.0f, 0, 0.5f}, false},  {-1, 0, {0.0f, 0, 0.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            generator.checkKniefIntersect(centre, c.q, 0.0f, cutter(c.type, 1.0f, c.halfAngle)),
            c.touches)
            << "type " << c.type << " at " << c.q.x << ", " << c.q.z;
    EXPECT_TRUE(generator.checkBallKniefIntersect(centre, {0.5f, 0, 0.5f}, 0.0f, cutter(1, 1.0f)));
    EXPECT_TRUE(generator.checkFlatKniefIntersect(centre, {0.9f, 0, 0.5f}, 0.0f, cutter(0, 1.0f)));
    EXPECT_FALSE(
        generator.checkTraperKniefIntersect(centre, {0.6f, 0, 0.5f}, 0.0f, cutter(0, 1.0f, 45)));
}

TEST(KnifeSearchCpu, TheGridCoarsensWhileATriangleCoversTooManyCells)
{
    const std::vector<Triangle_CL> one{{{3, 5, 0}, {13, 5, 0}, {3, 15, 0}}};
    const XyGridHost grid = buildXyAabbGrid(one, 2.0f);
    EXPECT_EQ(grid.cellSize, 4.0f);
    EXPECT_EQ(grid.origin, glm::vec2(-1, 1));
    EXPECT_EQ(grid.nx, 5);
    EXPECT_EQ(grid.ny, 5);
    ASSERT_EQ(grid.cellStart.size(), 26u);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const int k = col + 5 * row;
            const bool listed = col >= 1 && col <= 3 && row >= 1 && row <= 3;
            EXPECT_EQ(grid.cellStart[k + 1] - grid.cellStart[k], listed ? 1 : 0) << col << row;
        }
    EXPECT_EQ(grid.triIndices, std::vector<int>(9, 0));

    const XyGridHost empty = buildXyAabbGrid({}, 2.0f);
    EXPECT_EQ(empty.nx, 0);
    EXPECT_TRUE(gridCandidates(empty, one, 0, 0, 20, 20).empty());
    // Candidates once each, however many cells list them.
    EXPECT_EQ(gridCandidates(grid, one, 0, 0, 20, 20).size(), 1u);
    EXPECT_TRUE(gridCandidates(grid, {}, 0, 0, 20, 20).empty());
}

TEST(KnifeSearchCpu, ABoxWallStopsTheCutterOneRadiusOut)
{
    // A 20 x 10 x 5 box and its outline grown by the flat cutter's radius,
    // at z 2: every found position stands 1 from the box, within the last
    // halving.
    const std::vector<Triangle_CL> box = boxWalls(20, 10, 5);
    const XyGridHost grid = buildXyAabbGrid(box, 2.0f);
    const struct Contour outline = rectangle(-1, -1, 21, 11, false, 2.0f);
    int capacity = 0;
    KnifeSearchTrace trace;
    const std::vector<glm::vec3> found = findNonOverCutPositionXyGridTwin(
        outline, 200, capacity, grid, box, cutter(1, 1.0f), &trace);
    ASSERT_GE(trace.batchSizes.size(), 6u);
    for (std::size_t b = 0; b + 1 < trace.batchSizes.size(); ++b)
        EXPECT_EQ(trace.batchSizes[b], 200);
    EXPECT_GT(capacity, 0);
    EXPECT_LE(capacity, 10);
    ASSERT_GT(found.size(), 1300u);
    for (const glm::vec3& p : found) {
        const float dx = std::max({0.0f - p.x, 0.0f, p.x - 20.0f});
        const float dy = std::max({0.0f - p.y, 0.0f, p.y - 10.0f});
        EXPECT_NEAR(std::hypot(dx, dy), 1.0f, 0.005f) << p.x << " " << p.y;
        EXPECT_EQ(p.z, 2.0f);
    }
    // A cutter that never collides is free everywhere, so the halving runs
    // back to the blocked end: 1/1024 of the way out from it.
    const std::vector<glm::vec3> drill =
        findNonOverCutPositionXyGridTwin(outline, 200, capacity, grid, box, cutter(5, 1.0f));
    ASSERT_GT(drill.size(), 100u);
    EXPECT_NEAR(drill[100].y, -1.0f / 1024.0f, 1e-5f);
}

TEST(KnifeSearchCpu, BatchesAndCapacity)
{
    // 450 points 0.042 apart on a circle: one sample each, so batches of
    // 200, 200 and 50. The capacity grows to the largest candidate count
    // and a larger one stays.
    struct Contour circle;
    for (int i = 0; i < 450; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 450.0;
        circle.points.emplace_back(static_cast<float>(5.0 + 3.0 * std::cos(a)),
                                   static_cast<float>(5.0 + 3.0 * std::sin(a)), 0.5f);
    }
    const std::vector<Triangle_CL> box = boxWalls(10, 10, 1);
    const XyGridHost grid = buildXyAabbGrid(box, 2.0f);
    int capacity = 3;
    KnifeSearchTrace trace;
    findNonOverCutPositionXyGridTwin(circle, 200, capacity, grid, box, cutter(1, 1.0f), &trace);
    EXPECT_EQ(trace.batchSizes, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(capacity, 10);
    int larger = 500;
    findNonOverCutPositionXyGridTwin(circle, 200, larger, grid, box, cutter(1, 1.0f));
    EXPECT_EQ(larger, 500);
}

TEST(KnifeSearchCpu, ASampleCollidingEverywhereGivesNoPoint)
{
    // A slab over the whole outline above the tip: every position collides.
    const std::vector<Triangle_CL> slab{{{-50, -50, 3}, {50, -50, 3}, {50, 50, 3}},
                                        {{-50, -50, 3}, {50, 50, 3}, {-50, 50, 3}}};
    const XyGridHost grid = buildXyAabbGrid(slab, 2.0f);
    int capacity = 0;
    EXPECT_TRUE(findNonOverCutPositionXyGridTwin(rectangle(0, 0, 2, 2, false, 2.5f), 200, capacity,
                                                 grid, slab, cutter(1, 1.0f))
                    .empty());
    EXPECT_TRUE(
        findNonOverCutPositionXyGridTwin(ring({}), 200, capacity, grid, slab, cutter(1, 1.0f))
            .empty());
}

TEST(KnifeSearchCpu, TheHostBisectionStopsTheCutterOneRadiusOut)
{
    // The variant that tests only the nearest candidate: against the same
    // box the flat cutter stops 1 out, the drill runs back to 1/1024 past
    // the blocked end, a slab above the tip leaves nothing, and 450 samples
    // run as 200, 200 and 50 with the capacity raised to the box's ten
    // triangles.
    const std::vector<Triangle_CL> box = boxWalls(20, 10, 5);
    const struct Contour outline = rectangle(-1, -1, 21, 11, false, 2.0f);
    int capacity = 0;
    const std::vector<glm::vec3> found =
        findNonOverCutPositionGpuTwin(outline, 200, capacity, box, cutter(1, 1.0f));
    EXPECT_GT(capacity, 0);
    EXPECT_LE(capacity, 10);
    ASSERT_GT(found.size(), 1300u);
    for (const glm::vec3& p : found) {
        const float dx = std::max({0.0f - p.x, 0.0f, p.x - 20.0f});
        const float dy = std::max({0.0f - p.y, 0.0f, p.y - 10.0f});
        EXPECT_NEAR(std::hypot(dx, dy), 1.0f, 0.005f) << p.x << " " << p.y;
        EXPECT_EQ(p.z, 2.0f);
    }
    const std::vector<glm::vec3> drill =
        findNonOverCutPositionGpuTwin(outline, 200, capacity, box, cutter(5, 1.0f));
    ASSERT_GT(drill.size(), 100u);
    EXPECT_NEAR(drill[100].y, -1.0f / 1024.0f, 1e-5f);

    const std::vector<Triangle_CL> slab{{{-50, -50, 3}, {50, -50, 3}, {50, 50, 3}},
                                        {{-50, -50, 3}, {50, 50, 3}, {-50, 50, 3}}};
    EXPECT_TRUE(findNonOverCutPositionGpuTwin(rectangle(0, 0, 2, 2, false, 2.5f), 200, capacity,
                                              slab, cutter(1, 1.0f))
                    .empty());

    struct Contour circle;
    for (int i = 0; i < 450; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 450.0;
        circle.points.emplace_back(static_cast<float>(5.0 + 3.0 * std::cos(a)),
                                   static_cast<float>(5.0 + 3.0 * std::sin(a)), 0.5f);
    }
    KnifeSearchTrace trace;
    int grown = 3;
    findNonOverCutPositionGpuTwin(circle, 200, grown, boxWalls(10, 10, 1), cutter(1, 1.0f), &trace);
    EXPECT_EQ(trace.batchSizes, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(grown, 10);
}
