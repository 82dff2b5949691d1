// The medial axis of text outlines of 10 000 segments (25 letters, each an
// outer stroke outline with a counter) by the segment Voronoi back end, the
// OpenCASCADE back end and, as the reference, CGAL's segment Delaunay graph
// on the same segments, letter by letter as the planner asks; then the
// layered planner on the same text in three layers. Its own main prints the
// times and the ratios to the reference.

#include "bench/support/RatioReporter.h"
#include "bench/toolpath/CgalSegmentDelaunay.h"
#include "geometry/MathConstants.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"
#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"
#include "toolpath/special/vcarve/occt/OcctSegmentVoronoi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

constexpr int kLetters = 25;
constexpr int kOuterPoints = 240;
constexpr int kCounterPoints = 160;

// A ring of an ellipse with a slight wave, so no two letters are alike;
// clockwise for a counter.
PathD ellipseRing(double cx, double cy, double a, double b, int n, double wave, bool clockwise)
{
    PathD ring;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * Math::kPi * (clockwise ? n - i : i) / n;
        const double r = 1 + wave * std::sin(5 * t);
        ring.emplace_back(cx + a * r * std::cos(t), cy + b * r * std::sin(t));
    }
    return ring;
}

const std::vector<PathsD>& letters()
{
    static const std::vector<PathsD> text = [] {
        std::vector<PathsD> out;
        for (int k = 0; k < kLetters; ++k) {
            const double x = 10.0 * k, wave = 0.01 * (k % 5);
            out.push_back({ellipseRing(x, 0, 4, 6, kOuterPoints, wave, false),
                           ellipseRing(x, 0, 1.2, 3, kCounterPoints, wave, true)});
        }
        return out;
    }();
    return text;
}

void BM_VoronoiMedialAxis(benchmark::State& state)
{
    const segment_voronoi::Options options;
    for (auto _ : state) {
        size_t points = 0;
        for (const PathsD& letter : letters())
            for (const auto& line : segment_voronoi::buildSegmentVoronoiMedialAxis(letter, options))
                points += line.size();
        benchmark::DoNotOptimize(points);
    }
}

void BM_OcctMedialAxis(benchmark::State& state)
{
    const segment_voronoi::Options options;
    for (auto _ : state) {
        size_t points = 0;
        for (const PathsD& letter : letters())
            for (const auto& line : OcctSegmentVoronoi::buildMedialAxis(letter, options))
                points += line.size();
        benchmark::DoNotOptimize(points);
    }
}

void BM_CgalSegmentDelaunay(benchmark::State& state)
{
    std::vector<std::vector<std::array<double, 4>>> segments;
    for (const PathsD& letter : letters()) {
        segments.emplace_back();
        for (const PathD& ring : letter)
            for (size_t i = 0; i < ring.size(); ++i) {
                const auto& a = ring[i];
                const auto& b = ring[(i + 1) % ring.size()];
                segments.back().push_back({a.x, a.y, b.x, b.y});
            }
    }
    for (auto _ : state) {
        size_t vertices = 0;
        for (const auto& letter : segments)
            vertices += cgalSegmentDelaunayVertices(letter);
        benchmark::DoNotOptimize(vertices);
    }
}

void BM_PlanThreeLayers(benchmark::State& state)
{
    // Strokes about 3 wide under a 90 degree bit: about 1.5 deep, three layers of 0.6.
    ToolPathPlanner::LayerOptions layers;
    layers.included_angle = 90;
    layers.layer_step = 0.6;
    ContourParam vbit;
    vbit.toolType = 2;
    vbit.tipRadius = 0.1f;
    vbit.stepOver = 40;
    const std::vector<ContourParam> params{vbit};
    for (auto _ : state) {
        size_t toolpaths = 0, count = 0;
        for (const PathsD& letter : letters()) {
            const auto planned = ToolPathPlanner::generateLayerToolpaths(
                letter, layers, params, segment_voronoi::Options{}, ToolPathPlanner::Options{});
            count = std::max(count, planned.size());
            for (const auto& layer : planned)
                toolpaths += layer.toolpaths.size();
        }
        state.counters["layers"] = static_cast<double>(count);
        benchmark::DoNotOptimize(toolpaths);
    }
}

} // namespace

// One run a side, as OCCT's.
BENCHMARK(BM_VoronoiMedialAxis)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OcctMedialAxis)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalSegmentDelaunay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlanThreeLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double voronoi = reporter.timeOf("BM_VoronoiMedialAxis");
    const double occt = reporter.timeOf("BM_OcctMedialAxis");
    const double cgal = reporter.timeOf("BM_CgalSegmentDelaunay");
    if (voronoi > 0 && occt > 0 && cgal > 0)
        std::printf("medial axis of %d segments: Voronoi %.1f ms, OCCT %.1f ms, CGAL segment "
                    "Delaunay graph %.1f ms; ratios Voronoi / CGAL %.2f, OCCT / CGAL %.2f\n",
                    kLetters * (kOuterPoints + kCounterPoints), voronoi, occt, cgal, voronoi / cgal,
                    occt / cgal);
    // The rows of the run's summary table.
    reporter.summarize("medial axis vs OCCT", "BM_VoronoiMedialAxis", "BM_OcctMedialAxis");
    reporter.summarize("medial axis vs CGAL segment Delaunay", "BM_VoronoiMedialAxis",
                       "BM_CgalSegmentDelaunay");
    benchmark::Shutdown();
    return 0;
}
