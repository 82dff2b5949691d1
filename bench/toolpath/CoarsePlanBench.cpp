// The roughing plan at size: Plan (roughing only, the pipeline's settings)
// on a stepped shaft of 50 000 triangles on one thread and on every core,
// with the surface-field, grid, path-search and assembly seconds the plan
// reports beside the whole; and the axial roughing's surface field beside
// the same samples taken by radial ray casts through the triangle BVH, with
// the values compared: the field from the collision slices, as the plan
// builds it, the rays through a tree built beforehand. Its own main prints
// the times and the ratios.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"

#include "geometry/Bvh.h"
#include "tests/support/SteppedShaftShape.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"
#include "toolpath/fouraxis/roughing/RoughingPlanFrame.h"
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr float kStock = 22.0f;

FourAxisContours::TriangleMesh shaftMesh()
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{20.0f, 10.0f}, {20.0f, 15.0f}, {20.0f, 20.0f}};
    shape.facets = 4200; // 12 triangles a facet: 50 400
    std::vector<glm::vec3> corners;
    std::vector<std::uint32_t> indices;
    brenwick::test::steppedShaftSoup(shape, corners, indices);
    FourAxisContours::TriangleMesh mesh;
    mesh.vertices = corners;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        mesh.triangles.push_back(
            {corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]});
    return mesh;
}

const FourAxisContours::TriangleMesh& shaft()
{
    static const FourAxisContours::TriangleMesh mesh = shaftMesh();
    return mesh;
}

// The job pipeline's settings for a 6 mm flat cutter.
CoarsePath4d::RoughingPlannerParameters pipelineSettings()
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.RoughingTool.kind = 0;
    p.RoughingTool.tipDiameter = p.RoughingTool.shankDiameter = 6.0;
    p.RoughingTool.overallLength = p.RoughingTool.cuttingLength = 30.0;
    p.LayerHeight = 2.0f;
    p.RoughingToolRadius = 3.0f;
    p.ToolLength = 30.0f;
    p.FeedRate = 1000.0f;
    p.CylinderStockRadius = kStock;
    p.RoughingFinishAllowance = 0.5f;
    p.RoughingEndTurnExtension = 0.2f;
    p.RoughingStepover = 2.0f;
    return CoarsePath4d::Planner(p).Parameters();
}

struct PlanTimes
{
    double surface = 0, grid = 0, search = 0, assembly = 0, whole = 0;
    std::uint64_t poses = 0;
};
std::map<int, PlanTimes> planTimes;

void BM_PlanRoughing(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    const CoarsePath4d::Planner planner(pipelineSettings());
    for (auto _ : state) {
        const CoarsePath4d::RoughingPlanningResult r = planner.Plan(shaft(), true);
        planTimes[threads] = {r.RoughingSurfaceSeconds,    r.RoughingGridSeconds,
                              r.RoughingPathSearchSeconds, r.RoughingAssemblySeconds,
                              r.PlanningSeconds,           r.RoughingPoseCount};
    }
    FourAxis::SetReportSink(previous);
    omp_set_num_threads(before);
}

// The collision slices and planning vertices the axial strategy samples,
// and the heights of the field's rows.
struct FieldInput
{
    Path4d::SlicedLayers slices;
    CoarsePath4d::PlanningMesh planning;
    std::vector<float> heights;
    std::int32_t samples = 0;
};

const FieldInput& fieldInput()
{
    static const FieldInput input = [] {
        FieldInput in;
        const CoarsePath4d::RoughingPlannerParameters p = pipelineSettings();
        in.planning = CoarsePath4d::MoveIntoPlanningFrame(shaft(), p.SliceDirection);
        in.slices = CoarsePath4d::SlicePlanningTriangles(in.planning.Triangles,
                                                         CoarsePath4d::CollisionSliceSpacing(p),
                                                         0.001f, p.GeometryTolerance);
        in.samples = CoarsePath4d::ComputeRadialCoverageSizes(
                         CoarsePath4d::RoughingToolParameters(p), kStock)
                         .FieldSamples;
        in.heights =
            CoarsePath4d::BuildRadialSurfaceField(in.slices, in.planning.Vertices, in.samples)
                .Heights;
        return in;
    }();
    return input;
}

// Both sides are timed alike: on the same threads, each run once untimed
// first (the first parallel region starts the threads, the first run's
// output pages are new), then the mean of several runs, as one run of some
// milliseconds on a shared machine is mostly its neighbours' noise.
constexpr int kTimedRuns = 10;

std::vector<float> fieldRadii, rayRadii;

