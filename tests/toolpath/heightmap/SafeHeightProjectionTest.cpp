// Safe-height projection: samples dropped onto the model by the footprint
// query of the second tree, batching, thinning and the small tests.
#include "geometry/Bvh.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <cmath>

using fbvh::FBVH;
using Piece = std::vector<glm::vec3>;

namespace {

// The plane z = slope * x + base over [-50, 150] x [-50, 150], two triangles;
// the tree is not prepared on a device, so queries answer on the processor.
std::shared_ptr<BVHImp::BVH> planeTree(float slope, float base)
{
    const auto z = [&](float x) { return slope * x + base; };
    const std::vector<glm::vec3> v = {{-50, -50, z(-50)}, {150, -50, z(150)}, {150, 150, z(150)},
                                      {-50, -50, z(-50)}, {150, 150, z(150)}, {-50, 150, z(-50)}};
    return std::make_shared<BVHImp::BVH>(v);
}

// An engine whose footprint is one cell of value 0: the query answers the
// surface height under the sample itself.
void pointEngine(FBVH& e, std::shared_ptr<BVHImp::BVH> tree)
{
    e.meshBvh = std::move(tree);
    e.knifeHeightMap = std::make_unique<fbvh::HeightMap<float>>(1, 1);
    e.safeHeight = 100.0f;
    e.depthLimit = -7.5f;
    e.compareTolerance = 0.02f;
}

Piece line(int count, float step, float y = 1.0f)
{
    Piece p;
    for (int i = 0; i < count; ++i)
        p.emplace_back(float(i) * step, y, 55.0f);
    return p;
}

} // namespace

TEST(SafeHeightProjection, BatchesOfAtMostOneHundredThousandRays)
{
    struct Case
    {
        std::size_t count;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {250000, {83333, 83333, 83334}},
        {100000, {100000}},
        {100001, {50000, 50001}},
        {0, {0}},
        {7, {7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fbvh::footprintBatchSizes(c.count), c.sizes) << c.count;

    // Every sample of a three-batch run gets its height.
    FBVH e;
    pointEngine(e, planeTree(0.0f, 2.0f));
    Piece many;
    for (int i = 0; i < 250000; ++i)
        many.emplace_back(float(i % 500) * 0.1f, float(i / 500) * 0.1f, 55.0f);
    testing::internal::CaptureStderr();
    const auto dropped = e.getSafeHeightPathVertexNew2({many});
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(dropped.size(), 1u);
    ASSERT_EQ(dropped[0].size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ(dropped[0][i], glm::vec3(many[i].x, many[i].y, 2.0f)) << i;
}

TEST(SafeHeightProjection, DropsOntoTheModelOrToTheDepthLimit)
{
    FBVH e;
    pointEngine(e, planeTree(0.0f, 2.0f));
    testing::internal::CaptureStderr();
    // A sample beyond the model takes the depth limit; empty pieces go.
    const auto dropped =
        e.getSafeHeightPathVertexNew2({{{1, 1, 9}}, {}, {{500, 500, 9}, {3, 4, 0}}});
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0][0], glm::vec3(1, 1, 2));
    EXPECT_EQ(dropped[1][0], glm::vec3(500, 500, -7.5f));
    EXPECT_EQ(dropped[1][1], glm::vec3(3, 4, 2));

    // A ball of 2 mm: its reference stays on the surface of a flat plate.
    e.cellSize = 0.1f;
    e.genKnifeHeightMap(2, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    testing::internal::CaptureStderr();
    const auto ball = e.getSafeHeightPathVertexNew2({{{5, 5, 0}}});
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(ball[0][0].z, 2.0f, 1e-5f);

    // Without a tree every sample keeps its height.
    FBVH none;
    const auto kept = none.getSafeHeightPathVertexNew2({{{1, 1, 9}, {2, 2, 8}}, {}});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], (Piece{{1, 1, 9}, {2, 2, 8}}));
}

TEST(SafeHeightProjection, FlatPathIsNeverLowered)
{
    FBVH e;
    pointEngine(e, planeTree(0.0f, 2.0f));
    testing::internal::CaptureStderr();
    const auto path = e.getSafeHeightPath({{1, 1, 5, 1}, {2, 2, 0, 0}, {500, 500, 1, 0}});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(path[0], glm::vec4(1, 1, 5, 1));     // above the model: kept
    EXPECT_EQ(path[1], glm::vec4(2, 2, 2, 0));     // raised onto it
    EXPECT_EQ(path[2], glm::vec4(500, 500, 1, 0)); // the depth limit is lower
    EXPECT_TRUE(e.getSafeHeightPath({}).empty());
}

TEST(SafeHeightProjection, ThinningKeepsEndsCornersAndClimbs)
{
    const auto run = [](FBVH& e, const Piece& p) {
        testing::internal::CaptureStderr();
        const auto out = e.getSafeHeightPathVertexNew({p});
        testing::internal::GetCapturedStderr();
        return out.at(0);
    };
    FBVH flat;
    pointEngine(flat, planeTree(0.0f, 2.0f));
    // A level straight line: first and last.
    const Piece level = line(6, 0.25f);
    EXPECT_EQ(run(flat, level), (Piece{{0, 1, 2}, {1.25f, 1, 2}}));
    // Two points: both.
    EXPECT_EQ(run(flat, line(2, 0.25f)), (Piece{{0, 1, 2}, {0.25f, 1, 2}}));
    // A corner stays.
    const Piece corner = {{0, 0, 9}, {1, 0, 9}, {2, 0, 9}, {2, 1, 9}, {2, 2, 9}};
    EXPECT_EQ(run(flat, corner), (Piece{{0, 0, 2}, {2, 0, 2}, {2, 2, 2}}));

    // Climbing 0.125 a step: every point, the inner ones twice.
    FBVH ramp;
    pointEngine(ramp, planeTree(0.5f, 0.0f));
    const Piece climbed = run(ramp, line(4, 0.25f));
    const Piece expected = {{0, 1, 0},        {0.25f, 1, 0.125f}, {0.25f, 1, 0.125f},
                            {0.5f, 1, 0.25f}, {0.5f, 1, 0.25f},   {0.75f, 1, 0.375f}};
    ASSERT_EQ(climbed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(glm::length(climbed[i] - expected[i]), 0.0f, 1e-4f) << i;
}

TEST(SafeHeightProjection, MapProjectionsAndSmallTests)
{
    FBVH e;
    e.cellSize = 1.0f;
    // z = column + 10 row on a 4 x 3 map.
    fbvh::HeightMap<glm::vec3> map(4, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            map.data[std::size_t(r * 4 + c)] = glm::vec3(c, r, float(c + 10 * r));
    const auto sampled = e.getSafeHeightPathVertex(map, {{{0.5f, 0.5f, 0}, {3, 1, 0}}});
    EXPECT_EQ(sampled[0], (Piece{{0.5f, 0.5f, 5.5f}, {3, 1, 13}}));

    e.compareTolerance = 0.02f;
    EXPECT_TRUE(e.getValueCompareResult(1.0f, 1.015f));
    EXPECT_FALSE(e.getValueCompareResult(1.0f, 1.03f));
    // Any negative cross product counts, not only one near zero.
    EXPECT_TRUE(FBVH::getCollinear({0, 0}, {1, 0}, {2, 0}));
    EXPECT_FALSE(FBVH::getCollinear({1, 0}, {0, 0}, {0, 1}));
    EXPECT_TRUE(FBVH::getCollinear({0, 1}, {0, 0}, {1, 0}));
}
