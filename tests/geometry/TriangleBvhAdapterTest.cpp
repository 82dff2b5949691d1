// The triangle tree behind the height maps: a missed ray is a cell the
// cutter plunges into, so rays through shared edges and corners must hit,
// however small the triangles, and the tree must agree with a plain loop.
#include "geometry/MathConstants.h"
#include "geometry/bvh/Tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

using Tri = bvh::Triangle<float>;
using Ray = bvh::Ray<float>;
using Vec = bvh::Vector<float, 3>;

// A bumpy n x n grid of spacing 0.1 (not exact in binary), two triangles a
// cell, every corner computed once and shared.
std::vector<Vec> gridCorners(int n)
{
    std::vector<Vec> corners;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = float(i) * 0.1f + 0.013f;
            const float y = float(j) * 0.1f - 0.027f;
            corners.emplace_back(x, y, 0.3f * std::sin(x * 1.7f) * std::cos(y * 2.3f));
        }
    return corners;
}

std::vector<Tri> gridTriangles(const std::vector<Vec>& c, int n)
{
    std::vector<Tri> tris;
    const auto at = [&](int i, int j) { return c[std::size_t(j * (n + 1) + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Alternate the diagonal so both diagonal directions occur.
            if ((i + j) % 2 == 0) {
                tris.emplace_back(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                tris.emplace_back(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            } else {
                tris.emplace_back(at(i, j), at(i + 1, j), at(i, j + 1));
                tris.emplace_back(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    return tris;
}

std::optional<bvh::Hit<float>> bruteForce(const std::vector<Tri>& tris, const Ray& ray)
{
    std::optional<bvh::Hit<float>> best;
    for (uint32_t k = 0; k < tris.size(); ++k) {
        const std::optional<float> t = bvh::intersectTriangle(tris[k], ray);
        if (t && (!best || *t < best->distance))
            best = bvh::Hit<float>{k, *t};
    }
    return best;
}

struct Built
{
    explicit Built(std::vector<Tri> t) : tris(std::move(t))
    {
        bvh::BinnedSahBuilder<float>::build(tree, tris);
    }
    std::vector<Tri> tris;
    bvh::Bvh<float> tree;
};

} // namespace

TEST(TriangleBvhAdapter, TriangleKeepsItsCornersAndTheEdgeForm)
{
    const Tri t(Vec(0.1f, 0.2f, 0.3f), Vec(1.7f, 0.2f, 0.3f), Vec(0.1f, 2.9f, 0.3f));
    EXPECT_EQ(t.p0, Vec(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(t.e1, t.p0 - Vec(1.7f, 0.2f, 0.3f));
    EXPECT_EQ(t.e2, Vec(0.1f, 2.9f, 0.3f) - t.p0);
    EXPECT_EQ(t.p1(), Vec(1.7f, 0.2f, 0.3f));
    EXPECT_EQ(t.p2(), Vec(0.1f, 2.9f, 0.3f));
    // e1 x e2 points down for this winding.
    EXPECT_LT(t.n.z, 0.0f);
}

// Shared corners and edges of the grid only: the grid's outer edges belong
// to one triangle each, and a rounded point on them may lie outside. Points
// on the cell edges and the diagonals are rounded lerps: on the edge or
// within a rounding step of it.
std::vector<Vec> sharedEdgePoints(const std::vector<Vec>& corners, int n)
{
    std::vector<Vec> points;
    const auto at = [&](int i, int j) { return corners[std::size_t(j * (n + 1) + i)]; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool innerI = i > 0 && i < n;
            const bool innerJ = j > 0 && j < n;
            if (innerI && innerJ)
                points.push_back(at(i, j));
            for (float s : {0.25f, 0.5f, 0.8125f}) {
                if (i < n && innerJ)
                    points.push_back(at(i, j) + (at(i + 1, j) - at(i, j)) * s);
                if (j < n && innerI)
                    points.push_back(at(i, j) + (at(i, j + 1) - at(i, j)) * s);
                if (i < n && j < n) {
                    if ((i + j) % 2 == 0)
                        points.push_back(at(i, j) + (at(i + 1, j + 1) - at(i, j)) * s);
                    else
                        points.push_back(at(i + 1, j) + (at(i, j + 1) - at(i + 1, j)) * s);
                }
            }
        }
    return points;
}

TEST(TriangleBvhAdapter, RaysThroughEverySharedEdgeAndCornerOfAGridHit)
{
    const int n = 50;
    const std::vector<Vec> corners = gridCorners(n);
    const Built built(gridTriangles(corners, n));
    const Vec down(0.0f, 0.0f, -1.0f);
    // A tilted ray through the same point crosses the edges obliquely.
    const Vec tilted = glm::normalize(Vec(0.31f, -0.17f, -1.0f));
    for (const Vec& dir : {down, tilted}) {
        for (const Vec& p : sharedEdgePoints(corners, n)) {
            Ray ray;
            ray.origin = p - dir * 20.0f;
            ray.direction = dir;
            const auto hit = bvh::closestHit(built.tree, built.tris, ray);
            ASSERT_TRUE(hit) << "missed at " << p.x << ", " << p.y;
            EXPECT_NEAR(hit->distance, 20.0f, 1e-3f) << p.x << ", " << p.y;
        }
    }
}

TEST(TriangleBvhAdapter, EquallyNearTrianglesOnSharedEdgesGiveTheSmallestIndex)
{
    // A ray through a shared edge or corner meets two or more triangles at
    // the same distance; whichever the walk opens first, the answer is the
    // loop's: the nearest, and the smallest index among equally near ones.
    const int n = 50;
    const std::vector<Vec> corners = gridCorners(n);
    const Built built(gridTriangles(corners, n));
    const Vec up(0.0f, 0.0f, 1.0f);
    const Vec down(0.0f, 0.0f, -1.0f);
    const Vec tilted = glm::normalize(Vec(0.31f, -0.17f, -1.0f));
    for (const Vec& dir : {down, up, tilted}) {
        for (const Vec& p : sharedEdgePoints(corners, n)) {
            Ray ray;
            ray.origin = p - dir * 20.0f;
            ray.direction = dir;
            const auto expected = bruteForce(built.tris, ray);
            const auto got = bvh::closestHit(built.tree, built.tris, ray);
            ASSERT_EQ(bool(expected), bool(got)) << p.x << ", " << p.y;
            if (expected) {
                EXPECT_EQ(got->distance, expected->distance) << p.x << ", " << p.y;
                EXPECT_EQ(got->primitive, expected->primitive) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(TriangleBvhAdapter, AFanOfTinyTrianglesHasNoHoles)
{
    // 64 triangles of about 1e-3 mm around a centre away from the origin,
    // where float spacing is coarse compared with the triangles.
    const Vec centre(12.345f, -7.891f, 3.21f);
    std::vector<Vec> rim;
    for (int k = 0; k < 64; ++k) {
        const double a = 2.0 * Math::kPi * k / 64.0;
        rim.emplace_back(centre.x + float(1e-3 * std::cos(a)), centre.y + float(1e-3 * std::sin(a)),
                         centre.z + float(2e-4 * std::sin(3 * a)));
    }
    std::vector<Tri> tris;
    for (int k = 0; k < 64; ++k)
        tris.emplace_back(centre, rim[std::size_t(k)], rim[std::size_t((k + 1) % 64)]);
    const Built built(tris);
    const auto hits = [&](const Vec& p) {
        Ray ray;
        ray.origin = Vec(p.x, p.y, 100.0f);
        ray.direction = Vec(0.0f, 0.0f, -1.0f);
        return bool(bvh::closestHit(built.tree, built.tris, ray));
    };
    EXPECT_TRUE(hits(centre));
    for (int k = 0; k < 64; ++k) {
        const Vec& r = rim[std::size_t(k)];
        EXPECT_TRUE(hits(r)) << k;
        for (float s : {0.1f, 0.5f, 0.9f})
            EXPECT_TRUE(hits(centre + (r - centre) * s)) << k << " " << s;
    }
}

TEST(TriangleBvhAdapter, ClosestHitEqualsALoopOverAllTriangles)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-5.0f, 5.0f);
    std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
    std::vector<Tri> tris;
    for (int k = 0; k < 3000; ++k) {
        const Vec c(pos(rng), pos(rng), pos(rng));
        tris.emplace_back(c, c + Vec(dir(rng), dir(rng), dir(rng)),
                          c + Vec(dir(rng), dir(rng), dir(rng)));
    }
    const Built built(tris);
    int hits = 0;
    for (int k = 0; k < 3000; ++k) {
        Ray ray;
        ray.origin = Vec(pos(rng), pos(rng), pos(rng)) * 1.5f;
        ray.direction = Vec(dir(rng), dir(rng), dir(rng));
        if (k % 3 == 0)
            ray.direction = Vec(0.0f, 0.0f, -1.0f);
        if (k % 5 == 0)
            ray.tmax = 2.0f;
        const auto expected = bruteForce(built.tris, ray);
        const auto got = bvh::closestHit(built.tree, built.tris, ray);
        ASSERT_EQ(bool(expected), bool(got)) << k;
        if (expected) {
            ++hits;
            EXPECT_EQ(got->distance, expected->distance) << k;
            EXPECT_EQ(got->primitive, expected->primitive) << k;
        }
    }
    EXPECT_GT(hits, 100);
}

TEST(TriangleBvhAdapter, RangeBoundsAndEmptyTree)
{
    const Tri flat(Vec(0, 0, 1), Vec(4, 0, 1), Vec(0, 4, 1));
    const Built built({flat});
    Ray ray;
    ray.direction = Vec(0.0f, 0.0f, -1.0f);
    struct Case
    {
        Vec origin;
        float tmax;
        std::optional<float> distance;
    };
    const Case cases[] = {
        {Vec(1, 1, 1), std::numeric_limits<float>::max(), 0.0f}, // distance 0 counts
        {Vec(1, 1, 3), 2.0f, 2.0f},                              // tmax itself counts
        {Vec(1, 1, 3), 1.99f, std::nullopt},
        {Vec(1, 1, 0.5f), std::numeric_limits<float>::max(), std::nullopt}, // behind
        {Vec(0, 0, 5), std::numeric_limits<float>::max(), 4.0f},            // a corner
        {Vec(2, 2, 5), std::numeric_limits<float>::max(), 4.0f},            // the long edge
        {Vec(2.01f, 2.01f, 5), std::numeric_limits<float>::max(), std::nullopt},
    };
    for (const Case& c : cases) {
        ray.origin = c.origin;
        ray.tmax = c.tmax;
        const auto hit = bvh::closestHit(built.tree, built.tris, ray);
        ASSERT_EQ(bool(hit), bool(c.distance)) << c.origin.z << " " << c.tmax;
        if (hit) {
            EXPECT_EQ(hit->distance, *c.distance);
        }
    }

    const Built empty({});
    ray.origin = Vec(1, 1, 3);
    EXPECT_EQ(empty.tree.node_count, 0u);
    EXPECT_FALSE(bvh::closestHit(empty.tree, empty.tris, ray));
}
