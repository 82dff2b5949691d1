// Sampling of slice outlines with smoothed outward normals, the wrapped
// normal lookup, and the per-outer growth of the slice union.
#include "toolpath/special/slicepath/SliceContourSampling.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace slicetest;

namespace {

glm::polygon polygonOf(const std::vector<glm::dvec2>& points)
{
    glm::polygon p;
    p.points = points;
    return p;
}

} // namespace

TEST(SliceContourSampling, SegmentsAreSampledFromTheirStartAtTheStep)
{
    // An anticlockwise 1 x 1 square at step 0.25: four samples a side, the
    // corners included once, normals outwards.
    const SliceSamples samples =
        samplePolygonWithNormal(polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 0.25, 0.0);
    ASSERT_EQ(samples.size(), 16u);
    EXPECT_EQ(samples[0].first, glm::vec2(0, 0));
    EXPECT_EQ(samples[3].first, glm::vec2(0.75f, 0));
    EXPECT_EQ(samples[4].first, glm::vec2(1, 0));
    // k = 0: each normal is the normalised sum of the previous raw normal and its own.
    EXPECT_NEAR(samples[1].second.x, 0.0f, 1e-6f);
    EXPECT_NEAR(samples[1].second.y, -1.0f, 1e-6f);
    const float diagonal = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(samples[4].second.x, diagonal, 1e-6f); // the corner (1, 0)
    EXPECT_NEAR(samples[4].second.y, -diagonal, 1e-6f);
    EXPECT_NEAR(samples[0].second.x, -diagonal, 1e-6f); // wraps to the last side
}

TEST(SliceContourSampling, RepeatedPointsAndShortSegments)
{
    // The closing point repeats the first: no extra sample.
    const SliceSamples closed =
        samplePolygonWithNormal(polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 0.25, 0.0);
    EXPECT_EQ(closed.size(), 16u);
    // A segment no longer than the step: one sample at its start.
    const SliceSamples triangle =
        samplePolygonWithNormal(polygonOf({{0, 0}, {0.05, 0}, {0, 0.05}}), 0.05, 0.0);
    // 0.05 long, then 0.0707 (two samples), then 0.05.
    ASSERT_EQ(triangle.size(), 4u);
    EXPECT_EQ(triangle[1].first, glm::vec2(0.05f, 0));
    EXPECT_EQ(triangle[3].first, glm::vec2(0, 0.05f));
    EXPECT_TRUE(samplePolygonWithNormal(polygonOf({{3, 4}}), 0.05, 1.0).empty());
    EXPECT_TRUE(samplePolygonWithNormal(polygonOf({}), 0.05, 1.0).empty());
}

TEST(SliceContourSampling, NormalsTurnGraduallyRoundAConvexCorner)
{
    // 10 x 10 square at step 0.25 (exact sums), radius 1: k 4, a window of
    // ten samples.
    const SliceSamples samples =
        samplePolygonWithNormal(polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0.25, 1.0);
    ASSERT_EQ(samples.size(), 160u);
    EXPECT_EQ(samples[20].second, glm::vec2(0, -1));
    // Towards the corner (10, 0), sample 40, the normal turns to the right.
    float previousX = -1.0f;
    for (std::size_t j = 30; j <= 50; ++j) {
        const glm::vec2 n = samples[j].second;
        EXPECT_NEAR(n.x * n.x + n.y * n.y, 1.0f, 1e-5f);
        EXPECT_GE(n.x, previousX);
        previousX = n.x;
    }
    EXPECT_EQ(samples[34].second, glm::vec2(0, -1));
    EXPECT_NEAR(samples[40].second.x, 1.0f / std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(samples[45].second, glm::vec2(1, 0));
}

TEST(SliceContourSampling, ACancellingWindowKeepsTheRawNormal)
{
    // A spike out and back: two segments with opposite normals and one
    // sample each, so a window of both sums to zero.
    const SliceSamples samples = samplePolygonWithNormal(polygonOf({{0, 0}, {1, 0}}), 5.0, 0.0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].second, glm::vec2(0, -1));
    EXPECT_EQ(samples[1].second, glm::vec2(0, 1));
}

TEST(SliceContourSampling, GetIndexVecWrapsBothWays)
{
    const SliceSamples samples =
        samplePolygonWithNormal(polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1.0, 0.0);
    const int m = static_cast<int>(samples.size());
    ASSERT_EQ(m, 4);
    EXPECT_EQ(getIndexVec(samples, -1), samples[3].second);
    EXPECT_EQ(getIndexVec(samples, m), samples[0].second);
    EXPECT_EQ(getIndexVec(samples, -m - 1), samples[3].second);
    EXPECT_EQ(getIndexVec(samples, 3 * m + 2), samples[2].second);
    EXPECT_THROW(getIndexVec(SliceSamples{}, 0), std::out_of_range);
}

TEST(SliceContourSampling, TheUnionGrowsEachOuterOnItsOwn)
{
    SlicePathGenerator generator;
    struct Contour a = rectangle(0, 0, 5, 5, false, 1.5f);
    struct Contour b = rectangle(5.5f, 0, 10, 5);
    struct Contour hole = rectangle(1, 1, 2, 2, true);
    a.external = b.external = true;
    hole.external = false;
    const std::vector<struct Contour> grown = generator.unionSliceContours({a, hole, b}, 1.0f);
    ASSERT_EQ(grown.size(), 2u); // overlapping once grown, still two
    EXPECT_NEAR(extent(grown[0]).minX, -1.0f, 0.02f);
    EXPECT_NEAR(extent(grown[1]).minX, 4.5f, 0.02f);
    for (const struct Contour& c : grown) {
        EXPECT_TRUE(c.external);
        for (const glm::vec3& p : c.points)
            EXPECT_EQ(p.z, 1.5f);
    }
    EXPECT_TRUE(generator.unionSliceContours({hole, hole}, 1.0f).empty());
    EXPECT_TRUE(generator.unionSliceContours({}, 1.0f).empty());
    EXPECT_TRUE(generator.unionSliceContours({ring({}), a}, 1.0f).empty());
}
