// Mesh services on large inputs: Douglas-Peucker on a million points beside
// Boost.Geometry's simplify at the same tolerance, the projected silhouette
// of a finely tessellated sphere (quadtree groups unioned in parallel),
// simplification, and the convex hull beside CGAL's convex_hull_3 on the
// same points. Its own main prints the sizes of both results and adds the
// two comparisons to the summary table. The silhouette and the
// simplification have no peer here: no open library gives the same result
// (the silhouette's nesting depths, the simplifier's own triangle choice),
// so their times stand alone.
#include "bench/support/RatioReporter.h"
#include "geometry/DouglasPeucker.h"
#include "geometry/GeometryHelper.h"
#include "geometry/GeometryTool.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/convex_hull_3.h>
#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <cstdio>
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

std::vector<glm::dvec2> sineWave(int64_t points)
{
    std::vector<glm::dvec2> wave;
    for (int64_t i = 0; i < points; ++i)
        wave.emplace_back(double(i) * 0.01, std::sin(double(i) * 0.0002));
    return wave;
}

// The points each Douglas-Peucker kept, and each hull's vertices.
std::size_t keptOurs = 0, keptBoost = 0, hullOurs = 0, hullCgal = 0;

void BM_FitLine2DUnique(benchmark::State& state)
{
    const std::vector<glm::dvec2> wave = sineWave(state.range(0));
    std::vector<glm::dvec2> kept;
    for (auto _ : state) {
        kept = fitLine2DUnique(wave);
        benchmark::DoNotOptimize(kept.data());
    }
    keptOurs = kept.size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitLine2DUnique)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same wave in Boost.Geometry's own point type, converted before timing.
void BM_BoostSimplify(benchmark::State& state)
{
    using Point = boost::geometry::model::d2::point_xy<double>;
    boost::geometry::model::linestring<Point> wave, kept;
    for (const glm::dvec2& p : sineWave(state.range(0)))
        wave.emplace_back(p.x, p.y);
    for (auto _ : state) {
        kept.clear();
        boost::geometry::simplify(wave, kept, 0.001);
        benchmark::DoNotOptimize(kept.data());
    }
    keptBoost = kept.size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostSimplify)->Arg(1000000)->Unit(benchmark::kMillisecond);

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

std::vector<glm::vec3> cloudOfPoints(int64_t count)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::vector<glm::vec3> points(static_cast<size_t>(count));
    for (glm::vec3& p : points)
        p = {coordinate(random), coordinate(random), coordinate(random)};
    return points;
}

void BM_ConvexHull(benchmark::State& state)
{
    const std::vector<glm::vec3> points = cloudOfPoints(state.range(0));
    TriangleMesh hull;
    for (auto _ : state) {
        hull = ComputeConvexHull(points);
        benchmark::DoNotOptimize(hull.vertices.data());
    }
    hullOurs = hull.vertices.size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvexHull)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same points as CGAL's own points, converted before timing.
void BM_CgalConvexHull(benchmark::State& state)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<Kernel::Point_3> points;
    for (const glm::vec3& p : cloudOfPoints(state.range(0)))
        points.emplace_back(p.x, p.y, p.z);
    CGAL::Surface_mesh<Kernel::Point_3> hull;
    for (auto _ : state) {
        hull.clear();
        CGAL::convex_hull_3(points.begin(), points.end(), hull);
        benchmark::DoNotOptimize(hull.number_of_vertices());
    }
    hullCgal = hull.number_of_vertices();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CgalConvexHull)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (keptOurs > 0 && keptBoost > 0)
        std::printf("Douglas-Peucker of 1 000 000 points at 0.001: kept %zu, Boost.Geometry kept "
                    "%zu\n",
                    keptOurs, keptBoost);
    if (hullOurs > 0 && hullCgal > 0)
        std::printf("convex hull of 100 000 points: %zu vertices, CGAL %zu\n", hullOurs, hullCgal);
    // The rows of the run's summary table.
    reporter.summarize("1 000 000-point Douglas-Peucker vs Boost simplify",
                       "BM_FitLine2DUnique/1000000", "BM_BoostSimplify/1000000");
    reporter.summarize("convex hull of 100 000 points vs CGAL convex_hull_3",
                       "BM_ConvexHull/100000", "BM_CgalConvexHull/100000");
    benchmark::Shutdown();
    return 0;
}
