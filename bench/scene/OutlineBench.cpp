// Outline geometries from imported drawings: the XY simplification of long
// point runs beside Boost.Geometry's Douglas-Peucker simplify of the same
// points at the same tolerance (the kept counts differ a little on this
// noisy run and are printed), and curves at their chord cap, which bound
// the time and memory an imported file can ask for (no peer: the cap is
// this program's own limit). Its own main prints the points each
// simplification kept and adds the comparisons to the summary table.
#include "bench/support/RatioReporter.h"
#include "scene/ArcGeometry.h"
#include "scene/CircleGeometry.h"
#include "scene/DouglasPeuckerXY.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

std::vector<glm::vec3> noisyRun(std::size_t n)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<glm::vec3> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = float(i) * 0.001f;
        points[i] = {x, std::sin(x) * 10.0f + noise(random), 0.0f};
    }
    return points;
}

void BM_DouglasPeuckerXY(benchmark::State& state)
{
    const std::vector<glm::vec3> points = noisyRun(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(douglasPeuckerXY(points, 0.01));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DouglasPeuckerXY)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

using BoostPoint = boost::geometry::model::d2::point_xy<double>;
using BoostLine = boost::geometry::model::linestring<BoostPoint>;

// The points Boost.Geometry kept, by run length.
std::map<int64_t, std::size_t> keptBoost;

// The same run in Boost.Geometry's own point type, converted before timing.
void BM_BoostSimplify(benchmark::State& state)
{
    BoostLine line;
    for (const glm::vec3& p : noisyRun(std::size_t(state.range(0))))
        line.emplace_back(p.x, p.y);
    BoostLine simplified;
    for (auto _ : state) {
        simplified.clear();
        boost::geometry::simplify(line, simplified, 0.01);
        benchmark::DoNotOptimize(simplified.data());
    }
    keptBoost[state.range(0)] = simplified.size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostSimplify)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A radius of 1e7 from a file: 65 536 chords, not billions.
void BM_CappedCurves(benchmark::State& state)
{
    for (auto _ : state) {
        CircleGeometry circle;
        circle.setPos({0, 0}, 1e7f, 0);
        ArcGeometry arc;
        arc.set({0, 0}, 1e7f, 0, 3.0f, 0);
        benchmark::DoNotOptimize(circle.position.data.data());
        benchmark::DoNotOptimize(arc.position.data.data());
    }
}
BENCHMARK(BM_CappedCurves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [points, boostKept] : keptBoost) {
        const std::size_t ours = douglasPeuckerXY(noisyRun(std::size_t(points)), 0.01).size();
        std::printf("%lld points at 0.01: kept %zu, Boost.Geometry kept %zu\n",
                    static_cast<long long>(points), ours, boostKept);
        const std::string args = "/" + std::to_string(points);
        // The row of the run's summary table.
        reporter.summarize(std::to_string(points) + " points, XY Douglas-Peucker vs Boost simplify",
                           "BM_DouglasPeuckerXY" + args, "BM_BoostSimplify" + args);
    }
    benchmark::Shutdown();
    return 0;
}
