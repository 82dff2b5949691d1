// Relief regions and run linking beside plain references:
// - the relief outline of a terrain of 1 002 528 triangles (the loops of its
//   upward triangles, united and reduced) beside one raw Clipper 1 union of
//   the same triangles on the same grid, which yields the same outline;
// - the nearest-end ordering of 10 000 runs beside a plain loop that picks
//   the nearest end by the same rules (the two orders are checked equal).
#include "bench/toolpath/ReliefRegionBench.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/PocketPasses.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr int kRegionCells = 708; // 708 x 708 x 2 = 1 002 528 triangles
constexpr float kRegionSize = 100.0f;
constexpr int kRunCount = 10000;
// Clipper 1 works on integers: the outline's grid of 1/128 mm, as the
// relief union's precision of 2 decimals gives.
constexpr double kClipperGrid = 128.0;

// The product of sine and cosine stays within -1 and 1, so heights lie between 3 and 5 mm. With
// one height for each x and y the surface cannot fold over, and from above its outline is the
// plain square.
float regionTerrainHeight(float x, float y)
{
    return 4.0f + std::sin(x * 0.21f) * std::cos(y * 0.17f);
}

struct RegionTerrain
{
    std::vector<glm::vec3> corners; // a grid of (cells + 1)^2 points
    std::vector<uint32_t> indices;  // two up-facing triangles a cell
};

const RegionTerrain& regionTerrain()
{
    // Built on the first call and kept for the whole process. Both outline benchmarks call this
    // before their loops, so the building is not timed.
    static const RegionTerrain t = [] {
        RegionTerrain out;
        const int n = kRegionCells + 1;
        const float step = kRegionSize / float(kRegionCells);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float x = float(i) * step, y = float(j) * step;
                out.corners.emplace_back(x, y, regionTerrainHeight(x, y));
            }
        for (int j = 0; j < kRegionCells; ++j)
            for (int i = 0; i < kRegionCells; ++i) {
                // The corners run anticlockwise seen from above, which makes both triangles face
                // up. A row holds n = 709 points, so the first cell has a = 0, b = 1, c = 710 and
                // d = 709, giving the triangles 0, 1, 710 and 0, 710, 709.
                const auto a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n) + 1,
                           d = a + uint32_t(n);
                out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
            }
        return out;
    }();
    return t;
}

void BM_ReliefOutlineTerrain(benchmark::State& state)
{
    Scene scene;
    auto* geometry = new Geometry();
    geometry->position.data = regionTerrain().corners;
    geometry->indices.data = regionTerrain().indices;
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    scene.add(mesh);
    ReliefGenerator generator(&scene);
    for (auto _ : state) {
        glm::AABB box;
        const std::vector<glm::polygon> outline =
            generator.getSelectedMeshesPolygonNew({mesh}, box);
        // Checks the number of polygons only, not their shape: an outline in several pieces, or
        // none at all, marks the run as failed.
        if (outline.size() != 1)
            state.SkipWithError("the terrain gave no single outline");
        benchmark::DoNotOptimize(outline);
    }
}

void BM_ReliefOutlineClipper1Union(benchmark::State& state)
{
    const RegionTerrain& t = regionTerrain();
    // Rounds to the nearest grid point. Cells are 100 / 708 = 0.1412 mm wide, about 18.08 grid
    // units, so neighbouring corners stay apart: the second column lands on 18 and x = 100 on
    // 12800. Triangles that share a corner round the same value to the same integer, so no gap
    // opens between them.
    const auto grid = [](float v) {
        return ClipperLib::cInt(std::llround(double(v) * kClipperGrid));
    };
    for (auto _ : state) {
        // The conversion to integer paths is inside the timed loop, so the reference pays for
        // reading the mesh as well as for the union.
        ClipperLib::Paths triangles;
        triangles.reserve(t.indices.size() / 3);
        for (std::size_t k = 0; k + 2 < t.indices.size(); k += 3) {
            ClipperLib::Path tri;
            for (std::size_t c = k; c < k + 3; ++c) {
                const glm::vec3& p = t.corners[t.indices[c]];
                tri.push_back({grid(p.x), grid(p.y)});
            }
            triangles.push_back(std::move(tri));
        }
        ClipperLib::Clipper clipper;
        clipper.AddPaths(triangles, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        // All triangles wind the same way, so non-zero filling joins the ground they cover. Holes
        // come back as paths of their own, so the count of one below rules out holes as well as
        // separate islands.
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        if (united.size() != 1)
            state.SkipWithError("the raw union gave no single outline");
        benchmark::DoNotOptimize(united);
    }
}

// Runs of two points scattered over a 200 mm square, the same every run.
std::vector<fbvh::LinkRun> scatteredRuns()
{
    std::vector<fbvh::LinkRun> runs;
    uint32_t seed = 12345u;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; the result runs from 0
        // up to but not including 200. A shifted value of 8388608 gives 0.5 * 200 = 100.
        return float(seed >> 8) / float(1u << 24) * 200.0f;
    };
    for (int i = 0; i < kRunCount; ++i) {
        fbvh::LinkRun run;
        run.start = glm::vec4(next(), next(), 0.0f, 0.0f);
        // The end lies less than 10 mm further along x and y, as 200 * 0.05 = 10, so an end may
        // pass the square's edge.
        run.end = run.start + glm::vec4(next() * 0.05f, next() * 0.05f, 0.0f, 0.0f);
        run.points = {run.start, run.end};
        runs.push_back(run);
    }
    return runs;
}

