// The draft-angled outer shell on a 100 x 100 mm relief of 200 000
// triangles with the shell entry's values (0.1 degree, 0.05): work() on its
// pooled stages, the same stages in their serial forms, and Embree 3 casting one downward ray per
// grid point for the same upper envelope. Time and peak memory of each; the largest difference
// between Embree's envelope and ours is printed beside the ratios.

#include "bench/support/PeakMemory.h"
#include "bench/support/RatioReporter.h"
#include "toolpath/slicing/shell/DentaFill.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kQuadsX = 250;
constexpr int kQuadsY = 400;
constexpr double kSize = 100.0;
constexpr double kTaperDeg = 0.1;
constexpr double kSpacing = 0.05;

double reliefHeight(double x, double y)
{
    // The terms swing by at most 3 and 0.5, so heights stay between 1.5 and 8.5 and the relief
    // never dips below zero.
    return 5.0 + 3.0 * std::sin(x / 7.0) * std::cos(y / 5.0) + 0.5 * std::sin(x + y);
}

// Built once, on the first call. Each benchmark copies it before its timed loop, so making the
// mesh is in no timing.
const StlModel& relief()
{
    static const StlModel model = [] {
        StlModel m;
        m.triangles.reserve(2 * kQuadsX * kQuadsY);
        const double dx = kSize / kQuadsX, dy = kSize / kQuadsY;
        const auto at = [&](int i, int j) {
            // A corner is computed from its indices alone, so neighbouring quads get identical
            // coordinates and the surface has no cracks between them.
            return Point3D(i * dx, j * dy, reliefHeight(i * dx, j * dy));
        };
        const auto add = [&](const Point3D& a, const Point3D& b, const Point3D& c) {
            Triangle_T t(a, b, c, Vector3D());
            t.calcNormal();
            m.triangles.push_back(t);
        };
        for (int i = 0; i < kQuadsX; ++i) {
            for (int j = 0; j < kQuadsY; ++j) {
                // Both triangles run counter-clockwise seen from above and share the diagonal from
                // (i, j) to (i + 1, j + 1).
                add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
        return m;
    }();
    return model;
}

void BM_DentaFillPooled(benchmark::State& state)
{
    StlModel model = relief();
    // VmHWM is the peak resident memory of the whole process, so the model copied above still
    // counts in the figure.
    benchsupport::resetPeakMemory();
    for (auto _ : state) {
        DentaFill fill(model, kTaperDeg, kSpacing);
        fill.work();
        benchmark::DoNotOptimize(fill.cell(0, 0).z);
    }
    state.counters["peak_MB"] = benchsupport::statusMegabytes("VmHWM:");
    state.counters["triangles"] = double(model.triangles.size());
}

void BM_DentaFillSerial(benchmark::State& state)
{
    StlModel model = relief();
    benchsupport::resetPeakMemory();
    for (auto _ : state) {
        // Constructing and destroying the shell falls inside the timing, as in the pooled case.
        DentaFill fill(model, kTaperDeg, kSpacing);
        fill.initGrids();
        fill.initHTable();
        fill.intersectModel();
        fill.genTaper();
        benchmark::DoNotOptimize(fill.cell(0, 0).z);
    }
    state.counters["peak_MB"] = benchsupport::statusMegabytes("VmHWM:");
}

// The relief in one Embree scene, on one thread.
struct EmbreeRelief
{
    explicit EmbreeRelief(const StlModel& model)
    {
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const size_t count = model.triangles.size();
        // Every triangle gets three vertices of its own, 600 000 for the relief. Embree owns both
        // buffers, so nothing here frees them.
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * count));
        auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), count));
        for (size_t k = 0; k < count; ++k) {
            const Triangle_T& t = model.triangles[k];
            const Point3D* corners[3] = {&t.p0, &t.p1, &t.p2};
            for (int c = 0; c < 3; ++c) {
                // Triangle k fills floats 9k to 9k + 8 and indices 3k to 3k + 2: for k = 1, c = 2
                // that is v[15] to v[17] and idx[5] = 5. Narrowing to float adds a little to the
                // difference reported at the end.
                v[9 * k + 3 * c] = float(corners[c]->x);
                v[9 * k + 3 * c + 1] = float(corners[c]->y);
                v[9 * k + 3 * c + 2] = float(corners[c]->z);
                idx[3 * k + c] = unsigned(3 * k + c);
            }
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        // The scene holds its own reference once the geometry is attached, so the local one can
        // go.
        rtcReleaseGeometry(geometry);
        // Builds the acceleration structure; rays may be cast only after this.
        rtcCommitScene(scene);
    }
    ~EmbreeRelief()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    // A copy would release the same scene and device twice.
    EmbreeRelief(const EmbreeRelief&) = delete;
    EmbreeRelief& operator=(const EmbreeRelief&) = delete;

    // The highest surface under (x, y), or `floor` where there is none.
    double top(double x, double y, double from, double floor) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit rh{};
        // Zeroing also sets the sideways direction and the near distance to 0. With dir_z at -1
        // the ray has unit length, so tfar comes back as a distance in mm: from 9.5, a hit at 3.5
        // means height 6.
        rh.ray.org_x = float(x);
        rh.ray.org_y = float(y);
        rh.ray.org_z = float(from);
        rh.ray.dir_z = -1.0f;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.mask = ~0u;
        // Embree writes the hit only when there is one, so this preset is what tells a miss
        // afterwards.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &context, &rh);
        return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? from - double(rh.ray.tfar) : floor;
    }

    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

