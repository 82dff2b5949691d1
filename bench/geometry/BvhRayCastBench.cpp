// One million rays against a one-million-triangle surface through our
// triangle BVH and through Embree 3, in one run, on one thread each. The
// counters give both times and their ratio (ours / Embree), and our array
// query on every core beside it (the distances must equal the one-thread
// ones).
#include "bench/support/BenchSummary.h"
#include "geometry/Bvh.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <glm/geometric.hpp>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Both hierarchies are built from the same corners and cast the same rays, which workload() makes
// once, before a timer starts. The benchmark times the two builds first, then runs our query on
// one thread, our query again on the full thread count, and Embree ray by ray. Each pass writes
// its distances to an array of its own. Only after the timed loop are the arrays compared: our two
// bit by bit, ours against Embree's within a tolerance. The counters and the two summary rows come
// last.
constexpr int kGrid = 708; // 708 x 708 cells x 2 = 1,002,528 triangles
constexpr float kSize = 100.0f;
constexpr int kRays = 1000000;

struct Workload
{
    std::vector<glm::vec3> corners; // three per triangle
    std::vector<glm::ray> rays;
};

const Workload& workload()
{
    // The static is filled on the first call, and later calls return the same object. The
    // benchmark calls this ahead of its first timer, so making the surface and the rays costs
    // neither side anything.
    static const Workload w = [] {
        Workload out;
        auto height = [](float x, float y) {
            return 3.0f + std::sin(x * 0.37f) * std::cos(y * 0.23f) +
                   0.2f * std::sin(x * y * 0.01f);
        };
        const float step = kSize / float(kGrid);
        out.corners.reserve(size_t(kGrid) * kGrid * 6);
        for (int j = 0; j < kGrid; ++j) {
            for (int i = 0; i < kGrid; ++i) {
                const float x0 = float(i) * step, y0 = float(j) * step;
                const float x1 = x0 + step, y1 = y0 + step;
                const glm::vec3 a(x0, y0, height(x0, y0)), b(x1, y0, height(x1, y0));
                const glm::vec3 c(x1, y1, height(x1, y1)), d(x0, y1, height(x0, y1));
                // The two triangles of a cell share the diagonal a-c, and both run
                // counter-clockwise seen from above. Shared corners are repeated, six per cell,
                // which is what the reserve counts: 708 x 708 x 6 = 3,007,584.
                out.corners.insert(out.corners.end(), {a, b, c, a, c, d});
            }
        }
        std::mt19937 rng(1);
        // Origins reach 5 beyond the surface on each side, so some rays miss. The lowest point is
        // no lower than 1.8, so a ray from z = 10 falls at most 8.2 and drifts at most 8.2 x 0.3 =
        // 2.46 per axis: one starting at x = -4 cannot hit.
        std::uniform_real_distribution<float> pos(-5.0f, kSize + 5.0f);
        std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
        out.rays.reserve(kRays);
        for (int i = 0; i < kRays; ++i)
            out.rays.push_back({glm::vec3(pos(rng), pos(rng), 10.0f),
                                glm::normalize(glm::vec3(tilt(rng), tilt(rng), -1.0f))});
        return out;
    }();
    return w;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RayCastOursVsEmbree(benchmark::State& state)
{
    const Workload& w = workload();
    const size_t triCount = w.corners.size() / 3;

    auto start = std::chrono::steady_clock::now();
    const BVHImp::BVH ours(w.corners);
    const double oursBuild = secondsSince(start);

    start = std::chrono::steady_clock::now();
    // The setting holds Embree's own build to one thread.
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertices = static_cast<float*>(
        rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                3 * sizeof(float), w.corners.size()));
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triCount));
    // Corners are not shared, so the index buffer simply counts up: triangle t uses vertices 3t,
    // 3t + 1 and 3t + 2. Filling Embree's buffers counts as part of its build time.
    for (size_t i = 0; i < w.corners.size(); ++i) {
        vertices[3 * i] = w.corners[i].x;
        vertices[3 * i + 1] = w.corners[i].y;
        vertices[3 * i + 2] = w.corners[i].z;
        indices[i] = unsigned(i);
    }
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    // The scene took its own reference when the geometry was attached, so this gives up only ours;
    // the geometry lives until the scene is released.
    rtcReleaseGeometry(geometry);
    // Embree builds its hierarchy here. The geometry has to be committed before this, and the
    // scene before the first ray.
    rtcCommitScene(scene);
    const double embreeBuild = secondsSince(start);

    std::vector<float> oursT(w.rays.size()), embreeT(w.rays.size()), allCoresT(w.rays.size());
    double oursQuery = 0.0, embreeQuery = 0.0, allCoresQuery = 0.0;
    // Read before the loop lowers the limit to 1, as afterwards the call would return 1 and the
    // full count would be lost.
    const int threads = omp_get_max_threads();
    for (auto _ : state) {
        omp_set_num_threads(1);
        start = std::chrono::steady_clock::now();
        ours.IntersectCPUArray(w.rays, oursT.data());
        oursQuery = secondsSince(start);
        omp_set_num_threads(threads);

        start = std::chrono::steady_clock::now();
        ours.IntersectCPUArray(w.rays, allCoresT.data());
        allCoresQuery = secondsSince(start);

        start = std::chrono::steady_clock::now();
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (size_t i = 0; i < w.rays.size(); ++i) {
            // Zeroing covers the fields not set below, such as the ray's time and flags.
            RTCRayHit rh{};
            rh.ray.org_x = w.rays[i].origin.x;
            rh.ray.org_y = w.rays[i].origin.y;
            rh.ray.org_z = w.rays[i].origin.z;
            rh.ray.dir_x = w.rays[i].direction.x;
            rh.ray.dir_y = w.rays[i].direction.y;
            rh.ray.dir_z = w.rays[i].direction.z;
            rh.ray.tnear = 0.0001f;
            // Embree shortens tfar to the distance of the nearest hit. Directions have unit
            // length, so that is a true distance.
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            // The geometry id stays invalid on a miss and tfar stays infinite; storing -1 keeps
            // infinity out of the subtraction made for the agreement count.
            embreeT[i] = rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? rh.ray.tfar : -1.0f;
        }
        embreeQuery = secondsSince(start);
        benchmark::DoNotOptimize(oursT.data());
        benchmark::DoNotOptimize(embreeT.data());
        benchmark::DoNotOptimize(allCoresT.data());
    }
    if (std::memcmp(oursT.data(), allCoresT.data(), oursT.size() * sizeof(float)) != 0)
        state.SkipWithError("the query on every core differs from the one on one thread");

    // Agreement with Embree is only reported, and a difference does not fail the run. The two
    // intersection routines may round differently, hence 0.001 instead of equal bits.
    size_t agree = 0;
    for (size_t i = 0; i < oursT.size(); ++i)
        agree += std::fabs(oursT[i] - embreeT[i]) <= 1e-3f;

    rtcReleaseScene(scene);
    rtcReleaseDevice(device);

    state.counters["triangles"] = double(triCount);
    state.counters["rays"] = double(w.rays.size());
    state.counters["ours_build_s"] = oursBuild;
    state.counters["embree_build_s"] = embreeBuild;
    state.counters["ours_query_s"] = oursQuery;
    state.counters["embree_query_s"] = embreeQuery;
    state.counters["query_ratio"] = oursQuery / embreeQuery;
    state.counters["build_ratio"] = oursBuild / embreeBuild;
    state.counters["ours_query_all_cores_s"] = allCoresQuery;
    state.counters["threads"] = double(threads);
    state.counters["agreeing_rays"] = double(agree) / double(oursT.size());
    addSummaryRow("ray queries vs Embree 3", oursQuery * 1e3, embreeQuery * 1e3,
                  timedOneAfterTheOther(1), timedOneAfterTheOther(1));
    addSummaryRow("hierarchy build vs Embree 3", oursBuild * 1e3, embreeBuild * 1e3,
                  timedOneAfterTheOther(1), timedOneAfterTheOther(1));
}

} // namespace

// One iteration casts all the rays three times, and the time the library reports covers the three
// passes together; the separate times are in the counters.
BENCHMARK(BM_RayCastOursVsEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
