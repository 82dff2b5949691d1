// BVH queries through OpenCL (PoCL) against the processor on the same batches.
#include "geometry/gpu/BvhDiagnostics.h"
#include "tests/geometry/BvhTestMeshes.h"
#include "tests/geometry/FootprintLayerCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace geometry_test;
using BVHImp::BVH;
using glm::ray;
using glm::vec3;

namespace {

void expectClose(const std::vector<float>& gpu, const std::vector<float>& cpu, float tol)
{
    ASSERT_EQ(gpu.size(), cpu.size());
    int differing = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        if (!(std::fabs(gpu[i] - cpu[i]) <= tol) && differing++ < 5)
            ADD_FAILURE() << "index " << i << ": gpu " << gpu[i] << ", cpu " << cpu[i];
    }
}

std::vector<ray> downwardGrid(int n, float size, float z)
{
    std::vector<ray> rays;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            rays.push_back({vec3(size * float(i) / float(n - 1), size * float(j) / float(n - 1), z),
                            vec3(0, 0, -1)});
    return rays;
}

// A 5 x 5 ball-nose-like footprint: cells outside the disc are negative.
std::vector<float> roundKnife(int n, float step)
{
    std::vector<float> k;
    const float r = float(n - 1) * 0.5f * step;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) - float(n - 1) * 0.5f) * step;
            const float dy = (float(y) - float(n - 1) * 0.5f) * step;
            const float d2 = dx * dx + dy * dy;
            k.push_back(d2 > r * r ? -1.0f : r - std::sqrt(r * r - d2));
        }
    }
    return k;
}

class BvhOcl : public testing::Test
{
protected:
    void SetUp() override
    {
        bvh.initGPU();
        ASSERT_TRUE(bvh.hasGPU()) << "no OpenCL device";
    }
    BVH bvh{bumpySurface(40, 20.0f)};
    const BVH cpuOnly{bumpySurface(40, 20.0f)}; // never initialised: processor fallback
};

} // namespace

TEST_F(BvhOcl, PlainArrayMatchesProcessor)
{
    std::vector<ray> rays = randomRays(3000, 21);
    const std::vector<ray> grid = downwardGrid(30, 20.0f, 10.0f);
    rays.insert(rays.end(), grid.begin(), grid.end());
    std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 0.0f);
    EXPECT_TRUE(bvh.IntersectGPUArray(rays, gpu.data()));
    bvh.IntersectCPUArray(rays, cpu.data());
    expectClose(gpu, cpu, 1e-4f);
    EXPECT_EQ(std::count(gpu.begin(), gpu.end(), -1.0f), std::count(cpu.begin(), cpu.end(), -1.0f));
}

TEST_F(BvhOcl, DropCutterMatchesProcessor)
{
    const std::vector<ray> rays = downwardGrid(25, 22.0f, 0.0f); // edges run off the surface
    const std::vector<float> knife = roundKnife(5, 0.25f);
    std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 0.0f);
    EXPECT_TRUE(
        bvh.IntersectGPUArray(rays, knife.data(), 5, 5, 0.25f, 50.0f, -3.0f, 0.5f, gpu.data()));
    bvh.IntersectCPUArray(rays, knife.data(), 5, 5, 0.25f, 50.0f, -3.0f, 0.5f, cpu.data());
    expectClose(gpu, cpu, 1e-4f);

    // The flat example and a ray with nothing below it.
    BVH flat(flatSquare(-10, -10, 10, 10, 5));
    flat.initGPU();
    const std::vector<float> zeros(9, 0.0f);
    const std::vector<ray> two = {{vec3(0, 0, 0), vec3(0, 0, -1)},
                                  {vec3(40, 0, 0), vec3(0, 0, -1)}};
    float out[2] = {};
    EXPECT_TRUE(flat.IntersectGPUArray(two, zeros.data(), 3, 3, 1.0f, 10.0f, -7.0f, 0.0f, out));
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[1], -7.0f);
}

