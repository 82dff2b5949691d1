// A pocket field of 10 000 overlapping rings offset and united through the
// Clipper2 layer and through raw Clipper 1 on pre-scaled integers, so the
// layer's own cost (scaling, conversion, orientation handling) shows. Its
// own main adds both comparisons to the summary table.
#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

// Four benchmarks work on the same field of rings: an offset and a union, each once through the
// layer on doubles and once through Clipper 1 on integers. The field, and its scaled copy for
// Clipper 1, are made before the timed loops, so only the layer pays for conversion while the
// clock runs. After the run, main pairs the times by benchmark name.
constexpr int kGrid = 100; // 100 x 100 rings
// Four decimals, the same as the precision of 4 given to the layer, so both sides work on an
// equally fine grid.
constexpr double kScale = 10000.0;

Clipper2Lib::PathsD pocketField()
{
    Clipper2Lib::PathsD field;
    field.reserve(kGrid * kGrid);
    for (int row = 0; row < kGrid; ++row) {
        for (int col = 0; col < kGrid; ++col) {
            Clipper2Lib::PathD ring;
            for (int k = 0; k < 24; ++k) {
                const double angle = 2 * Math::kPi * k / 24;
                // Rings 1.6 across stand 1.5 apart, so each overlaps its row and column neighbours
                // by 0.1. Diagonal neighbours are about 2.12 apart and do not meet, which leaves
                // 99 x 99 enclosed gaps as holes in the union.
                ring.emplace_back(col * 1.5 + 0.8 * std::cos(angle),
                                  row * 1.5 + 0.8 * std::sin(angle));
            }
            field.push_back(std::move(ring));
        }
    }
    return field;
}

ClipperLib::Paths scaledForClipper1(const Clipper2Lib::PathsD& field)
{
    ClipperLib::Paths paths;
    for (const auto& ring : field) {
        ClipperLib::Path path;
        // Rounds to the nearest integer: x = 0.772741 becomes 7727.41 and then 7727.
        for (const auto& p : ring)
            path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
        paths.push_back(std::move(path));
    }
    return paths;
}

void BM_LayerInflate(benchmark::State& state)
{
    const auto field = pocketField();
    for (auto _ : state)
        benchmark::DoNotOptimize(Clipper2Lib::InflatePaths(
            field, -0.1, Clipper2Lib::JoinType::Round, Clipper2Lib::EndType::Polygon, 2.0, 4));
}

void BM_Clipper1Inflate(benchmark::State& state)
{
    const auto paths = scaledForClipper1(pocketField());
    for (auto _ : state) {
        // The arc tolerance is in scaled units: log10(2 + 1000) x 0.25 is about 0.75, or 0.000075
        // in the field's own units.
        ClipperLib::ClipperOffset offset(2.0, std::log10(2.0 + 0.1 * kScale) * 0.25);
        offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        // The distance must be scaled like the points, so -0.1 becomes -1000. The rings shrink to
        // about 1.4 across and no longer reach their neighbours.
        offset.Execute(solution, -0.1 * kScale);
        benchmark::DoNotOptimize(solution);
    }
}

void BM_LayerUnion(benchmark::State& state)
{
    const auto field = pocketField();
    for (auto _ : state) {
        Clipper2Lib::ClipperD clipper(4);
        clipper.AddSubject(field);
        Clipper2Lib::PathsD solution;
        // Where two rings overlap the winding number is 2, which NonZero keeps filled; an even-odd
        // rule would cut the overlap out.
        clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
        benchmark::DoNotOptimize(solution);
    }
}

void BM_Clipper1Union(benchmark::State& state)
{
    const auto paths = scaledForClipper1(pocketField());
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        // Clipper 1 drops vertices lying on a straight edge unless told to keep them.
        clipper.PreserveCollinear(true);
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(solution);
    }
}

} // namespace

BENCHMARK(BM_LayerInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Inflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Union)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // The reporter gathers the times during this call, so the summaries have to follow it. They
    // look benchmarks up by name, and a renamed function needs its string changed too.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rows of the run's summary table.
    reporter.summarize("10 000 rings offset, Clipper2 layer vs raw Clipper 1", "BM_LayerInflate",
                       "BM_Clipper1Inflate");
    reporter.summarize("10 000 rings united, Clipper2 layer vs raw Clipper 1", "BM_LayerUnion",
                       "BM_Clipper1Union");
    benchmark::Shutdown();
    return 0;
}
