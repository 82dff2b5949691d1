// The Path4d research plan's roughing and the cylindrical dexel map at size.
// The radial Z x A coverage's surface field and radius-layer grids over the
// raw slices of a stepped shaft of about 50 000 triangles, on one thread and
// on every core; and the dexel map's Assign of 1 000 000 intervals into
// 100 000 rays and its UnionIntervals of two 500 000-interval lists, beside
// Boost.ICL's interval_set doing the same merging. Its own main prints the
// times and the ratios.

#include "bench/support/RatioReporter.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/research/Path4dSliceAtoms.h"
#include "toolpath/fouraxis/research/ResearchZxACoverage.h"
#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

#include <benchmark/benchmark.h>
#include <boost/icl/interval_set.hpp>
#include <omp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

namespace shapes = brenwick::test::fouraxis;
using Path4d::CylindricalDexelMap;
using Path4d::RadialInterval;

// Times the Z x A coverage and two dexel-map operations, then prints them from main. The inputs
// come from shaft() and rays(), which build them once on first use, so competing benchmarks work
// on the same data and the setup stays out of the timed loops. The benchmarks leave their counts
// and stage times in namespace-level variables, and main reads these after RunSpecifiedBenchmarks
// has returned. The Boost.ICL benchmarks merge the same intervals as the dexel ones, so the kept
// and merged counts can be compared beside the times.
constexpr float kStockRadius = 22.0f;
constexpr std::size_t kRays = 100000;
// With kRays this gives 100 000 x 10 = 1 000 000 intervals; halfOfAll takes every second ray, so
// each union list holds 500 000.
constexpr std::size_t kIntervalsPerRay = 10;

// The sliced shaft that both thread settings plan over. Only the triangle count and the slices are
// kept; the turned mesh is dropped when the constructor ends.
struct ShaftEnvelope
{
    std::size_t triangles = 0;
    std::vector<Path4d::RoughingLayer> layers;
    ShaftEnvelope()
    {
        // Three sections of radii 10, 15 and 20 about model x, turned onto
        // planning z.
        const shapes::Triangles model = shapes::shaftTriangles(shapes::steppedShaftShape(4167));
        const PlanningFrame frame = shapes::rotaryAxisFrame();
        shapes::Triangles planning;
        planning.reserve(model.size());
        for (const auto& t : model)
            planning.push_back(
                {frame.rotation * t.v0, frame.rotation * t.v1, frame.rotation * t.v2});
        triangles = planning.size();
        layers = FourAxisResearch::SliceRawAtoms(planning, 1.0f, 0.0001f);
    }
};

// The static is built on the first call and then shared, so main can read its sizes later without
// slicing again.
const ShaftEnvelope& shaft()
{
    static const ShaftEnvelope envelope;
    return envelope;
}

// Tip, tool and shank share one radius of 3, and the step-over of 2 is a third of that diameter.
// Fields not set here keep their defaults.
CoarsePath4d::RoughingPlannerParameters roughingTool()
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.RoughingToolRadius = p.ToolTipRadius = p.ToolShankRadius = 3.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingFinishAllowance = 0.5f;
    p.RoughingSegmentSpacing = 1.0f;
    return p;
}

// Overwritten by each coverage iteration, so main prints the count of the last one, whichever
// thread setting it had.
std::size_t coveredCells = 0;
// The stages' own times of the last run, by thread setting (0: all cores).
double fieldSeconds[2] = {0, 0}, gridSeconds[2] = {0, 0}, searchSeconds[2] = {0, 0};