TEST_F(BvhOcl, DepthMapMatchesProcessor)
{
    for (auto [w, h] : {std::pair{33, 17}, std::pair{1, 9}, std::pair{9, 1}}) {
        std::vector<float> gpu(size_t(w * h), 0.0f), cpu(size_t(w * h), 0.0f);
        EXPECT_TRUE(bvh.IntersectGPUDepthMap(w, h, gpu.data()));
        EXPECT_FALSE(cpuOnly.IntersectGPUDepthMap(w, h, cpu.data()));
        // Distances from height 1e6 carry the float resolution there (0.0625).
        expectClose(gpu, cpu, 0.125f);
        // A grid one cell wide or high samples the lower edge instead of
        // dividing by zero; the rays land on the surface (heights 1 to 3).
        const auto hits = std::count_if(gpu.begin(), gpu.end(), [](float v) {
            return v > 0.0f && std::fabs(1e6f - v - 2.0f) <= 1.1f;
        });
        EXPECT_GT(hits, long(gpu.size()) / 2) << w << "x" << h;
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(bvh.IntersectGPUDepthMap(4, 4, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error:depthmap is empty!\n");
}

TEST_F(BvhOcl, CylinderMatchesProcessor)
{
    // Tilted and vertical rays from above; knife 25 x 25 samples every other cell.
    std::vector<ray> rays;
    for (int i = 0; i < 200; ++i) {
        const float a = float(i) * 0.05f;
        rays.push_back({vec3(3 + float(i % 20) * 0.7f, 3 + float(i / 20) * 1.4f, 8),
                        glm::normalize(vec3(0.3f * std::cos(a), 0.3f * std::sin(a), -1))});
    }
    rays.push_back({vec3(10, 10, 8), vec3(0, 0, -1)});
    rays.push_back({vec3(10, 10, 8), vec3(0, 0, 1)}); // misses: height_min
    for (int n : {5, 25}) {
        const std::vector<float> knife = roundKnife(n, 2.0f / float(n));
        std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 0.0f);
        EXPECT_TRUE(bvh.IntersectGPUArrayCylinder(rays, knife.data(), n, n, 2.0f / float(n), 0.0f,
                                                  -9.0f, 0.0f, gpu.data()));
        EXPECT_FALSE(cpuOnly.IntersectGPUArrayCylinder(rays, knife.data(), n, n, 2.0f / float(n),
                                                       0.0f, -9.0f, 0.0f, cpu.data()));
        expectClose(gpu, cpu, 1e-4f);
        EXPECT_EQ(gpu.back(), -9.0f);
    }
}

TEST_F(BvhOcl, DeepTreeFitsTheKernelStack)
{
    // Uncapped, this tree would outgrow the kernels' 32-entry stack.
    std::vector<float> positions;
    BVH deep(exponentialChain(&positions));
    deep.initGPU();
    const std::vector<ray> rays = chainRays(positions);
    std::vector<float> gpu(rays.size(), 0.0f);
    EXPECT_TRUE(deep.IntersectGPUArray(rays, gpu.data()));
    for (size_t i = 0; i < rays.size(); ++i)
        EXPECT_NEAR(gpu[i], bruteForceDistance(deep, rays[i]), 1e-4f * std::max(1.0f, gpu[i])) << i;
}

TEST_F(BvhOcl, RadialRaysThroughSideEdgesHitTheNearSide)
{
    // The kernel's triangle and box tests are the processor's: a ray through
    // a shared edge of a closed cylinder never slips through to the far side.
    const float outside = 30.0f;
    for (int facets : {720, 4200}) {
        const FacetedCylinder f = facetedCylinder(facets);
        BVH tree(f.soup);
        tree.initGPU();
        const std::vector<ray> rays = raysThroughSideEdges(f, outside);
        std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 0.0f);
        EXPECT_TRUE(tree.IntersectGPUArray(rays, gpu.data()));
        tree.IntersectCPUArray(rays, cpu.data());
        int slipped = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            if (!reachesNearSide(f, outside, gpu[i]) && slipped++ == 0)
                ADD_FAILURE() << facets << " facets, ray " << i << ": distance " << gpu[i];
        }
        EXPECT_EQ(slipped, 0) << facets << " facets";
        expectClose(gpu, cpu, 1e-4f);
    }
}

// Several footprints in one walk, as the relief's refinement asks them:
// the device's answers are the processor's to the bit, over steps whose
// walls the shifted cells straddle, with rays off the edges and the bottom
// height amid the steps (where a footprint that meets nothing decides).
TEST(BvhOclFootprints, LayersMatchTheProcessorToTheBit)
{
    const footprintlayers::RefiningLayers r = footprintlayers::refiningLayers();
    const std::vector<ray> rays = footprintlayers::downGrid(37, -1.5f, 9.5f);
    for (unsigned seed : {3u, 8u})
        for (float bottom : {-5.0f, 2.5f}) {
            BVH bvh(steppedTerrain(8, seed));
            bvh.initGPU();
            ASSERT_TRUE(bvh.hasGPU()) << "no OpenCL device";
            std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 1.0f);
            EXPECT_TRUE(bvh.IntersectGPUFootprints(rays, r.layers, footprintlayers::kStep,
                                                   footprintlayers::kTop, bottom, r.lift,
                                                   gpu.data()));
            bvh.IntersectCPUFootprints(rays, r.layers, footprintlayers::kStep,
                                       footprintlayers::kTop, bottom, r.lift, cpu.data());
            EXPECT_EQ(footprintlayers::firstDifferentBits(gpu, cpu), -1)
                << "seed " << seed << ", bottom " << bottom;
        }
}

TEST_F(BvhOcl, ReleaseAndReinitialise)
{
    const std::vector<ray> rays = downwardGrid(5, 20.0f, 10.0f);
    std::vector<float> before(rays.size()), after(rays.size());
    EXPECT_TRUE(bvh.IntersectGPUArray(rays, before.data()));
    bvh.releaseGPU();
    EXPECT_FALSE(bvh.hasGPU());
    bvh.releaseGPU(); // no state: unchanged
    bvh.initGPU();
    EXPECT_TRUE(bvh.IntersectGPUArray(rays, after.data()));
    EXPECT_EQ(before, after);
}

TEST(BvhOclEmpty, EmptyHierarchyAnswersMisses)
{
    BVH empty(std::vector<vec3>{});
    empty.initGPU(); // nothing to upload
    const std::vector<ray> rays = {{vec3(0, 0, 5), vec3(0, 0, -1)}};
    const float knife[4] = {};
    float plain = 0.0f, drop = 0.0f, map[4] = {};
    empty.IntersectGPUArray(rays, &plain);
    empty.IntersectGPUArray(rays, knife, 2, 2, 1.0f, 10.0f, -5.0f, 0.0f, &drop);
    empty.IntersectGPUDepthMap(2, 2, map);
    EXPECT_EQ(plain, -1.0f);
    EXPECT_EQ(drop, -5.0f);
    EXPECT_EQ(map[3], -1.0f);
}