// The plain reference: every step scans all runs for the nearest end, with
// the same tie rules (lower index, start before end).
std::vector<std::pair<std::size_t, bool>> plainNearestOrder(const std::vector<fbvh::LinkRun>& runs)
{
    std::vector<std::pair<std::size_t, bool>> order;
    std::vector<char> done(runs.size(), 0);
    // Run 0 is placed first and forward without a search, so runs must not be empty.
    order.emplace_back(0, false);
    done[0] = 1;
    glm::vec4 at = runs[0].end;
    for (std::size_t placed = 1; placed < runs.size(); ++placed) {
        double best = std::numeric_limits<double>::max();
        std::size_t index = 0;
        bool reversed = false;
        for (std::size_t j = 0; j < runs.size(); ++j) {
            if (done[j])
                continue;
            const float gx = at.x - runs[j].start.x, gy = at.y - runs[j].start.y;
            const float hx = at.x - runs[j].end.x, hy = at.y - runs[j].end.y;
            // The gaps are worked out in float and widened only afterwards. Working in double
            // could settle nearly equal distances another way and change the order that
            // BM_SortRunsNearest checks against.
            const double g = std::sqrt(gx * gx + gy * gy), h = std::sqrt(hx * hx + hy * hy);
            // Strict comparisons give the tie rules. From (0, 0), a run from (3, 4) to (0, 5) is 5
            // away at both ends and is taken forward, and a later run at distance 5 does not
            // replace it.
            const double d = h < g ? h : g;
            if (d < best) {
                best = d;
                index = j;
                reversed = h < g;
            }
        }
        done[index] = 1;
        order.emplace_back(index, reversed);
        at = reversed ? runs[index].start : runs[index].end;
    }
    return order;
}

void BM_SortRunsNearest(benchmark::State& state)
{
    const std::vector<fbvh::LinkRun> runs = scatteredRuns();
    const std::vector<std::pair<std::size_t, bool>> reference = plainNearestOrder(runs);
    for (auto _ : state) {
        const std::vector<fbvh::LinkRun> sorted = fbvh::sortSegmentsByNearest(runs);
        state.PauseTiming();
        bool equal = sorted.size() == reference.size();
        for (std::size_t i = 0; equal && i < sorted.size(); ++i) {
            const fbvh::LinkRun& r = runs[reference[i].first];
            // A reversed run is expected with its ends swapped: its start must be the input's end.
            // The comparison is exact, so the sort has to hand the coordinates back unchanged.
            const glm::vec4 start = reference[i].second ? r.end : r.start;
            equal = sorted[i].start == start && sorted[i].reversed == reference[i].second;
        }
        if (!equal)
            state.SkipWithError("the orders differ");
        state.ResumeTiming();
    }
}

void BM_SortRunsPlainLoop(benchmark::State& state)
{
    const std::vector<fbvh::LinkRun> runs = scatteredRuns();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainNearestOrder(runs));
}

} // namespace

BENCHMARK(BM_ReliefOutlineTerrain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefOutlineClipper1Union)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRunsNearest)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRunsPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void printReliefRegionRatios(const RatioReporter& reporter)
{
    // A benchmark that did not run has no entry and reads as 0, which makes ratio print no line
    // instead of dividing by zero.
    const auto time = [&](const char* name) {
        const auto it = reporter.times.find(name);
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        // Below 1 the first is faster: 50 ms against 200 ms prints 0.250.
        const double a = time(ours), b = time(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    ratio("relief outline of 1 M triangles, ours / Clipper 1 union", "BM_ReliefOutlineTerrain",
          "BM_ReliefOutlineClipper1Union");
    ratio("nearest-end order of 10 000 runs, ours / plain loop", "BM_SortRunsNearest",
          "BM_SortRunsPlainLoop");
    // The rows of the run's summary table.
    reporter.summarize("relief outline of 1 M triangles vs Clipper 1 union",
                       "BM_ReliefOutlineTerrain", "BM_ReliefOutlineClipper1Union");
    reporter.summarize("nearest-end order of 10 000 runs vs plain loop", "BM_SortRunsNearest",
                       "BM_SortRunsPlainLoop");
}