// Argument 1 runs on one thread, argument 0 on as many as omp_get_num_procs reports. The thread
// count and the report sink outlive this function, so both are saved before the loop and put back
// after it; otherwise a one-thread run would leave its setting to the benchmarks that follow.
void BM_ZxASurfaceFieldAndGrids(benchmark::State& state)
{
    // Fetched before the loop so that the first iteration does not time the slicing.
    const ShaftEnvelope& envelope = shaft();
    const int before = omp_get_max_threads();
    omp_set_num_threads(state.range(0) == 0 ? omp_get_num_procs() : 1);
    const auto quiet = FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    for (auto _ : state) {
        // A fresh result for each iteration, so counts and seconds of one pass cannot carry into
        // the next. Filling it, with the copy of the slices, falls inside the timed loop.
        Path4d::RoughingPlanningResult result;
        result.Layers = envelope.layers;
        result.CylinderStockRadius = kStockRadius;
        const auto components =
            FourAxisResearch::PlanZxACoverage(result, roughingTool(), envelope.layers);
        coveredCells = result.RoughingCoveredCellCount;
        // Index 0 holds the all-core times and index 1 the one-thread times, which is why main
        // prints index 1 first.
        const std::size_t k = state.range(0) == 0 ? 0 : 1;
        fieldSeconds[k] = result.RoughingSurfaceSeconds;
        gridSeconds[k] = result.RoughingGridSeconds;
        searchSeconds[k] = result.RoughingPathSearchSeconds;
        benchmark::DoNotOptimize(components.data());
    }
    FourAxis::SetReportSink(quiet);
    omp_set_num_threads(before);
}

// The fixed seed repeats the same intervals on every run with the same standard library. They stay
// in the order drawn, neither sorted nor kept apart: inner ends lie between 0 and 50 and lengths
// between 0.01 and 3, so some overlap and the merging has work to do. No outer end passes about
// 53, which halfOfAll relies on.
std::vector<CylindricalDexelMap::Intervals> randomRays()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(0.0f, 50.0f), length(0.01f, 3.0f);
    std::vector<CylindricalDexelMap::Intervals> rays(kRays);
    for (auto& ray : rays)
        for (std::size_t k = 0; k < kIntervalsPerRay; ++k) {
            const float inner = at(random);
            ray.push_back({inner, inner + length(random)});
        }
    return rays;
}

const std::vector<CylindricalDexelMap::Intervals>& rays()
{
    static const std::vector<CylindricalDexelMap::Intervals> made = randomRays();
    return made;
}

std::size_t oursKept = 0, iclKept = 0, oursUnion = 0, iclUnion = 0;

void BM_DexelAssign(benchmark::State& state)
{
    // 100 rings of 1000 rays: reference radius 1000 / (2 pi) at spacing 1.
    CylindricalDexelMap map(0.0f, 99.0f, 1.0f, 159.15494f, 1.0f);
    std::vector<CylindricalDexelMap::Intervals> lists = rays();
    // Gives exactly one list per ray of the map: missing lists would be added empty and surplus
    // ones dropped. It acts on a copy, so the shared lists that BM_IclAssign reads keep their
    // length.
    lists.resize(map.rays.size());
    for (auto _ : state) {
        map.Assign(lists);
        benchmark::DoNotOptimize(map.intervals.data());
    }
    oursKept = map.intervals.size();
}

void BM_IclAssign(benchmark::State& state)
{
    const auto& lists = rays();
    // One set per ray, made outside the loop but emptied inside it, so each iteration merges from
    // nothing and the clearing is timed too.
    std::vector<boost::icl::interval_set<float>> sets(lists.size());
    for (auto _ : state) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            sets[i].clear();
            for (const RadialInterval& r : lists[i])
                sets[i] += boost::icl::interval<float>::closed(r.inner, r.outer);
            // Adding an interval joins it with those it overlaps or touches, so this counts the
            // separate pieces left: [1, 3], [2, 4] and [6, 7] count as 2.
            kept += boost::icl::interval_count(sets[i]);
        }
        iclKept = kept;
        benchmark::DoNotOptimize(sets.data());
    }
}

// Flattens the even rays (half 0) or the odd rays (half 1) into one list, shifting each ray by 60
// times its index modulo 1000. Intervals end by about 53, so the 60-wide slots never run into each
// other: ray 1003 lands in slot 3, where 2 to 4 becomes 182 to 184. Rays 1000 apart share a slot,
// 100 rays in each, and merge there. Even rays fill even slots and odd rays odd ones, so the two
// halves do not overlap.
std::vector<RadialInterval> halfOfAll(std::size_t half)
{
    std::vector<RadialInterval> out;
    out.reserve(kRays * kIntervalsPerRay / 2);
    for (std::size_t i = half; i < rays().size(); i += 2)
        for (const RadialInterval& r : rays()[i])
            out.push_back({r.inner + float(i % 1000) * 60.0f, r.outer + float(i % 1000) * 60.0f});
    return out;
}

