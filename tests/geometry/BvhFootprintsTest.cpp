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