void BM_SurfaceField(benchmark::State& state)
{
    const FieldInput& in = fieldInput();
    const auto build = [&in] {
        return CoarsePath4d::BuildRadialSurfaceField(in.slices, in.planning.Vertices, in.samples)
            .Radii;
    };
    fieldRadii = build();
    for (auto _ : state)
        fieldRadii = build();
}

constexpr float kOutside = kStock + 10.0f;

// The ray from outside the stock towards the axis at `height` in the
// direction of column j.
glm::ray radialRay(float height, std::int32_t j, std::int32_t samples)
{
    const float theta = float(j) * Math::kTwoPiF / float(samples);
    const glm::vec3 towards(std::cos(theta), std::sin(theta), 0.0f);
    return {kOutside * towards + glm::vec3(0, 0, height), -towards};
}

// The radii the rays find: NaN for a miss, below 0 for a hit on the far
// side.
std::vector<float> radiiOf(BVHImp::BVH& tree, const std::vector<glm::ray>& rays)
{
    std::vector<float> distances(rays.size());
    tree.IntersectCPUArray(rays, distances.data());
    std::vector<float> radii(distances.size());
    for (std::size_t i = 0; i < distances.size(); ++i)
        radii[i] = distances[i] < 0.0f ? std::nanf("") : kOutside - distances[i];
    return radii;
}

BVHImp::BVH& partTree()
{
    static const std::unique_ptr<BVHImp::BVH> tree = [] {
        std::vector<glm::vec3> corners;
        for (const auto& t : fieldInput().planning.Triangles)
            corners.insert(corners.end(), {t.v0, t.v1, t.v2});
        auto built = std::make_unique<BVHImp::BVH>(corners);
        built->Build();
        return built;
    }();
    return *tree;
}

// One ray per slice and column from outside the stock towards the axis:
// the first hit is the part's largest radius in that direction. The part is
// closed, so a miss (NaN) slipped through both the near and the far side.
void BM_RadialRayCasts(benchmark::State& state)
{
    const FieldInput& in = fieldInput();
    BVHImp::BVH& tree = partTree();
    std::vector<glm::ray> rays;
    for (const float height : in.heights)
        for (std::int32_t j = 0; j < in.samples; ++j)
            rays.push_back(radialRay(height, j, in.samples));
    std::vector<float> distances(rays.size());
    const auto cast = [&] {
        tree.IntersectCPUArray(rays, distances.data());
        rayRadii.resize(distances.size());
        for (std::size_t i = 0; i < distances.size(); ++i)
            rayRadii[i] = distances[i] < 0.0f ? std::nanf("") : kOutside - distances[i];
    };
    cast();
    for (auto _ : state)
        cast();
    state.counters["rays"] = double(rays.size());
}

BENCHMARK(BM_PlanRoughing)
    ->Arg(1)
    ->Arg(omp_get_max_threads())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SurfaceField)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTimedRuns);
BENCHMARK(BM_RadialRayCasts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTimedRuns);

// Each sample that differs from its ray, judged on its own. The field
// raises a slice to every mesh vertex nearer to it than to the slices on
// either side, so a sample is right when it lies between the part's radius
// at the slice (its ray) and the part's largest radius in that direction
// over the band of heights the slice takes vertices from (midway to each
// neighbour, the band's own ends and any height of the shaft's steps in it
// looked at from just below and above): the conservative side of a step or
// an end. The band's largest radius is found by rays as well.
struct SampleVerdicts
{
    std::size_t judged = 0, conservative = 0, beyond = 0, belowRay = 0;
    double worstBeyond = 0.0;
};

