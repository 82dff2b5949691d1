// The scan-line sweep of the offset engine over a region of 5000 edges at
// spacing 0.5, beside raw Clipper 1 clipping the same hatch (the same 20000
// open segments) against the same region. Clipper 1 works on pre-scaled
// integers, as bench_geometry gives it; our Clipper2 layer has no open-path
// clipping to compare through. Prints both times and their ratio.
#include "geometry/MathConstants.h"
#include "toolpath/engine/PathHelper.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kEdges = 5000;
constexpr double kSpacing = 0.5;
constexpr double kScale = 10000.0; // Clipper 1 grid: 1e-4 mm

// A wavy ring round the origin, counter-clockwise, closed by its first point.
glm::polygon wavyRegion()
{
    std::vector<glm::dvec2> points;
    for (int i = 0; i < kEdges; ++i) {
        const double a = 2.0 * Math::kPi * i / kEdges;
        const double r = 1500.0 + 200.0 * std::sin(37.0 * a) + 40.0 * std::cos(211.0 * a);
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    points.push_back(points.front());
    return glm::polygon(points);
}

// The sweep's segments at angle 0: y at the single-precision positions.
ClipperLib::Paths hatch()
{
    ClipperLib::Paths lines;
    for (float f = -5000.0f; f < 5000.0f;
         f = static_cast<float>(static_cast<double>(f) + kSpacing)) {
        const auto y = static_cast<ClipperLib::cInt>(std::llround(static_cast<double>(f) * kScale));
        lines.push_back({{std::llround(-5000.0 * kScale), y}, {std::llround(5000.0 * kScale), y}});
    }
    return lines;
}

ClipperLib::Path scaled(const glm::polygon& region)
{
    ClipperLib::Path path;
    for (size_t i = 0; i + 1 < region.points.size(); ++i)
        path.emplace_back(std::llround(region.points[i].x * kScale),
                          std::llround(region.points[i].y * kScale));
    return path;
}

void BM_SweepParallelLines(benchmark::State& state)
{
    const glm::polygon region = wavyRegion();
    const PathHelper helper;
    size_t stretches = 0;
    for (auto _ : state) {
        const std::vector<ScanLine> lines = helper.genParallelLines(region, 0.0, kSpacing);
        stretches = 0;
        for (const ScanLine& line : lines)
            stretches += line.size() / 2;
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["stretches"] = static_cast<double>(stretches);
}

void BM_Clipper1OpenClip(benchmark::State& state)
{
    const ClipperLib::Paths lines = hatch();
    const ClipperLib::Path ring = scaled(wavyRegion());
    size_t stretches = 0;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(lines, ClipperLib::ptSubject, false);
        clipper.AddPath(ring, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        ClipperLib::Paths pieces;
        ClipperLib::OpenPathsFromPolyTree(tree, pieces);
        stretches = pieces.size();
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["stretches"] = static_cast<double>(stretches);
}

} // namespace

BENCHMARK(BM_SweepParallelLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1OpenClip)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto sweep = reporter.times.find("BM_SweepParallelLines");
    const auto clip = reporter.times.find("BM_Clipper1OpenClip");
    if (sweep != reporter.times.end() && clip != reporter.times.end() && clip->second > 0.0)
        std::printf("sweep %.3f ms, Clipper 1 open clip %.3f ms, ratio sweep / clip %.3f\n",
                    sweep->second, clip->second, sweep->second / clip->second);
    // The rows of the run's summary table.
    reporter.summarize("parallel line sweep vs Clipper 1 open clip", "BM_SweepParallelLines",
                       "BM_Clipper1OpenClip");
    benchmark::Shutdown();
    return 0;
}
