// Mesh services on large inputs: Douglas-Peucker on a million points, the
// projected silhouette of a finely tessellated sphere (quadtree groups
// unioned in parallel), simplification and the convex hull.
#include "geometry/DouglasPeucker.h"
#include "geometry/GeometryHelper.h"
#include "geometry/GeometryTool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace Utility::GeometryHelper;

namespace {

TriangleMesh sphereMesh(int segments)
{
    const Utility::PositionIndices s = Utility::GeometryTool::getSphere(50, 2 * segments, segments);
    TriangleMesh mesh;
    mesh.vertices = s.positions;
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3)
        mesh.triangles.emplace_back(s.indices[i], s.indices[i + 1], s.indices[i + 2]);
    return mesh;
}

void BM_FitLine2DUnique(benchmark::State& state)
{
    std::vector<glm::dvec2> wave;
    for (int i = 0; i < state.range(0); ++i)
        wave.emplace_back(i * 0.01, std::sin(i * 0.0002));
    for (auto _ : state)
        benchmark::DoNotOptimize(fitLine2DUnique(wave));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitLine2DUnique)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ProjectedSilhouette(benchmark::State& state)
{
    const TriangleMesh mesh = sphereMesh(static_cast<int>(state.range(0)));
    std::vector<int> depths;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMeshProjectedSilhouette(mesh, {0.3f, 0.2f, 1.0f}, &depths));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.triangles.size()));
}
BENCHMARK(BM_ProjectedSilhouette)->Arg(64)->Arg(192)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimplifyMesh(benchmark::State& state)
{
    const TriangleMesh mesh = sphereMesh(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SimplifyMesh(mesh.vertices, mesh.triangles, 0.2f));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.triangles.size()));
}
BENCHMARK(BM_SimplifyMesh)->Arg(192)->Unit(benchmark::kMillisecond);

void BM_ConvexHull(benchmark::State& state)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::vector<glm::vec3> points(static_cast<size_t>(state.range(0)));
    for (glm::vec3& p : points)
        p = {coordinate(random), coordinate(random), coordinate(random)};
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeConvexHull(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvexHull)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
