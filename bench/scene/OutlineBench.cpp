// Outline geometries from imported drawings: the XY simplification of long
// point runs, and curves at their chord cap, which bound the time and
// memory an imported file can ask for.
#include "scene/ArcGeometry.h"
#include "scene/CircleGeometry.h"
#include "scene/DouglasPeuckerXY.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
