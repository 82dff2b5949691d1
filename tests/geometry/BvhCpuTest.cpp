// Triangle BVH on the processor: nearest hits against a brute-force loop,
// axis rays on box planes, the depth cap, and the drop-cutter query.
#include "geometry/BinnedSahBuilder.h"
#include "tests/geometry/BvhTestMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace geometry_test;
using BVHImp::BVH;
using glm::ray;
using glm::vec3;

namespace {

uint32_t treeDepth(const BVH& bvh, uint32_t node = 0)
{
    const BVHImp::BVHNode& n = bvh.nodes()[node];
    if (n.isLeaf())
        return 0;
    return 1 + std::max(treeDepth(bvh, n.leftFirst), treeDepth(bvh, n.leftFirst + 1));
}

void expectAgreesWithBruteForce(const BVH& bvh, const std::vector<ray>& rays)
{
    int hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        float d = 0.0f;
        bvh.IntersectCPUYK(rays[i], &d);
        const float expected = bruteForceDistance(bvh, rays[i]);
        ASSERT_EQ(d, expected) << "ray " << i << " origin " << rays[i].origin.x << ","
                               << rays[i].origin.y << "," << rays[i].origin.z;
        hits += expected >= 0.0f;
    }
    EXPECT_GT(hits, 0); // the fixture must exercise hits, not only misses
}

} // namespace

TEST(BvhCpu, RandomRaysMatchBruteForce)
{
    const BVH bvh(randomSoup(2000, 7));
    expectAgreesWithBruteForce(bvh, randomRays(3000, 11));

    // Array form: same values in ray order.
    const std::vector<ray> rays = randomRays(200, 12);
    std::vector<float> out(rays.size(), 123.0f);
    bvh.IntersectCPUArray(rays, out.data());
    for (size_t i = 0; i < rays.size(); ++i)
        EXPECT_EQ(out[i], bruteForceDistance(bvh, rays[i]));
}

TEST(BvhCpu, AxisRaysOnBoxPlanesMatchBruteForce)
{
    // Cell borders at integer x and y are node box planes; heights are
    // integers too, so horizontal rays run exactly along box faces.
    const BVH bvh(steppedTerrain(12, 3));
    std::vector<ray> rays;
    for (int y = 0; y <= 12; ++y) {
        for (int x = 0; x <= 12; ++x) {
            rays.push_back({vec3(x, y, 50), vec3(0, 0, -1)});
            rays.push_back({vec3(x + 0.5f, y, 50), vec3(0, 0, -1)});
            rays.push_back({vec3(x, y + 0.5f, 50), vec3(0, 0, -1)});
        }
        for (int z = 0; z <= 4; ++z) {
            // Along +x and -x at cell borders and exactly at surface heights.
            rays.push_back({vec3(-5, y, z), vec3(1, 0, 0)});
            rays.push_back({vec3(20, y + 0.5f, z), vec3(-1, 0, 0)});
            rays.push_back({vec3(y, -5, z), vec3(0, 1, 0)});
        }
    }
    // From below, up through the surface, negative zero components included.
    rays.push_back({vec3(3, 3, -10), vec3(-0.0f, -0.0f, 1)});
    expectAgreesWithBruteForce(bvh, rays);
}

TEST(BvhCpu, DegenerateInputKeepsTheTreeWithinTheStack)
{
    std::vector<float> positions;
    const BVH bvh(exponentialChain(&positions));
    EXPECT_LE(treeDepth(bvh), BVHImp::kMaxBuildDepth);
    expectAgreesWithBruteForce(bvh, chainRays(positions));
}

