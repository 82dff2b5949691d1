// The drop-cutter footprint query (BVH::IntersectCPUArray with a knife
// map) against its peer in the same run: every cell of the footprint cast
// down the tree on its own and the highest kept, on one thread each, over
// a wavy surface with a raised plate on it (slopes, level faces, walls).
// Counters give both times, their ratio (ours / peer) and the share of
// rays whose answers agree to the bit.
#include "bench/support/BenchSummary.h"
#include "geometry/Bvh.h"
#include "geometry/BvhFootprintCells.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kSize = 60.0f;
constexpr int kGrid = 160; // 160 x 160 quads of the surface
constexpr float kTop = 20.0f;
constexpr float kBottom = -10.0f;
constexpr float kStep = 0.05f;

void addQuad(std::vector<glm::vec3>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    v.insert(v.end(), {a, b, c, a, c, d});
}

const std::vector<glm::vec3>& surface()
{
    static const std::vector<glm::vec3> v = [] {
        std::vector<glm::vec3> out;
        const auto height = [](float x, float y) {
            return 3.0f + std::sin(x * 0.37f) * std::cos(y * 0.23f);
        };
        const float step = kSize / float(kGrid);
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const float x0 = float(i) * step, y0 = float(j) * step;
                const float x1 = x0 + step, y1 = y0 + step;
                addQuad(out, {x0, y0, height(x0, y0)}, {x1, y0, height(x1, y0)},
                        {x1, y1, height(x1, y1)}, {x0, y1, height(x0, y1)});
            }
        // A plate standing on it, its top level, its walls upright.
        const float a = 20.0f, b = 40.0f, top = 6.0f, low = 0.0f;
        addQuad(out, {a, a, top}, {b, a, top}, {b, b, top}, {a, b, top});
        addQuad(out, {a, a, low}, {b, a, low}, {b, a, top}, {a, a, top});
        addQuad(out, {b, a, low}, {b, b, low}, {b, b, top}, {b, a, top});
        addQuad(out, {b, b, low}, {a, b, low}, {a, b, top}, {b, b, top});
        addQuad(out, {a, b, low}, {a, a, low}, {a, a, top}, {a, b, top});
        return out;
    }();
    return v;
}

// A ball (or a flat end) of `radius` on a grid of kStep, its knife values
// lifted by `lift`; negative outside the tool.
std::vector<float> knife(float radius, bool ball, float lift, int& cells)
{
    cells = 2 * int(std::ceil(radius / kStep)) + 1;
    std::vector<float> k;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const float dx = (float(x) - float(cells - 1) * 0.5f) * kStep;
            const float dy = (float(y) - float(cells - 1) * 0.5f) * kStep;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= radius * radius)
                k.push_back(-1.0f);
            else
                k.push_back(ball ? radius - std::sqrt(radius * radius - d2) + lift : lift);
        }
    return k;
}

// Every cell cast on its own, the highest kept: the peer.
std::vector<float> everyCellCast(const BVHImp::BVH& bvh, const std::vector<glm::ray>& rays,
                                 const std::vector<float>& map, int cells, float lift)
{
    const float half = float(cells - 1) * kStep * 0.5f;
    std::vector<float> out(rays.size(), kBottom);
    std::vector<glm::ray> casts;
    std::vector<float> knives, distances;
    for (std::size_t r = 0; r < rays.size(); ++r) {
        casts.clear();
        knives.clear();
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                const float k = map[std::size_t(y * cells + x)];
                if (!(k >= 0.0f))
                    continue;
                casts.push_back({glm::vec3(rays[r].origin.x + 0.0f - half + float(x) * kStep,
                                           rays[r].origin.y + 0.0f - half + float(y) * kStep, kTop),
                                 rays[r].direction});
                knives.push_back(k);
            }
        distances.assign(casts.size(), -1.0f);
        bvh.IntersectCPUArray(casts, distances.data());
        float best = -1e30f;
        for (std::size_t c = 0; c < casts.size(); ++c)
            if (distances[c] >= 0.0f)
                best = std::max(best, kTop - distances[c] + knives[c]);
        if (best != -1e30f)
            out[r] = best - lift;
    }
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Our query beside a peer over the same rays, on one thread: the last
// iteration's seconds of each. The ray count, the ratio and the share of
// rays whose answers agree to the bit go into the row's counters.
struct PeerRun
{
    double ours = 0.0;
    double peer = 0.0;
};

template <typename PeerCast>
PeerRun timeBesidePeer(benchmark::State& state, const BVHImp::BVH& bvh,
                       const std::vector<glm::ray>& rays, const std::vector<float>& map, int cells,
                       float lift, PeerCast peerCast)
{
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    PeerRun run;
    std::vector<float> out(rays.size(), 0.0f), expected;
    for (auto _ : state) {
        BVHImp::forgetFootprintDrops();
        auto start = std::chrono::steady_clock::now();
        bvh.IntersectCPUArray(rays, map.data(), cells, cells, kStep, kTop, kBottom, lift,
                              out.data());
        run.ours = secondsSince(start);
        start = std::chrono::steady_clock::now();
        expected = peerCast();
        run.peer = secondsSince(start);
        benchmark::DoNotOptimize(out.data());
    }
    omp_set_num_threads(threads);
    std::size_t agree = 0;
    for (std::size_t r = 0; r < rays.size(); ++r)
        agree += std::memcmp(&out[r], &expected[r], sizeof(float)) == 0 ? 1 : 0;
    state.counters["rays"] = double(rays.size());
    state.counters["ratio"] = run.ours / run.peer;
    state.counters["agreeing_rays"] = double(agree) / double(rays.size());
    return run;
}

