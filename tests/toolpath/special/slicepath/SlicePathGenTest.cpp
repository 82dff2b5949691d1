// The slice-path generator's drivers: the triangle sets, the heights of
// upward faces, the host bisection and the layer maps of a box.
#include "toolpath/special/slicepath/HeightMapBisection.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "toolpath/special/slicepath/SliceTriangleSets.h"

#include "tests/toolpath/slicing/ShellMeshFixtures.h"
#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"

#include "toolpath/engine/ContourParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace slicetest;

namespace {

Triangle sliceTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    Triangle t;
    t.vertices[0] = a;
    t.vertices[1] = b;
    t.vertices[2] = c;
    t.zMin = std::min({a.z, b.z, c.z});
    t.zMax = std::max({a.z, b.z, c.z});
    return t;
}

// Unindexed triangles with a normal per vertex, as the height scan reads them.
std::unique_ptr<Mesh> soupMesh(const std::vector<glm::vec3>& corners)
{
    auto* geometry = new Geometry();
    geometry->position.setData(corners);
    geometry->normal.setData(std::vector<glm::vec3>(corners.size(), glm::vec3(0, 0, 1)));
    return std::make_unique<Mesh>(geometry, nullptr, MeshType::Model);
}

std::unique_ptr<Mesh> boxMesh(glm::vec3 lo, glm::vec3 hi)
{
    return std::unique_ptr<Mesh>(
        shellmesh::meshOfFaces(shellmesh::boxFaces(lo, hi), MeshType::Model));
}

ContourParam flatCutter(float radius)
{
    ContourParam param;
    param.toolType = 1;
    param.toolRadius = radius;
    return param;
}

float distanceToBox(const glm::vec3& p, float x0, float y0, float x1, float y1)
{
    const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
    const float dy = std::max({y0 - p.y, 0.0f, p.y - y1});
    return std::hypot(dx, dy);
}

} // namespace

TEST(SlicePathGen, TrianglesCloserThanAThousandthAreOne)
{
    const Triangle first = sliceTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 1});
    const Triangle near = sliceTriangle({0.0009f, 0, 0}, {1, 0.0005f, 0}, {0, 1, 1.0009f});
    const Triangle apart = sliceTriangle({0.002f, 0, 0}, {1, 0, 0}, {0, 1, 1});
    SliceTriangleSet set;
    set.insert(first);
    set.insert(near);
    set.insert(apart);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set.begin()->vertices[0].x, 0.0f); // the first one stays

    SlicePathGenerator generator;
    generator.setSliceTriangles({{first, sliceTriangle({0, 0, 5}, {1, 0, 5}, {0, 1, 6})},
                                 {near, sliceTriangle({0, 0, 2}, {1, 0, 2}, {0, 1, 3})}});
    // Touching the closed range counts: zMax 1 at zLow 1, zMin 2 at zHigh 2.
    EXPECT_EQ(generator.selectActiveTriangles(1.0f, 2.0f).size(), 2u);
    EXPECT_EQ(generator.selectActiveTriangles(1.1f, 1.9f).size(), 0u);
    EXPECT_EQ(generator.selectActiveTriangles(-10.0f, 10.0f).size(), 3u);
    generator.setSliceTriangles(generator.sliceTriangles);
    EXPECT_EQ(generator.sliceTriangles.size(), 2u);
}

TEST(SlicePathGen, HeightsOfUpwardFaces)
{
    const SlicePathGenerator generator;
    // Unit squares at 5.0 and 5.0005 share one key (weight 4); a unit
    // square alone (weight 2) does not count; the unnormalised cross
    // product of legs 1 and 0.99 has z 0.99, not above 0.999, so that
    // triangle adds nothing; a 3 x 3 square counts.
    auto square = [](float z, float size) {
        return std::vector<glm::vec3>{{0, 0, z}, {size, 0, z},    {size, size, z},
                                      {0, 0, z}, {size, size, z}, {0, size, z}};
    };
    std::vector<glm::vec3> corners = square(5.0f, 1.0f);
    const std::vector<glm::vec3> close = square(5.0005f, 1.0f);
    corners.insert(corners.end(), close.begin(), close.end());
    const std::vector<glm::vec3> alone = square(8.0f, 1.0f);
    corners.insert(corners.end(), alone.begin(), alone.end());
    corners.insert(corners.end(), {{0, 0, 9}, {1, 0, 9}, {0, 0.99f, 9}});
    const std::vector<glm::vec3> big = square(-2.0f, 3.0f);
    corners.insert(corners.end(), big.begin(), big.end());
    const auto mesh = soupMesh(corners);
    const std::vector<float> heights = generator.getHorPlanePositions({mesh.get()});
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[0], -2.0f);
    EXPECT_NEAR(heights[1], 5.0f, 0.001f);
    EXPECT_TRUE(generator.getHorPlanePositions({}).empty());
}