SampleVerdicts judgeDifferingSamples(float stepPitch)
{
    SampleVerdicts verdicts;
    const FieldInput& in = fieldInput();
    const std::vector<float>& heights = in.heights;
    const std::size_t rows = heights.size();
    for (std::size_t i = 0; i < fieldRadii.size(); ++i) {
        if (std::isnan(rayRadii[i]) || rayRadii[i] < 0.0f)
            continue;
        const double d = double(fieldRadii[i]) - double(rayRadii[i]);
        if (std::fabs(d) <= 0.01)
            continue;
        ++verdicts.judged;
        const std::size_t c = i / std::size_t(in.samples);
        const auto j = std::int32_t(i % std::size_t(in.samples));
        const float lo = c > 0 ? 0.5f * (heights[c - 1] + heights[c]) : heights[c] - 1e3f;
        const float hi = c + 1 < rows ? 0.5f * (heights[c] + heights[c + 1]) : heights[c] + 1e3f;
        // The band within the part's length (the shaft runs from 0 to
        // three step pitches), sampled every tenth and at the steps.
        const float from = std::max(lo, 0.0f), to = std::min(hi, 3.0f * stepPitch);
        std::vector<glm::ray> rays;
        for (int k = 0; k <= 10; ++k)
            rays.push_back(radialRay(from + (to - from) * float(k) / 10.0f, j, in.samples));
        for (float step = 0.0f; step <= 3.0f * stepPitch; step += stepPitch)
            if (step >= lo && step <= hi)
                for (const float side : {-1e-3f, 1e-3f})
                    rays.push_back(radialRay(step + side, j, in.samples));
        float bandLargest = rayRadii[i];
        for (const float r : radiiOf(partTree(), rays))
            if (!std::isnan(r) && r >= 0.0f)
                bandLargest = std::max(bandLargest, r);
        if (d < -0.01) {
            ++verdicts.belowRay;
        } else if (double(fieldRadii[i]) <= double(bandLargest) + 0.01) {
            ++verdicts.conservative;
        } else {
            ++verdicts.beyond;
            verdicts.worstBeyond =
                std::max(verdicts.worstBeyond, double(fieldRadii[i]) - double(bandLargest));
        }
    }
    return verdicts;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Shaft of %zu triangles\n", shaft().triangles.size());
    for (const auto& [threads, t] : planTimes)
        std::printf("Plan on %d thread(s): %.3f s whole (surface field %.3f s, grids %.3f s, path "
                    "search %.3f s, assembly %.3f s), %llu roughing poses\n",
                    threads, t.whole, t.surface, t.grid, t.search, t.assembly,
                    static_cast<unsigned long long>(t.poses));
    if (planTimes.size() == 2)
        std::printf("Plan speed-up on %d threads: %.2f\n", planTimes.rbegin()->first,
                    planTimes.begin()->second.whole / planTimes.rbegin()->second.whole);
    const double field = reporter.timeOf("BM_SurfaceField");
    const double rays = reporter.timeOf("BM_RadialRayCasts");
    if (field > 0.0 && rays > 0.0 && fieldRadii.size() == rayRadii.size()) {
        // A ray that slips between two triangles at the near side hits the
        // far side (a radius below 0), or misses the part when it slips
        // through both: counted apart, not compared.
        double largest = 0.0, sum = 0.0;
        std::size_t compared = 0, apart = 0, fieldHigher = 0, slipped = 0, missed = 0,
                    nearSteps = 0;
        const FieldInput& in = fieldInput();
        const float spacing = CoarsePath4d::CollisionSliceSpacing(pipelineSettings());
        for (std::size_t i = 0; i < fieldRadii.size(); ++i) {
            if (std::isnan(rayRadii[i])) {
                ++missed;
                continue;
            }
            if (rayRadii[i] < 0.0f) {
                ++slipped;
                continue;
            }
            const double d = double(fieldRadii[i]) - double(rayRadii[i]);
            ++compared;
            largest = std::max(largest, std::fabs(d));
            sum += std::fabs(d);
            apart += std::fabs(d) > 0.01;
            fieldHigher += d > 0.01;
            // The field also raises each slice to the mesh vertices nearest
            // to it: at a step or an end the next section's rim.
            const float h = in.heights[i / std::size_t(in.samples)];
            const float step = std::fmod(h + 0.5f * spacing, 20.0f) - 0.5f * spacing;
            nearSteps += std::fabs(d) > 0.01 && std::fabs(step) <= spacing;
        }
        std::printf("Surface field %.3f ms, BVH radial rays %.3f ms for %zu samples, ratio %.3f\n"
                    "Compared %zu samples: largest difference %.5f mm, mean %.6f mm, %zu apart by "
                    "more than 0.01 mm (%zu higher in the field, %zu on a slice within a "
                    "collision spacing of a step or an end); %zu rays slipped through to the "
                    "far side, %zu missed the part\n",
                    field, rays, fieldRadii.size(), field / rays, compared, largest,
                    compared ? sum / double(compared) : 0.0, apart, fieldHigher, nearSteps, slipped,
                    missed);
    }
    if (fieldRadii.size() == rayRadii.size() && !fieldRadii.empty()) {
        const SampleVerdicts v = judgeDifferingSamples(20.0f);
        std::printf("Of the %zu samples apart by more than 0.01 mm: %zu between the ray's radius "
                    "and the part's largest radius over the heights the slice takes vertices "
                    "from (the conservative side of a step or an end), %zu above that (by up to "
                    "%.5f mm), %zu below the ray\n",
                    v.judged, v.conservative, v.beyond, v.worstBeyond, v.belowRay);
    }
    // The row of the run's summary table.
    reporter.summarize("radial surface field vs BVH radial rays", "BM_SurfaceField",
                       "BM_RadialRayCasts");
    return 0;
}
