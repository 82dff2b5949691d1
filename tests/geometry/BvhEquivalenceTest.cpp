// The fast build and walk of the triangle BVH against their plain forms
// (tests/geometry/BvhReference.h): the same tree, and for every ray the
// same hit, distance, weights and triangle, on meshes with shared edges and
// vertices, rays along faces and through corners, and degenerate input.
#include "tests/geometry/BvhReference.h"
#include "tests/geometry/BvhTestMeshes.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace geometry_test;
using BVHImp::BVH;
using BVHImp::BVHNode;
using glm::ray;
using glm::vec3;

namespace {

struct ReferenceTriPrims
{
    const BVHImp::Tri* tri;

    vec3 lower(uint32_t i) const { return glm::min(tri[i].v0, glm::min(tri[i].v1, tri[i].v2)); }
    vec3 upper(uint32_t i) const { return glm::max(tri[i].v0, glm::max(tri[i].v1, tri[i].v2)); }
    vec3 centroid(uint32_t i) const { return vec3(tri[i].cx, tri[i].cy, tri[i].cz); }
};

struct ReferenceTree
{
    std::vector<BVHNode> nodes;
    std::vector<uint32_t> idx;
    uint32_t used = 0;
};

ReferenceTree referenceTree(const BVH& bvh)
{
    ReferenceTree t;
    const uint32_t n = bvh.triangleCount();
    t.nodes.assign(2 * size_t(n) + 2, BVHNode{});
    t.idx.assign(n, 0);
    const ReferenceTriPrims prims{bvh.triangles()};
    ReferenceSahBuilder<ReferenceTriPrims> builder(prims, n, t.nodes.data(), t.idx.data());
    t.used = builder.Build();
    return t;
}

bool sameBox(const BVHNode& a, const BVHNode& b)
{
    return a.minx == b.minx && a.miny == b.miny && a.minz == b.minz && a.maxx == b.maxx &&
           a.maxy == b.maxy && a.maxz == b.maxz;
}

// Walks both trees side by side: the same boxes, the same shape, and in
// every leaf the same triangles in the same order.
void expectSameTree(const BVH& bvh, const ReferenceTree& ref, uint32_t mine, uint32_t theirs,
                    const std::string& path)
{
    const BVHNode& a = bvh.nodes()[mine];
    const BVHNode& b = ref.nodes[theirs];
    ASSERT_TRUE(sameBox(a, b)) << "box at " << path;
    ASSERT_EQ(a.isLeaf(), b.isLeaf()) << "node kind at " << path;
    if (a.isLeaf()) {
        ASSERT_EQ(a.triCount, b.triCount) << "leaf size at " << path;
        for (uint32_t k = 0; k < a.triCount; ++k)
            ASSERT_EQ(bvh.triangleIndices()[a.leftFirst + k], ref.idx[b.leftFirst + k])
                << "leaf entry " << k << " at " << path;
        return;
    }
    expectSameTree(bvh, ref, a.leftFirst, b.leftFirst, path + "L");
    expectSameTree(bvh, ref, a.leftFirst + 1, b.leftFirst + 1, path + "R");
}

BVHImp::Ray toRay(const ray& r)
{
    BVHImp::Ray out;
    out.O = r.origin;
    out.D = r.direction;
    out.rD = vec3(1.0f / r.direction.x, 1.0f / r.direction.y, 1.0f / r.direction.z);
    return out;
}

void expectSameHits(const BVH& bvh, const ReferenceTree& ref, const std::vector<ray>& rays)
{
    std::vector<float> array(rays.size(), 123.0f);
    bvh.IntersectCPUArray(rays, array.data());
    for (size_t i = 0; i < rays.size(); ++i) {
        BVHImp::Ray expected = toRay(rays[i]);
        const bool expectedHit =
            bvh.triangleCount() > 0 &&
            referenceIntersect(ref.nodes.data(), ref.idx.data(), bvh.triangles(), expected);
        BVHImp::Ray got = toRay(rays[i]);
        ASSERT_EQ(bvh.Intersect(got), expectedHit) << "ray " << i;
        ASSERT_TRUE(sameBits(got.hit.t, expected.hit.t)) << "ray " << i;
        ASSERT_TRUE(sameBits(got.hit.u, expected.hit.u)) << "ray " << i;
        ASSERT_TRUE(sameBits(got.hit.v, expected.hit.v)) << "ray " << i;
        ASSERT_EQ(got.hit.instPrim, expected.hit.instPrim) << "ray " << i;
        const float distance = expectedHit ? expected.hit.t : -1.0f;
        ASSERT_TRUE(sameBits(array[i], distance)) << "ray " << i << " in the array query";
    }
}

// Triangles no split can separate or that have no area: repeated corners,
// collinear corners, copies of one triangle, a sliver, between ordinary ones.
std::vector<vec3> degenerateMix()
{
    std::vector<vec3> v;
    for (int i = 0; i < 6; ++i) {
        const float x = float(i);
        v.insert(v.end(), {vec3(x, 0, 0), vec3(x + 1, 0, 0), vec3(x, 1, 0)}); // ordinary
        v.insert(v.end(), {vec3(x, 0, 1), vec3(x, 0, 1), vec3(x + 1, 1, 1)}); // repeated corner
        v.insert(v.end(), {vec3(x, 0, 2), vec3(x + 0.5f, 0.5f, 2), vec3(x + 1, 1, 2)}); // collinear
        v.insert(v.end(), {vec3(x, 2, 0), vec3(x + 1, 2, 0), vec3(x, 3, 0)});
        v.insert(v.end(), {vec3(x, 2, 0), vec3(x + 1, 2, 0), vec3(x, 3, 0)}); // copy
        v.insert(v.end(), {vec3(x, 4, 0), vec3(x + 1, 4, 0), vec3(x + 0.5f, 4 + 1e-7f, 0)});
        v.insert(v.end(), {vec3(3, 3, 3), vec3(3, 3, 3), vec3(3, 3, 3)}); // a point
    }
    return v;
}

// Rays from a grid of origins above and beside the mesh through each corner
// and each edge midpoint: vertex and edge hits, exactly or within a rounding.
std::vector<ray> raysThroughCorners(const BVH& bvh, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> off(-3.0f, 3.0f);
    std::vector<ray> rays;
    const uint32_t limit = std::min<uint32_t>(bvh.triangleCount(), 400);
    for (uint32_t i = 0; i < limit; ++i) {
        const BVHImp::Tri& t = bvh.triangles()[i];
        const vec3 targets[] = {t.v0, t.v1, t.v2, (t.v0 + t.v1) * 0.5f, (t.v1 + t.v2) * 0.5f};
        for (const vec3& target : targets) {
            const vec3 above = target + vec3(0, 0, 7);
            rays.push_back({above, vec3(0, 0, -1)});
            const vec3 from = target + vec3(off(rng), off(rng), 5.0f + off(rng));
            const vec3 d = target - from;
            if (glm::length(d) > 0.0f)
                rays.push_back({from, glm::normalize(d)});
        }
    }
    return rays;
}

// Vertical rays on a quarter-unit grid (on cell borders and corners of the
// integer and half-unit grids), rays along the axes in the planes of faces
// and boxes, both signs of zero in the direction, and random rays.
std::vector<ray> gridAndAxisRays(unsigned seed)
{
    std::vector<ray> rays;
    for (int y = -4; y <= 56; ++y)
        for (int x = -4; x <= 56; ++x)
            rays.push_back({vec3(0.25f * float(x), 0.25f * float(y), 40), vec3(0, 0, -1)});
    for (int k = -2; k <= 14; ++k) {
        for (int z = -1; z <= 4; ++z) {
            const float f = float(k), h = float(z);
            rays.push_back({vec3(-5, f, h), vec3(1, 0, 0)});
            rays.push_back({vec3(30, f + 0.5f, h), vec3(-1, 0, 0)});
            rays.push_back({vec3(f, -5, h), vec3(0, 1, 0)});
            rays.push_back({vec3(f, 30, h), vec3(-0.0f, -1, 0.0f)});
        }
        rays.push_back({vec3(float(k), 3, -10), vec3(-0.0f, -0.0f, 1)});
        rays.push_back({vec3(float(k), 3, -10), glm::normalize(vec3(0.3f, -0.2f, 1))});
    }
    const std::vector<ray> random = randomRays(1500, seed);
    rays.insert(rays.end(), random.begin(), random.end());
    return rays;
}

} // namespace