void BM_DexelUnion(benchmark::State& state)
{
    const std::vector<RadialInterval> a = halfOfAll(0), b = halfOfAll(1);
    for (auto _ : state) {
        const auto merged = CylindricalDexelMap::UnionIntervals(a, b, 0.0f);
        oursUnion = merged.size();
        benchmark::DoNotOptimize(merged.data());
    }
}

void BM_IclUnion(benchmark::State& state)
{
    const std::vector<RadialInterval> a = halfOfAll(0), b = halfOfAll(1);
    for (auto _ : state) {
        // Adding right changes left, so both sets are built anew in each iteration, and building
        // them from the plain lists is part of the measured time.
        boost::icl::interval_set<float> left, right;
        for (const RadialInterval& r : a)
            left += boost::icl::interval<float>::closed(r.inner, r.outer);
        for (const RadialInterval& r : b)
            right += boost::icl::interval<float>::closed(r.inner, r.outer);
        left += right;
        iclUnion = boost::icl::interval_count(left);
        benchmark::DoNotOptimize(&left);
    }
}

BENCHMARK(BM_ZxASurfaceFieldAndGrids)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DexelAssign)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IclAssign)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DexelUnion)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IclUnion)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = reporter.timeOf("BM_ZxASurfaceFieldAndGrids/1");
    const double all = reporter.timeOf("BM_ZxASurfaceFieldAndGrids/0");
    // Both times must be positive, which also keeps the division by the one-thread time valid. The
    // ratio is all cores over one thread, so smaller is better: 100 ms against 400 ms gives 0.250.
    if (one > 0.0 && all > 0.0)
        std::printf("Z x A coverage on %zu triangles (%zu slices): 1 thread %.1f ms, %d threads "
                    "%.1f ms, ratio %.3f; covered cells %zu\n",
                    shaft().triangles, shaft().layers.size(), one, omp_get_num_procs(), all,
                    all / one, coveredCells);
    if (one > 0.0 && all > 0.0)
        std::printf("  surface field %.1f / %.1f ms (ratio %.3f), grids %.1f / %.1f ms (ratio "
                    "%.3f), path search %.1f / %.1f ms, at 1 thread / all\n",
                    fieldSeconds[1] * 1e3, fieldSeconds[0] * 1e3, fieldSeconds[0] / fieldSeconds[1],
                    gridSeconds[1] * 1e3, gridSeconds[0] * 1e3, gridSeconds[0] / gridSeconds[1],
                    searchSeconds[1] * 1e3, searchSeconds[0] * 1e3);
    const double assign = reporter.timeOf("BM_DexelAssign");
    const double iclSets = reporter.timeOf("BM_IclAssign");
    // Here the ratio is the map's time over ICL's, so a value below 1 means the map is faster.
    if (assign > 0.0 && iclSets > 0.0)
        std::printf("Assign of %zu intervals %.1f ms, ICL interval_set per ray %.1f ms, ratio "
                    "%.3f; kept ours %zu, ICL %zu\n",
                    kRays * kIntervalsPerRay, assign, iclSets, assign / iclSets, oursKept, iclKept);
    const double merge = reporter.timeOf("BM_DexelUnion");
    const double iclMerge = reporter.timeOf("BM_IclUnion");
    if (merge > 0.0 && iclMerge > 0.0)
        std::printf("UnionIntervals of %zu intervals %.1f ms, ICL %.1f ms, ratio %.3f; merged "
                    "ours %zu, ICL %zu\n",
                    kRays * kIntervalsPerRay, merge, iclMerge, merge / iclMerge, oursUnion,
                    iclUnion);
    // The rows of the run's summary table; the coverage compares only its
    // own thread counts.
    reporter.summarize("dexel Assign of 1 000 000 intervals vs Boost.ICL", "BM_DexelAssign",
                       "BM_IclAssign");
    reporter.summarize("dexel UnionIntervals vs Boost.ICL", "BM_DexelUnion", "BM_IclUnion");
    benchmark::Shutdown();
    return 0;
}
