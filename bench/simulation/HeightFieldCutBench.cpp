// Cutting steps into a 3000 x 3000 height field: the simulation's step cut,
// which visits only the box around each step, beside a brute-force cut that
// takes the minimum over every cell of the map per step. Its own main
// prints the time per step of both and their ratio.

#include "bench/support/RatioReporter.h"
#include "simulation/heightfield/CDLOD.h"
#include "simulation/heightfield/HeightFieldCut.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCells = 3000;
// The last row of the zigzag is 100 + 19 * 140 = 2760, so the path stays on the map. With more
// than 21 steps it would leave it: the 22nd end is at 3040.
constexpr int kSteps = 20;

// The end of one step. Its start is not stored: it is the end before it, or cell (100, 100) for
// the first step, which both benchmarks set for themselves.
struct StepEnd
{
    int x, y;
    float z;
};

// A zigzag across the map, 2 mm cutter (20 cells) at -1 mm.
std::vector<StepEnd> zigzag()
{
    std::vector<StepEnd> ends;
    for (int i = 0; i < kSteps; ++i)
        ends.push_back({i % 2 == 0 ? 2900 : 100, 100 + i * 140, -1.0f});
    return ends;
}

ToolShape cutter()
{
    ToolShape tool;
    tool.toolType = 1;
    tool.diameter = 20.0;
    return tool;
}

void BM_Update01Steps(benchmark::State& state)
{
    CDLOD cdlod;
    cdlod.heightMap = new HeightMap(kCells, kCells, 100, false);
    cdlod.is4Axis = false;
    cdlod.tools = {cutter()};
    const std::vector<StepEnd> ends = zigzag();
    for (auto _ : state) {
        // The last position is static, so it outlives an iteration. Without this reset the next
        // zigzag would start where this one ended, at (100, 2760), and its first step would be
        // another cut.
        CDLOD::lastx = 100;
        CDLOD::lasty = 100;
        CDLOD::lastz = 0.0f;
        for (const StepEnd& e : ends)
            cdlod.update01(e.x, e.y, e.z, 0);
        cdlod.pendingValid = false;
        benchmark::DoNotOptimize(cdlod.heightMap->data);
    }
    // One item is one step, so the reported items per second are steps per second.
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// Nine million cells per step and 20 steps make 180 million surface evaluations in one iteration.
void BM_BruteForceMinimumSteps(benchmark::State& state)
{
    HeightMap map(kCells, kCells, 100, false);
    const ToolShape tool = cutter();
    const float radius = static_cast<float>(0.5 * tool.diameter);
    const std::vector<StepEnd> ends = zigzag();
    for (auto _ : state) {
        int px = 100, py = 100;
        for (const StepEnd& e : ends) {
            // The vector runs from the end back to the start, so s is 0 at the end and 1 at the
            // start. For the first step dx is -2800, and the cell at x = 1500 gets s = 0.5.
            const float dx = static_cast<float>(px - e.x), dy = static_cast<float>(py - e.y);
            const float l2 = dx * dx + dy * dy;
            for (int y = 0; y < kCells; ++y)
                for (int x = 0; x < kCells; ++x) {
                    float s = l2 < 1e-6f ? 0.0f : ((x - e.x) * dx + (y - e.y) * dy) / l2;
                    s = std::clamp(s, 0.0f, 1.0f);
                    const float d = std::hypot(x - (e.x + s * dx), y - (e.y + s * dy));
                    const float v = HeightFieldCut::cutterSurface(tool, d, radius, e.z);
                    float& cell = map.data[static_cast<std::size_t>(y) * kCells + x];
                    cell = std::min(cell, v);
                }
            px = e.x;
            py = e.y;
        }
        benchmark::DoNotOptimize(map.data);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

} // namespace

BENCHMARK(BM_Update01Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceMinimumSteps)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double own = reporter.timeOf("BM_Update01Steps");
    const double brute = reporter.timeOf("BM_BruteForceMinimumSteps");
    // The times are divisors here. They are in milliseconds, so 20 steps in 4 ms print as 5000
    // steps/s.
    if (own > 0.0 && brute > 0.0)
        std::printf("%d steps on %d x %d cells: step cut %.3f ms (%.0f steps/s), brute force "
                    "%.3f ms (%.1f steps/s), ratio brute force / step cut %.1f\n",
                    kSteps, kCells, kCells, own, kSteps * 1000.0 / own, brute,
                    kSteps * 1000.0 / brute, brute / own);
    // The row of the run's summary table.
    reporter.summarize("step cut on 3000 x 3000 cells vs brute-force minimum", "BM_Update01Steps",
                       "BM_BruteForceMinimumSteps");
    benchmark::Shutdown();
    return 0;
}