TEST(SlicePathGen, WithoutCollisionsTheBisectionRunsToTheBlockedEnd)
{
    // N 0: nothing collides, so h ends 1/1024 of the span from the blocked
    // end p - r n: (p - r n) + r n / 1024.
    SlicePathGenerator generator;
    const ContourParam param = flatCutter(1.0f);
    const std::vector<struct Contour> result = generator.testGenerateSlicePath(
        {rectangle(0, 0, 10, 10, false, 1.0f)}, param, {0, 0, 0}, 0.05f, {}, 0, 0, {}, 0);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_FALSE(result[0].points.empty());
    for (const glm::vec3& p : result[0].points) {
        // The corrected outline stands 1 out; along the sides, away from
        // the corners' smoothed normals, the result stands 1/1024 out.
        if (!(p.x > 1.5f && p.x < 8.5f) && !(p.y > 1.5f && p.y < 8.5f))
            continue;
        EXPECT_NEAR(distanceToBox(p, 0, 0, 10, 10), 1.0f / 1024.0f, 0.002f) << p.x << " " << p.y;
        EXPECT_EQ(p.z, 1.0f);
    }
    EXPECT_TRUE(generator.testGenerateSlicePath({}, param, {}, 0.05f, {}, 0, 0, {}, 0).empty());
    EXPECT_FALSE(
        checkPointCollision({0, 0, 0}, {5.0f}, 1, 1, {0, 0, 0}, {{0, 0, 0}}, 1, 0, 0.05f, 0));
    EXPECT_TRUE(
        checkPointCollision({1, 1, 0}, {5.0f}, 1, 1, {0, 0, 0}, {{0, 0, 0}}, 1, 1, 0.05f, 0));
}

TEST(SlicePathGen, NoGeometryGivesAnEmptyMap)
{
    SlicePathGenerator generator;
    Mesh bare("bare", nullptr, MeshType::Model);
    EXPECT_TRUE(generator.generateSlicePath(std::vector<Mesh*>{&bare}, flatCutter(1)).empty());
    EXPECT_TRUE(generator.generateSlicePath(std::vector<Mesh*>{}, flatCutter(1)).empty());
    EXPECT_TRUE(generator.generateSingleSlicePath({&bare}, flatCutter(1), 0).empty());
    EXPECT_TRUE(generator.generateSlicePath(std::vector<struct Contour>{}, flatCutter(1)).empty());
}

TEST(SlicePathGen, TheHostBackEndShiftsByTheLowestOfAllMeshes)
{
    // A box from z -5 (shift 6) beside a box above 0: both surfaces stay in
    // the height map, so the slices of the upper box keep the lower box's
    // cutter clear of it too. Every point of every layer stands the cutter
    // radius (1.6, within the last halving and a map cell) from its box.
    SlicePathGenerator generator;
    const auto low = boxMesh({0, 0, -5}, {20, 10, 0});
    const auto high = boxMesh({30, 0, 1}, {40, 10, 6});
    const SlicePathGenerator::LayerMap layers =
        generator.generateSingleSlicePath({low.get(), high.get()}, flatCutter(1.6f), 0);
    ASSERT_FALSE(layers.empty());
    std::size_t points = 0;
    for (const auto& [layer, paths] : layers)
        for (const std::vector<glm::vec3>& path : paths)
            for (const glm::vec3& p : path) {
                const float d =
                    std::min(distanceToBox(p, 0, 0, 20, 10), distanceToBox(p, 30, 0, 40, 10));
                EXPECT_NEAR(d, 1.6f, 0.08f) << layer << ": " << p.x << " " << p.y << " " << p.z;
                ++points;
            }
    EXPECT_GT(points, 1000u);
}

TEST(SlicePathGen, ABoxGivesOneEntryPerPlaneTheTopFirst)
{
    // A 20 x 10 x 5 box: its shell sliced every 0.5 strictly inside gives
    // planes 0.5 ... 4.5, 0 the top. Every point stands 1 (the flat
    // cutter's radius) from the outline at its layer's height.
    SlicePathGenerator generator;
    const auto box = boxMesh({0, 0, 0}, {20, 10, 5});
    const SlicePathGenerator::LayerMap layers =
        generator.generateSlicePath(std::vector<Mesh*>{box.get()}, flatCutter(1.0f));
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.begin()->first, 0);
    EXPECT_EQ(layers.rbegin()->first, static_cast<int>(layers.size()) - 1);
    float previousZ = 1e9f;
    for (const auto& [layer, paths] : layers) {
        ASSERT_FALSE(paths.empty()) << layer;
        const float z = paths.front().front().z;
        EXPECT_LT(z, previousZ);
        previousZ = z;
        for (const std::vector<glm::vec3>& path : paths) {
            EXPECT_GT(path.size(), 1000u);
            for (const glm::vec3& p : path) {
                EXPECT_NEAR(distanceToBox(p, 0, 0, 20, 10), 1.0f, 0.1f) << layer;
                EXPECT_EQ(p.z, z);
            }
        }
    }
}