void BM_FootprintDropOursVsEveryCellCast(benchmark::State& state)
{
    const float radius = float(state.range(0)) * 0.5f;
    const bool ball = state.range(1) != 0;
    const BVHImp::BVH bvh(surface());
    int cells = 0;
    const float lift = 0.5f;
    const std::vector<float> map = knife(radius, ball, lift, cells);
    // Rays along a diagonal raster over the plate's edge and the slopes.
    std::vector<glm::ray> rays;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(10.0f, 50.0f);
    const int count = ball && radius > 2.0f ? 1200 : 6000;
    for (int i = 0; i < count; ++i)
        rays.push_back({glm::vec3(pos(rng), pos(rng), 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)});
    const PeerRun run = timeBesidePeer(state, bvh, rays, map, cells, lift,
                                       [&] { return everyCellCast(bvh, rays, map, cells, lift); });
    const double ours = run.ours, peer = run.peer;
    state.counters["cells"] = double(cells * cells);
    state.counters["ours_s"] = ours;
    state.counters["every_cell_s"] = peer;
    addSummaryRow(std::string("footprint drop, ") + (ball ? "ball " : "flat end ") +
                      std::to_string(int(state.range(0))) + " mm",
                  ours * 1e3, peer * 1e3, timedOneAfterTheOther(1), timedOneAfterTheOther(1));
}

// Each ray walked on its own, highest box first, from its middle cell's
// hit: the walk before rays side by side shared their leaves.
std::vector<float> eachRayOnItsOwn(const BVHImp::BVH& bvh, const std::vector<glm::ray>& rays,
                                   const std::vector<float>& map, int cells, float lift)
{
    const std::vector<BVHImp::FootprintLayer> layers{{map.data(), cells, cells, {}}};
    const BVHImp::FootprintCells all = BVHImp::footprintCells(layers, kStep);
    const BVHImp::FootprintGrids grids = BVHImp::footprintGrids(layers, kStep);
    const BVHImp::FootprintCell& middle = all.cells.front();
    std::vector<float> out(rays.size(), kBottom);
    for (std::size_t r = 0; r < rays.size(); ++r) {
        BVHImp::FootprintDrop seed;
        const glm::ray cast{
            glm::vec3(rays[r].origin.x + middle.shiftX - middle.halfW + middle.cellX,
                      rays[r].origin.y + middle.shiftY - middle.halfH + middle.cellY, kTop),
            rays[r].direction};
        float d = 0.0f;
        if (bvh.IntersectCPU(cast, &d))
            seed = {kTop - d + middle.knife, 1u};
        const BVHImp::FootprintDrop drop =
            BVHImp::dropOverTriangles(bvh, rays[r].origin, grids, kTop, seed);
        if (drop.best != -BVHImp::kNoHit)
            out[r] = std::max(kBottom, drop.best - lift);
    }
    return out;
}

// Rays along a pass, as a raster asks them: ours walks sixteen side by
// side over the leaves gathered under them once; the peer walks each ray
// on its own.
void BM_FootprintRaysTogetherVsEachOnItsOwn(benchmark::State& state)
{
    const float radius = float(state.range(0)) * 0.5f;
    const BVHImp::BVH bvh(surface());
    int cells = 0;
    const float lift = 0.5f;
    const std::vector<float> map = knife(radius, true, lift, cells);
    std::vector<glm::ray> rays;
    for (int row = 0; row < 12; ++row)
        for (int k = 0; k < 800; ++k)
            rays.push_back({glm::vec3(10.0f + 0.05f * float(k), 12.0f + 3.0f * float(row), 0.0f),
                            glm::vec3(0.0f, 0.0f, -1.0f)});
    const PeerRun run = timeBesidePeer(state, bvh, rays, map, cells, lift, [&] {
        return eachRayOnItsOwn(bvh, rays, map, cells, lift);
    });
    const double ours = run.ours, peer = run.peer;
    state.counters["ours_s"] = ours;
    state.counters["each_on_its_own_s"] = peer;
    addSummaryRow("footprint rays together, ball " + std::to_string(int(state.range(0))) + " mm",
                  ours * 1e3, peer * 1e3, timedOneAfterTheOther(1), timedOneAfterTheOther(1));
}

} // namespace

// Diameter in mm, ball (1) or flat end (0): the tools of the guided roads.
BENCHMARK(BM_FootprintDropOursVsEveryCellCast)
    ->Args({6, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Ball diameter in mm.
BENCHMARK(BM_FootprintRaysTogetherVsEachOnItsOwn)
    ->Arg(6)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
