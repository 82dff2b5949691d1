// A drop-cutter query over several footprints walks all their cells at
// once, each cast cut short by the best height of every footprint so far:
// its answers are bit for bit the highest of one query a footprint, also
// where a footprint off the model's edge meets nothing and so answers the
// bottom height.
#include "tests/geometry/BvhTestMeshes.h"
#include "tests/geometry/FootprintLayerCases.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace footprintlayers;

namespace {

struct LayerCase
{
    std::string name;
    std::vector<glm::vec3> mesh;
    float bottom; // the answer where nothing lies below
};

std::vector<LayerCase> layerCases()
{
    std::vector<LayerCase> cases;
    for (unsigned seed : {3u, 8u, 21u}) {
        // Below every step, and amid them: there a footprint that meets
        // nothing raises the answer of those that stand on a low step.
        cases.push_back(
            {"steps seed " + std::to_string(seed), geometry_test::steppedTerrain(8, seed), -5.0f});
        cases.push_back({"steps seed " + std::to_string(seed) + ", bottom amid them",
                         geometry_test::steppedTerrain(8, seed), 2.5f});
    }
    cases.push_back({"bumps", geometry_test::bumpySurface(16, 8.0f), 1.2f});
    return cases;
}

} // namespace

TEST(FootprintLayers, OneWalkAnswersTheHighestOfOneQueryAFootprint)
{
    const RefiningLayers r = refiningLayers();
    // Also with a layer without a map, which meets nothing anywhere.
    std::vector<BVHImp::FootprintLayer> withEmpty = r.layers;
    withEmpty.push_back({nullptr, 0, 0, {}});
    const std::vector<BVHImp::FootprintLayer>* const sets[] = {&r.layers, &withEmpty};
    const std::vector<glm::ray> rays = downGrid(37, -1.5f, 9.5f); // runs off every edge
    for (const LayerCase& c : layerCases())
        for (const std::vector<BVHImp::FootprintLayer>* layers : sets) {
            const BVHImp::BVH bvh(c.mesh);
            const std::vector<float> expected =
                highestOfSingleQueries(bvh, rays, *layers, c.bottom, r.lift);
            std::vector<float> out(rays.size(), 0.0f);
            bvh.IntersectCPUFootprints(rays, *layers, kStep, kTop, c.bottom, r.lift, out.data());
            const long at = firstDifferentBits(out, expected);
            EXPECT_EQ(at, -1) << c.name << ", " << layers->size()
                              << " layers: " << out[std::size_t(std::max(at, 0L))] << " for "
                              << expected[std::size_t(std::max(at, 0L))];
        }
}

TEST(FootprintLayers, OneLayerWithoutCellsAnswersTheBottomAndMoreThan32AreRefused)
{
    const BVHImp::BVH bvh(geometry_test::flatSquare(-5, -5, 5, 5, 2));
    const std::vector<glm::ray> rays = downGrid(3, -1.0f, 1.0f);
    const std::vector<float> outside(9, -1.0f);
    std::vector<float> out(rays.size(), 0.0f);
    bvh.IntersectCPUFootprints(rays, {{outside.data(), 3, 3, {}}}, kStep, kTop, -4.0f, 0.0f,
                               out.data());
    EXPECT_EQ(out, std::vector<float>(rays.size(), -4.0f));

    const std::vector<float> zeros(9, 0.0f);
    const std::vector<BVHImp::FootprintLayer> many(33, {zeros.data(), 3, 3, {}});
    EXPECT_THROW(bvh.IntersectCPUFootprints(rays, many, kStep, kTop, -4.0f, 0.0f, out.data()),
                 std::invalid_argument);
}

// The walk meets the triangles under the footprint and skips every cell
// and triangle that cannot raise the best height: over seeded terrains,
// bumps and a footprint half off the model, with balls of several sizes
// and a flat end, its answers are bit for bit those of every cell cast in
// full.
TEST(FootprintLayers, TheWalkAnswersAsEveryCellCastInFull)
{
    struct Knife
    {
        const char* name;
        int cells;
        float radius; // 0: a flat end
    };
    const Knife knives[] = {{"ball 1", 9, 1.0f}, {"ball 2.5", 21, 2.5f}, {"flat 1.5", 13, 0.0f}};
    const std::vector<glm::ray> rays = downGrid(29, -2.5f, 10.5f); // runs off every edge
    for (const LayerCase& c : layerCases())
        for (const Knife& k : knives) {
            std::vector<float> map = k.radius > 0.0f
                                         ? ballKnife(k.cells, k.radius, {}, 0.5f)
                                         : std::vector<float>(std::size_t(k.cells * k.cells), 0.5f);
            const float half = float(k.cells - 1) * kStep * 0.5f;
            const BVHImp::BVH bvh(c.mesh);
            std::vector<float> out(rays.size(), 0.0f);
            bvh.IntersectCPUArray(rays, map.data(), k.cells, k.cells, kStep, kTop, c.bottom, 0.5f,
                                  out.data());
            std::vector<float> expected(rays.size(), c.bottom);
            for (std::size_t r = 0; r < rays.size(); ++r) {
                float best = -1e30f;
                for (int y = 0; y < k.cells; ++y)
                    for (int x = 0; x < k.cells; ++x) {
                        const float knife = map[std::size_t(y * k.cells + x)];
                        if (!(knife >= 0.0f))
                            continue;
                        const glm::ray cast{
                            glm::vec3(rays[r].origin.x + 0.0f - half + float(x) * kStep,
                                      rays[r].origin.y + 0.0f - half + float(y) * kStep, kTop),
                            rays[r].direction};
                        float t = 0.0f;
                        if (bvh.IntersectCPU(cast, &t))
                            best = std::max(best, kTop - t + knife);
                    }
                if (best != -1e30f)
                    expected[r] = best - 0.5f;
            }
            const long at = firstDifferentBits(out, expected);
            EXPECT_EQ(at, -1) << c.name << ", " << k.name << ": "
                              << out[std::size_t(std::max(at, 0L))] << " for "
                              << expected[std::size_t(std::max(at, 0L))];
        }
}
