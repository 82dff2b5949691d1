// Fitted pocket rings of the offset engine over a 200 x 150 mm region with
// 20 round islands (ring step 1 mm, first ring 1 mm in), with one thread
// and with all cores, beside raw Clipper 1 offsetting the same region to
// the same ring levels with the same round joins and chord error (no
// fitting: Clipper 1 has none). Prints the three times and their ratios.
#include "geometry/MathConstants.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PolygonPasses.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <omp.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0;
constexpr double kFirst = 1.0;
constexpr double kScale = 10000.0; // 10^-4 mm, the engine's offset grid

// The plate, counter-clockwise, then 20 islands (5 x 4 circles of radius 6
// with 200 points each), clockwise.
std::vector<glm::polygon> plateWithIslands()
{
    std::vector<glm::polygon> region;
    region.emplace_back(std::vector<glm::dvec2>{{0, 0}, {200, 0}, {200, 150}, {0, 150}});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            const glm::dvec2 centre(20.0 + 40.0 * column, 20.0 + 36.0 * row);
            std::vector<glm::dvec2> points;
            for (int i = 0; i < 200; ++i) {
                const double a = -2.0 * Math::kPi * i / 200;
                points.emplace_back(centre.x + 6.0 * std::cos(a), centre.y + 6.0 * std::sin(a));
            }
            region.emplace_back(points);
        }
    return region;
}

void BM_FittedPocketRings(benchmark::State& state)
{
    const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : omp_get_num_procs();
    const std::vector<glm::polygon> region = plateWithIslands();
    PathContant::working_height = -1.0;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    size_t rings = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        const std::vector<glm::polygon> levels =
            OffsetEngine::offsetRegionRings(region, -kStep, -kFirst, OffsetEngine::kMaxPocketRings);
        const std::vector<PathVertex> passes = OffsetEngine::fittedRingPasses(levels);
        rings = levels.size();
        vertices = passes.size();
        benchmark::DoNotOptimize(passes.data());
    }
    omp_set_num_threads(saved);
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["threads"] = threads;
}

// The offsets of the same rings alone, one thread: the work Clipper 1's
// ring levels do (the fitting of the rings into lines and arcs is the
// rest of the fitted rings' time).
void BM_PocketRingOffsets(benchmark::State& state)
{
    const std::vector<glm::polygon> region = plateWithIslands();
    size_t rings = 0;
    for (auto _ : state) {
        const std::vector<glm::polygon> levels =
            OffsetEngine::offsetRegionRings(region, -kStep, -kFirst, OffsetEngine::kMaxPocketRings);
        rings = levels.size();
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["rings"] = static_cast<double>(rings);
}

ClipperLib::Paths scaled(const std::vector<glm::polygon>& region)
{
    ClipperLib::Paths paths;
    for (const glm::polygon& polygon : region) {
        ClipperLib::Path path;
        for (const glm::dvec2& p : polygon.points)
            path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
        paths.push_back(path);
    }
    return paths;
}

void BM_Clipper1RingLevels(benchmark::State& state)
{
    const ClipperLib::Paths region = scaled(plateWithIslands());
    size_t rings = 0;
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset(2.0, 0.005 * kScale);
        offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        rings = 0;
        for (int k = 0; k < 1000; ++k) {
            ClipperLib::Paths level;
            offset.Execute(level, -(kFirst + k * kStep) * kScale);
            if (level.empty())
                break;
            rings += level.size();
            benchmark::DoNotOptimize(level.data());
        }
    }
    state.counters["rings"] = static_cast<double>(rings);
}

} // namespace

// Each side's best of five repetitions: one repetition's mean moves by a
// tenth between whole runs of the benchmarks, on either side.
constexpr int kRepetitions = 5;

BENCHMARK(BM_FittedPocketRings)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);
BENCHMARK(BM_PocketRingOffsets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);
BENCHMARK(BM_Clipper1RingLevels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto one = reporter.times.find("BM_FittedPocketRings/1");
    const auto all = reporter.times.find("BM_FittedPocketRings/0");
    const auto clipper = reporter.times.find("BM_Clipper1RingLevels");
    if (one != reporter.times.end() && all != reporter.times.end() &&
        clipper != reporter.times.end() && clipper->second > 0.0 && all->second > 0.0)
        std::printf("fitted rings, 1 thread %.3f ms; all %d cores %.3f ms; Clipper 1 ring "
                    "levels %.3f ms; 1 thread / Clipper 1 %.3f, all cores / Clipper 1 %.3f, "
                    "1 thread / all cores %.3f\n",
                    one->second, omp_get_num_procs(), all->second, clipper->second,
                    one->second / clipper->second, all->second / clipper->second,
                    one->second / all->second);
    // The rows of the run's summary table.
    reporter.summarize("fitted pocket rings, one thread vs Clipper 1 ring levels",
                       "BM_FittedPocketRings/1", "BM_Clipper1RingLevels");
    reporter.summarize("pocket ring offsets alone vs Clipper 1 ring levels", "BM_PocketRingOffsets",
                       "BM_Clipper1RingLevels");
    benchmark::Shutdown();
    return 0;
}