TEST(BvhCpu, NearestHitRules)
{
    const BVH bvh(flatSquare(0, 0, 10, 10, 5));
    struct Case
    {
        const char* name;
        ray r;
        float expected;
    };
    const Case cases[] = {
        {"straight down", {vec3(5, 5, 10), vec3(0, 0, -1)}, 5.0f},
        {"parallel to the plane", {vec3(-1, 5, 5), vec3(1, 0, 0)}, -1.0f},
        {"starting on the surface", {vec3(5, 5, 5), vec3(0, 0, -1)}, -1.0f},
        {"pointing away", {vec3(5, 5, 10), vec3(0, 0, 1)}, -1.0f},
        {"beside the square", {vec3(11, 5, 10), vec3(0, 0, -1)}, -1.0f},
        {"on its edge, in a box plane", {vec3(5, 0, 10), vec3(0, 0, -1)}, 5.0f},
    };
    for (const Case& c : cases) {
        float d = 0.0f;
        EXPECT_EQ(bvh.IntersectCPUYK(c.r, &d), c.expected >= 0.0f) << c.name;
        EXPECT_FLOAT_EQ(d, c.expected) << c.name;
    }

    // IntersectCPU writes only on a hit and accepts a null pointer.
    float kept = 42.0f;
    EXPECT_FALSE(bvh.IntersectCPU({vec3(20, 20, 10), vec3(0, 0, -1)}, &kept));
    EXPECT_EQ(kept, 42.0f);
    EXPECT_TRUE(bvh.IntersectCPU({vec3(1, 1, 10), vec3(0, 0, -1)}, nullptr));
    EXPECT_TRUE(bvh.IntersectCPU({vec3(1, 1, 10), vec3(0, 0, -1)}, &kept));
    EXPECT_FLOAT_EQ(kept, 5.0f);
}

TEST(BvhCpu, LoadingRules)
{
    // A vertex no index names still widens the bounds, which keep the extent.
    const std::vector<vec3> verts = {vec3(0), vec3(1, 0, 0), vec3(0, 1, 0), vec3(-4, 7, 9)};
    const BVH indexed(verts, {0, 1, 2});
    EXPECT_EQ(indexed.triangleCount(), 1u);
    EXPECT_EQ(indexed.bounds().min, vec3(-4, 0, 0));
    EXPECT_EQ(indexed.bounds().max, vec3(5, 7, 9));

    // Trailing vertices that make no triangle are ignored.
    EXPECT_EQ(BVH(verts).triangleCount(), 1u);

    EXPECT_THROW((BVH(verts, {0, 1, 4})), std::invalid_argument);

    // Identical triangles: no usable split, the root stays a leaf.
    std::vector<vec3> same;
    for (int i = 0; i < 10; ++i)
        same.insert(same.end(), {vec3(0), vec3(1, 0, 0), vec3(0, 1, 0)});
    const BVH leaf(same);
    EXPECT_TRUE(leaf.nodes()[0].isLeaf());
    EXPECT_EQ(leaf.nodes()[0].triCount, 10u);
}

TEST(BvhCpu, EmptyHierarchyMissesEverything)
{
    const BVH empty(std::vector<vec3>{vec3(0), vec3(1, 0, 0)});
    EXPECT_EQ(empty.triangleCount(), 0u);
    const std::vector<ray> rays = {{vec3(0.2f, 0.1f, 5), vec3(0, 0, -1)}};
    float d = 0.0f;
    EXPECT_FALSE(empty.IntersectCPUYK(rays[0], &d));
    EXPECT_EQ(d, -1.0f);
    const float knife[9] = {};
    float out = 0.0f;
    empty.IntersectCPUArray(rays, knife, 3, 3, 1.0f, 10.0f, -7.0f, 0.0f, &out);
    EXPECT_EQ(out, -7.0f);
}

TEST(BvhCpu, RefitFollowsMovedCorners)
{
    BVH bvh(randomSoup(300, 5));
    for (uint32_t i = 0; i < bvh.triangleCount(); ++i) {
        BVHImp::Tri& t = bvh.triangles()[i];
        t.v0.z += 100.0f;
        t.v1.z += 100.0f;
        t.v2.z += 100.0f;
    }
    bvh.Refit();
    std::vector<ray> rays = randomRays(500, 6);
    for (ray& r : rays)
        r.origin.z += 100.0f;
    expectAgreesWithBruteForce(bvh, rays);
}