TEST(BvhEquivalence, SameTreeAndSameHitsAsThePlainBuildAndWalk)
{
    std::vector<float> chainPositions;
    struct Case
    {
        const char* name;
        std::vector<vec3> soup;
        std::vector<ray> extra;
    };
    std::vector<Case> cases;
    cases.push_back({"random soup", randomSoup(2000, 7), {}});
    cases.push_back({"stepped terrain", steppedTerrain(12, 3), {}});
    cases.push_back({"bumpy surface", bumpySurface(40, 12), {}});
    cases.push_back({"exponential chain", exponentialChain(&chainPositions), {}});
    cases.back().extra = chainRays(chainPositions);
    cases.push_back({"degenerate mix", degenerateMix(), {}});
    const FacetedCylinder cylinder = facetedCylinder(48);
    cases.push_back({"faceted cylinder", cylinder.soup, raysThroughSideEdges(cylinder, 30.0f)});
    cases.push_back({"one triangle", {vec3(0), vec3(1, 0, 0), vec3(0, 1, 0)}, {}});
    cases.push_back({"no triangle", {vec3(0), vec3(1, 0, 0)}, {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BVH bvh(c.soup);
        const ReferenceTree ref = referenceTree(bvh);
        if (bvh.triangleCount() > 0)
            expectSameTree(bvh, ref, 0, 0, "root ");
        EXPECT_EQ(bvh.nodesUsed(), ref.used);
        std::vector<ray> rays = gridAndAxisRays(11);
        const std::vector<ray> corners = raysThroughCorners(bvh, 5);
        rays.insert(rays.end(), corners.begin(), corners.end());
        rays.insert(rays.end(), c.extra.begin(), c.extra.end());
        expectSameHits(bvh, ref, rays);
    }
}

namespace {

// Boxes as the two-level hierarchies hand them in, with every awkward kind
// of centroid: equal ones, NaN, infinite extents, signed zeros.
struct BoxSet
{
    std::vector<vec3> lo, hi, centre;

    vec3 lower(uint32_t i) const { return lo[i]; }
    vec3 upper(uint32_t i) const { return hi[i]; }
    vec3 centroid(uint32_t i) const { return centre[i]; }

    void add(vec3 a, vec3 b)
    {
        lo.push_back(a);
        hi.push_back(b);
        centre.push_back((a + b) * 0.5f);
    }
};

BoxSet awkwardBoxes(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.0f, 4.0f);
    BoxSet s;
    for (int i = 0; i < 600; ++i) {
        const vec3 a(pos(rng), pos(rng), pos(rng));
        s.add(a, a + vec3(size(rng), size(rng), size(rng)));
    }
    for (int i = 0; i < 40; ++i)
        s.add(vec3(1, 2, 3), vec3(2, 3, 4)); // the same box again and again
    for (int i = 0; i < 20; ++i)
        s.add(vec3(-0.0f, 0.0f, -0.0f), vec3(0.0f, -0.0f, float(i)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    s.add(vec3(nan, 0, 0), vec3(1, nan, 1));
    s.add(vec3(0, 0, -inf), vec3(1, 1, inf));
    s.add(vec3(5, 5, 5), vec3(5, 5, 5));
    return s;
}

// The same nodes (boxes bit for bit), shape and order from both builders.
void expectSameBuild(const BoxSet& set, const std::string& label)
{
    SCOPED_TRACE(label);
    const auto n = uint32_t(set.lo.size());
    std::vector<BVHNode> fast(2 * size_t(n) + 2), plain(2 * size_t(n) + 2);
    std::vector<uint32_t> fastIdx(n), plainIdx(n);
    BVHImp::BinnedSahBuilder<BoxSet> a(set, n, fast.data(), fastIdx.data());
    ReferenceSahBuilder<BoxSet> b(set, n, plain.data(), plainIdx.data());
    const uint32_t used = a.Build();
    ASSERT_EQ(used, b.Build());
    EXPECT_EQ(fastIdx, plainIdx);
    for (uint32_t i = 0; i < used; ++i) {
        ASSERT_TRUE(sameBox(fast[i], plain[i])) << "node " << i;
        ASSERT_EQ(fast[i].leftFirst, plain[i].leftFirst) << "node " << i;
        ASSERT_EQ(fast[i].triCount, plain[i].triCount) << "node " << i;
    }
}

BoxSet boxes(std::initializer_list<std::pair<vec3, vec3>> list)
{
    BoxSet s;
    for (const auto& [a, b] : list)
        s.add(a, b);
    return s;
}

} // namespace

TEST(BvhEquivalence, BuilderGivesThePlainBuildersNodesAndOrder)
{
    expectSameBuild(awkwardBoxes(1), "awkward boxes, seed 1");
    expectSameBuild(awkwardBoxes(2), "awkward boxes, seed 2");
}

// Nodes of two and three boxes, where the builder takes its shortest roads:
// which axis and position win, which box goes first, when no split pays,
// and values on the edge of what a bin can hold.
TEST(BvhEquivalence, SmallNodesGiveThePlainBuildersNodes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const vec3 unit(1, 1, 1);
    const vec3 o(0, 0, 0);
    const struct
    {
        const char* label;
        BoxSet set;
    } cases[] = {
        {"apart on x", boxes({{o, unit}, {vec3(3, 0, 0), vec3(4, 1, 1)}})},
        {"apart on x, the higher first", boxes({{vec3(3, 0, 0), vec3(4, 1, 1)}, {o, unit}})},
        {"apart on z only, the higher first",
         boxes({{vec3(0, 0, 5), vec3(1, 1, 6)}, {vec3(0, 0, 1), vec3(1, 1, 2)}})},
        {"apart on every axis, least on x",
         boxes({{vec3(0.5f, 9, 9), vec3(1.5f, 10, 10)}, {o, unit}})},
        {"centroids a denormal apart on x, apart on y, the higher first",
         boxes({{vec3(tiny, 4, 0), vec3(tiny, 5, 1)}, {vec3(0, 0, 0), vec3(0, 1, 1)}})},
        {"centroids at -0 and +0 on x, apart on y",
         boxes({{vec3(-0.0f, 0, 0), vec3(-0.0f, 1, 1)}, {vec3(0.0f, 3, 0), vec3(0.0f, 4, 1)}})},
        {"the same box twice", boxes({{o, unit}, {o, unit}})},
        {"overlapping, so no split pays",
         boxes({{vec3(0, 0, 0), vec3(10, 10, 10)}, {vec3(0.1f, 0, 0), vec3(10.1f, 10, 10)}})},
        {"areas past the float range",
         boxes({{vec3(-9e29f), vec3(0.0f)}, {vec3(1e29f), vec3(9e29f)}})},
        {"a corner at the empty box's value",
         boxes({{vec3(1e30f, 0, 0), vec3(1e30f, 1, 1)}, {o, unit}})},
        {"a NaN corner", boxes({{vec3(nan, 0, 0), vec3(1, 1, 1)}, {vec3(3, 0, 0), vec3(4, 1, 1)}})},
        {"an infinite box", boxes({{vec3(-inf, 0, 0), vec3(inf, 1, 1)}, {vec3(3, 3, 3), vec3(4)}})},
        {"three, two sharing -0 and +0 centroids", boxes({{vec3(0.0f, 0, 0), vec3(0.0f, 1, 1)},
                                                          {vec3(5, 0, 0), vec3(6, 1, 1)},
                                                          {vec3(-0.0f, 2, 0), vec3(-0.0f, 3, 1)}})},
        {"three in a row, reversed",
         boxes({{vec3(8, 0, 0), vec3(9, 1, 1)}, {vec3(4, 0, 0), vec3(5, 1, 1)}, {o, unit}})},
    };
    for (const auto& c : cases)
        expectSameBuild(c.set, c.label);

    // Many pairs far apart, so that each becomes a node of its own.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
    BoxSet pairs;
    for (int k = 0; k < 200; ++k) {
        const vec3 at(float(k % 10) * 100.0f, float(k / 10 % 10) * 100.0f, float(k / 100) * 100.0f);
        const vec3 a = at + vec3(offset(rng), offset(rng), offset(rng));
        const vec3 b = at + vec3(offset(rng), offset(rng), offset(rng));
        pairs.add(a, a + vec3(0.5f));
        pairs.add(b, b + vec3(0.5f));
    }
    expectSameBuild(pairs, "pairs far apart");
}

TEST(BvhEquivalence, ArrayQueriesGiveTheSameBitsOnOneAndManyThreads)
{
    // Enough rays for several tasks of the parallel split, on a surface
    // with shared edges and vertices, large enough (over 100 000
    // triangles) that the scattered rays take the batch walk and the grid
    // walks ray by ray.
    const BVH bvh(bumpySurface(230, 12));
    std::vector<ray> rays;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x)
            rays.push_back(
                {vec3(0.1f * float(x) - 0.5f, 0.1f * float(y) - 0.5f, 9), vec3(0, 0, -1)});
    const std::vector<ray> random = randomRays(4000, 3);
    rays.insert(rays.end(), random.begin(), random.end());
    const float knife[9] = {0.2f, 0.5f, 0.2f, 0.5f, 1.0f, 0.5f, 0.2f, 0.5f, -1.0f};

    const int saved = omp_get_max_threads();
    std::vector<float> oneDistance, oneHeight;
    for (int threads : {1, 3, 8}) {
        omp_set_num_threads(threads);
        std::vector<float> distance(rays.size()), height(rays.size());
        bvh.IntersectCPUArray(rays, distance.data());
        bvh.IntersectCPUArray(rays, knife, 3, 3, 0.05f, 9.0f, -20.0f, 1.0f, height.data());
        if (threads == 1) {
            oneDistance = distance;
            oneHeight = height;
            continue;
        }
        EXPECT_EQ(std::memcmp(distance.data(), oneDistance.data(), distance.size() * sizeof(float)),
                  0)
            << threads << " threads";
        EXPECT_EQ(std::memcmp(height.data(), oneHeight.data(), height.size() * sizeof(float)), 0)
            << threads << " threads";
    }
    omp_set_num_threads(saved);
    // Each ray on its own gives the same distance as the batch.
    for (size_t i = 0; i < rays.size(); ++i) {
        float d = 0.0f;
        bvh.IntersectCPUYK(rays[i], &d);
        ASSERT_TRUE(sameBits(d, oneDistance[i])) << "ray " << i;
    }
}