// Stays negative until the Embree benchmark has run, and main then leaves the difference out, as
// when a filter skips that case.
double largestDifference = -1.0;

void BM_EmbreeDownwardRays(benchmark::State& state)
{
    StlModel model = relief();
    // Our grid, for the same ray positions.
    DentaFill grid(model, kTaperDeg, kSpacing);
    grid.initGrids();
    const double floor = grid.bndBox().zMin;
    // Starting 1 mm above the box keeps every ray's origin clear of the surface.
    const double from = grid.bndBox().zMax + 1.0;
    std::vector<double> heights(grid.xValues().size() * grid.yValues().size());
    benchsupport::resetPeakMemory();
    for (auto _ : state) {
        // The scene is built anew in each iteration, so the time covers filling the buffers and
        // building the tree as well as the rays.
        const EmbreeRelief embree(model);
        size_t k = 0;
        // x outside and y inside puts sample (i, j) at i * rowLength + j, the index the comparison
        // below reads. Changing the loop order would compare different points.
        for (double x : grid.xValues())
            for (double y : grid.yValues())
                heights[k++] = std::max(floor, embree.top(x, y, from, floor));
        benchmark::DoNotOptimize(heights.data());
    }
    state.counters["peak_MB"] = benchsupport::statusMegabytes("VmHWM:");
    state.counters["rays"] = double(heights.size());

    // Untimed: the envelope of our pooled stages against Embree's.
    DentaFill fill(model, kTaperDeg, kSpacing);
    fill.initGrids();
    fill.initHTable();
    // genTaper is left out here because the rays know nothing of the draft angle; only the
    // envelope before tapering can be compared.
    fill.intersectModel_mt();
    largestDifference = 0.0;
    for (int i = 0; i < fill.rowCount(); ++i)
        for (int j = 0; j < fill.rowLength(); ++j)
            largestDifference =
                std::max(largestDifference,
                         std::fabs(fill.cell(i, j).z - heights[size_t(i) * fill.rowLength() + j]));
}

BENCHMARK(BM_DentaFillPooled)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DentaFillSerial)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeDownwardRays)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        // Both times must be positive, otherwise no ratio is printed. Below 1 the first side is
        // faster: 50 ms against 200 ms gives 0.250.
        const double a = reporter.timeOf(ours), b = reporter.timeOf(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    ratio("shell, pooled / serial", "BM_DentaFillPooled", "BM_DentaFillSerial");
    ratio("shell, pooled / Embree rays", "BM_DentaFillPooled", "BM_EmbreeDownwardRays");
    ratio("shell, serial / Embree rays", "BM_DentaFillSerial", "BM_EmbreeDownwardRays");
    if (largestDifference >= 0.0)
        std::printf("largest envelope difference, ours to Embree: %.6f mm\n", largestDifference);
    // The rows of the run's summary table.
    reporter.summarize("shell, pooled vs Embree downward rays", "BM_DentaFillPooled",
                       "BM_EmbreeDownwardRays");
    benchmark::Shutdown();
    return 0;
}