TEST(BvhCpu, DropCutterExamples)
{
    // A flat floor at z = 0 and a block top at z = 3 for x >= 0.5.
    std::vector<vec3> mesh = flatSquare(-10, -10, 0.5f, 10, 0);
    const std::vector<vec3> block = flatSquare(0.5f, -10, 10, 10, 3);
    mesh.insert(mesh.end(), block.begin(), block.end());
    const BVH bvh(mesh);

    const std::vector<float> zeros(9, 0.0f);
    // Column 2 (the +x side) lies outside the tool.
    const std::vector<float> noRight = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    // A rounded tip: the centre reaches lowest.
    const std::vector<float> rounded = {0.5f, 0.8f, 0.5f, 0.8f, 1, 0.8f, 0.5f, 0.8f, 0.5f};
    struct Case
    {
        const char* name;
        const std::vector<float>& knife;
        float x;
        float centre;
        float expected;
    };
    const Case cases[] = {
        {"over the floor", zeros, -3.0f, 0.0f, 0.0f},
        {"edge cell reaches the block", zeros, 0.0f, 0.0f, 3.0f},
        {"cell outside the tool is ignored", noRight, 0.0f, 0.0f, 0.0f},
        {"knife values raise the tool, centre value lowers it", rounded, -3.0f, 1.0f, 0.0f},
        {"rounded tip over the block edge", rounded, 0.0f, 1.0f, 2.8f},
    };
    for (const Case& c : cases) {
        const std::vector<ray> rays = {{vec3(c.x, 0, 0), vec3(0, 0, -1)}};
        float out = -99.0f;
        bvh.IntersectCPUArray(rays, c.knife.data(), 3, 3, 1.0f, 10.0f, -50.0f, c.centre, &out);
        EXPECT_FLOAT_EQ(out, c.expected) << c.name;
    }

    // The documented example: 3 x 3 zeros, spacing 1, over a flat surface at 5.
    const BVH flat(flatSquare(-10, -10, 10, 10, 5));
    const std::vector<ray> down = {{vec3(0, 0, 0), vec3(0, 0, -1)},
                                   {vec3(50, 50, 0), vec3(0, 0, -1)}};
    float out[2] = {};
    flat.IntersectCPUArray(down, zeros.data(), 3, 3, 1.0f, 10.0f, -50.0f, 0.0f, out);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[1], -50.0f); // nothing below: height_min
    // No knife cells at all: height_min.
    flat.IntersectCPUArray(down, zeros.data(), 0, 3, 1.0f, 10.0f, -50.0f, 0.0f, out);
    EXPECT_FLOAT_EQ(out[0], -50.0f);
}

// The drop-cutter query stops a cell's cast short where no hit could raise
// the height found so far: its answers are bit for bit those of casting
// every cell to its nearest hit (by the brute-force loop), over smooth
// bumps and over steps with vertical walls, for a ball's knife and for
// knife values in no order, with cells off the tool and rays off the mesh.
TEST(BvhCpu, DropCutterQueryMatchesEveryCellCastToItsNearestHit)
{
    const int size = 9;
    const float step = 0.25f, heightMax = 20.0f, heightMin = -50.0f;
    std::vector<float> ball(size * size), scattered(size * size);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-0.3f, 1.5f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x - size / 2) * step, dy = float(y - size / 2) * step;
            const float r = 1.0f, d2 = dx * dx + dy * dy;
            ball[std::size_t(y * size + x)] = d2 <= r * r ? r - std::sqrt(r * r - d2) : -1.0f;
            scattered[std::size_t(y * size + x)] = value(rng);
        }
    const float half = float(size - 1) * step * 0.5f;
    for (const std::vector<vec3>& mesh : {bumpySurface(24, 12.0f), steppedTerrain(12, 3)}) {
        const BVH bvh(mesh);
        std::vector<ray> rays;
        for (float y = -1.0f; y <= 13.0f; y += 0.37f)
            for (float x = -1.0f; x <= 13.0f; x += 0.41f)
                rays.push_back({vec3(x, y, 0), vec3(0, 0, -1)});
        for (const std::vector<float>* knife : {&ball, &scattered}) {
            std::vector<float> out(rays.size());
            bvh.IntersectCPUArray(rays, knife->data(), size, size, step, heightMax, heightMin, 0.5f,
                                  out.data());
            int hits = 0;
            for (std::size_t r = 0; r < rays.size(); ++r) {
                float best = -BVHImp::kNoHit;
                for (int ky = 0; ky < size; ++ky)
                    for (int kx = 0; kx < size; ++kx) {
                        const float k = (*knife)[std::size_t(ky * size + kx)];
                        if (!(k >= 0.0f))
                            continue;
                        const vec3 origin(rays[r].origin.x - half + float(kx) * step,
                                          rays[r].origin.y - half + float(ky) * step, heightMax);
                        const float d = bruteForceDistance(bvh, {origin, rays[r].direction});
                        if (d >= 0.0f)
                            best = std::max(best, heightMax - d + k);
                    }
                const float expected = best != -BVHImp::kNoHit ? best - 0.5f : heightMin;
                hits += expected != heightMin;
                ASSERT_EQ(out[r], expected)
                    << "ray " << r << " at " << rays[r].origin.x << " " << rays[r].origin.y;
            }
            EXPECT_GT(hits, 100);
        }
    }
}
