// The height-map engine beside references, ratios printed in one run:
// - the top-down map of a 200 000-triangle terrain at 0.05 mm, one vertical
//   ray a cell, through our triangle tree and through Embree 3 on the same
//   rays (one thread each);
// - the planar max-height filter of a flat cutter (processor twin and the
//   OpenCL kernel on PoCL) beside OpenCV's dilation with a disc, which
//   computes the same maximum;
// - the footprint drop of 250 000 samples through the second tree's query
//   (processor and PoCL) and through Embree, and a loop over all triangles
//   on 1 000 samples, scaled to 250 000;
// - relief stages over a hemisphere (ReliefStageBench.cpp);
// - the relief outline and the run ordering (ReliefRegionBench.cpp);
// - whole relief generations, rest machining beside none
//   (ReliefGenerationBench.cpp).
// No CAM system packaged in Debian 12 computes these maps, so none is here.
#include "bench/support/OneOmpThread.h"
#include "bench/support/RatioReporter.h"
#include "bench/toolpath/ReliefGenerationBench.h"
#include "bench/toolpath/ReliefRegionBench.h"
#include "bench/toolpath/ReliefStageBench.h"
#include "geometry/Bvh.h"
#include "geometry/bvh/Tree.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kTerrainCells = 317;    // 317 x 317 x 2 = 200 978 triangles
constexpr float kTerrainSize = 50.0f; // mm
constexpr float kMapCell = 0.05f;
// The samples form a grid of 500 x 500. The triangle loop takes the first 1000, which are its
// first two rows.
constexpr int kDropSamples = 250000;
constexpr int kLoopSamples = 1000;

// The product of sine and cosine stays within 1 and the last term within 0.2, so heights lie
// between 1.8 and 4.2. Rays that start at 20 therefore begin above the whole terrain.
float terrainHeight(float x, float y)
{
    return 3.0f + std::sin(x * 0.37f) * std::cos(y * 0.23f) + 0.2f * std::sin(x * y * 0.01f);
}

// One surface in the forms its readers take: corners feeds Embree and the second tree, while
// triangles goes with tree, and the two are passed to closestHit together.
struct Terrain
{
    std::vector<glm::vec3> corners; // three per triangle
    std::vector<bvh::Triangle<float>> triangles;
    bvh::Bvh<float> tree;
};

// Built once, at the first call. The benchmarks call it before their timed loops, so neither the
// mesh nor the tree build is measured.
const Terrain& terrain()
{
    static const Terrain t = [] {
        Terrain out;
        const float step = kTerrainSize / float(kTerrainCells);
        for (int j = 0; j < kTerrainCells; ++j)
            for (int i = 0; i < kTerrainCells; ++i) {
                const float x0 = float(i) * step, y0 = float(j) * step;
                const float x1 = x0 + step, y1 = y0 + step;
                const glm::vec3 a(x0, y0, terrainHeight(x0, y0)), b(x1, y0, terrainHeight(x1, y0));
                const glm::vec3 c(x1, y1, terrainHeight(x1, y1)), d(x0, y1, terrainHeight(x0, y1));
                // The cell is cut along the diagonal from a to c. Corners are written out per
                // triangle without sharing, six to a cell, 602 934 in all.
                out.corners.insert(out.corners.end(), {a, b, c, a, c, d});
                out.triangles.emplace_back(a, b, c);
                out.triangles.emplace_back(a, c, d);
            }
        // The tree is built over the finished list, so it must come after both loops.
        bvh::BinnedSahBuilder<float>::build(out.tree, out.triangles);
        return out;
    }();
    return t;
}

// One Embree scene over the terrain, on one thread.
struct EmbreeScene
{
    EmbreeScene()
    {
        const Terrain& t = terrain();
        // The setting limits the threads Embree uses for its own work, such as building the scene.
        // A single-ray query runs on the calling thread.
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const size_t triangles = t.corners.size() / 3;
        // Embree allocates and owns both buffers. The pointers are only for filling them, which
        // has to be done before the geometry is committed.
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                              RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                              t.corners.size()));
        auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
        for (size_t i = 0; i < t.corners.size(); ++i) {
            v[3 * i] = t.corners[i].x;
            v[3 * i + 1] = t.corners[i].y;
            v[3 * i + 2] = t.corners[i].z;
            // As no corner is shared, the index list just counts up: triangle k uses vertices 3k,
            // 3k + 1 and 3k + 2.
            idx[i] = unsigned(i);
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        // The attached scene holds its own reference to the geometry, so the local one can be
        // given up here. The scene must still be committed before a ray is traced.
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    // The destructor releases both handles, so a copy would release them a second time.
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    // Distance down from (x, y, z) to the terrain, or -1.
    float down(float x, float y, float z, float tnear) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        // The braces set the remaining fields to zero, dir_x and dir_y among them, so with dir_z
        // at -1 the ray points straight down and has unit length.
        RTCRayHit rh{};
        rh.ray.org_x = x;
        rh.ray.org_y = y;
        rh.ray.org_z = z;
        rh.ray.dir_z = -1.0f;
        rh.ray.tnear = tnear;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        // All mask bits are set, so a geometry mask cannot hide the terrain from the ray.
        rh.ray.mask = ~0u;
        // Embree writes geomID only on a hit, so it must hold the invalid value before the call
        // for a miss to be seen.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &context, &rh);
        // On a hit Embree shortens tfar to the hit, which for a unit direction is the distance:
        // from 20 down to a height of 3 it is 17. Distances are not negative here, so -1 can stand
        // for a miss.
        return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? rh.ray.tfar : -1.0f;
    }

    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

// Both Embree benchmarks use this one scene and fetch it before timing, so its build is left out.
const EmbreeScene& embree()
{
    static const EmbreeScene e;
    return e;
}

constexpr float kRayStart = 20.0f;

// 50 mm at 0.05 mm is 1000 steps, and counting both ends gives 1001 points a side, or 1 002 001
// rays a map. The last row and column lie on the terrain's border.
int mapSide()
{
    return int(kTerrainSize / kMapCell) + 1;
}

void BM_TopDownMapOurs(benchmark::State& state)
{
    const Terrain& t = terrain();
    const int n = mapSide();
    std::vector<float> z(size_t(n) * n);
    for (auto _ : state) {
        bvh::Ray<float> ray;
        ray.direction = glm::vec3(0, 0, -1);
        // The reach is unlimited, so the terrain is found however far below the start it lies.
        ray.tmax = FLT_MAX;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                ray.origin = glm::vec3(float(c) * kMapCell, float(r) * kMapCell, kRayStart);
                const auto hit = bvh::closestHit(t.tree, t.triangles, ray);
                // The map stores heights, not distances: a hit 17 below the start gives 3. A ray
                // without a hit leaves -1, the same mark the Embree map uses.
                z[size_t(r) * n + c] = hit ? kRayStart - hit->distance : -1.0f;
            }
        benchmark::DoNotOptimize(z.data());
    }
    state.counters["rays"] = double(n) * n;
    state.counters["triangles"] = double(t.triangles.size());
}

void BM_TopDownMapEmbree(benchmark::State& state)
{
    const EmbreeScene& e = embree();
    const int n = mapSide();
    std::vector<float> z(size_t(n) * n);
    for (auto _ : state) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // The cell positions, start height and miss value match the other map, so the two
                // benchmarks trace the same rays and differ in the tree alone.
                const float d = e.down(float(c) * kMapCell, float(r) * kMapCell, kRayStart, 0.0f);
                z[size_t(r) * n + c] = d >= 0.0f ? kRayStart - d : -1.0f;
            }
        benchmark::DoNotOptimize(z.data());
    }
    state.counters["rays"] = double(n) * n;
}

// A 400 x 400 map and a flat cutter of 4 mm at 0.05 mm (81 x 81 cells).
struct FilterInput
{
    fbvh::HeightMap<glm::vec3> map{400, 400};
    fbvh::FBVH engine;
    cv::Mat image;
    cv::Mat disc;
    FilterInput()
    {
        image = cv::Mat(400, 400, CV_32F);
        for (int r = 0; r < 400; ++r)
            for (int c = 0; c < 400; ++c) {
                const float x = float(c) * kMapCell, y = float(r) * kMapCell;
                // The map spans 20 mm, but the terrain is sampled at five times the position, up
                // to 99.75. Heights thus change more under the 4 mm cutter than they would at true
                // scale. The image gets the same heights, so the filters and the dilation start
                // from equal data.
                map.data[size_t(r) * 400 + c] = glm::vec3(x, y, terrainHeight(x * 5, y * 5));
                image.at<float>(r, c) = terrainHeight(x * 5, y * 5);
            }
        engine.cellSize = kMapCell;
        // The cell size is set before the cutter's map is made. 4 mm at 0.05 mm is 80 steps and so
        // 81 cells a side, the size given to the disc below.
        engine.genKnifeHeightMap(0, 4.0f, 4.0f, 0.0f, 0.0f, 0.0f, 10.0f);
        // A flat cutter adds the same height over its whole disc, so the highest contact is a
        // plain maximum over that disc, which is what a dilation computes.
        disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(81, 81));
    }
};

const FilterInput& filterInput()
{
    static const FilterInput f;
    return f;
}

void BM_PlanarFilterTwin(benchmark::State& state)
{
    const FilterInput& f = filterInput();
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        fbvh::maxHeightFilter(f.map, *f.engine.knifeHeightMap, out, f.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_PlanarFilterPocl(benchmark::State& state)
{
    const FilterInput& f = filterInput();
    fbvh::HeightMap<glm::vec3> out;
    // The program is built once a process: one untimed call builds it, as
    // the first filter of a job does.
    fbvh::FBVH::runCLTest2(&f.map, f.engine.knifeHeightMap.get(), out, f.engine.knifeHeight);
    for (auto _ : state) {
        const int code = fbvh::FBVH::runCLTest2(&f.map, f.engine.knifeHeightMap.get(), out,
                                                f.engine.knifeHeight);
        // SkipWithError marks the run as failed but does not leave the loop, so the break is
        // needed.
        if (code != 0) {
            state.SkipWithError("no OpenCL device");
            break;
        }
    }
}

// The path the raster stages take: on PoCL the processor's form alone.
void BM_PlanarFilterStages(benchmark::State& state)
{
    const FilterInput& f = filterInput();
    fbvh::HeightMap<glm::vec3> out;
    // One untimed call first, as in the PoCL benchmark, so that one-time start-up work does not
    // fall into the single timed pass.
    fbvh::maxHeightFilterFastest(f.map, *f.engine.knifeHeightMap, out, f.engine.knifeHeight);
    for (auto _ : state) {
        fbvh::maxHeightFilterFastest(f.map, *f.engine.knifeHeightMap, out, f.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_PlanarFilterDilate(benchmark::State& state)
{
    const FilterInput& f = filterInput();
    cv::Mat out;
    for (auto _ : state) {
        // OpenCV's default border value keeps pixels outside the image from winning the maximum,
        // so cells near the edge take it over the part of the disc inside.
        cv::dilate(f.image, out, f.disc);
        benchmark::DoNotOptimize(out.data);
    }
}

// The drop samples over the terrain's inner part and a ball of 0.6 mm at
// 0.1 mm cells (7 x 7, 29 of them inside).
struct DropInput
{
    std::vector<glm::ray> rays;
    fbvh::FBVH engine;
    std::shared_ptr<BVHImp::BVH> tree;
    DropInput()
    {
        // Sample i sits at column i % 500 and row i / 500, 0.09 apart: sample 1234 is at (23.06,
        // 2.18). The grid runs from 2.0 to 46.91, so the ball's 0.3 reach stays over the terrain
        // and no footprint hangs off its edge.
        for (int i = 0; i < kDropSamples; ++i)
            rays.push_back(
                {glm::vec3(2.0f + float(i % 500) * 0.09f, 2.0f + float(i / 500) * 0.09f, 0),
                 glm::vec3(0, 0, -1)});
        // 0.6 mm at 0.1 mm is 6 steps and so 7 cells a side. The same 0.1 is written out again in
        // dropWith and in the two calls that pass a step, so all of them must change together.
        engine.cellSize = 0.1f;
        engine.genKnifeHeightMap(2, 0.6f, 0.6f, 0.0f, 0.0f, 0.0f, 10.0f);
        tree = std::make_shared<BVHImp::BVH>(terrain().corners);
    }
};

DropInput& dropInput()
{
    static DropInput d;
    return d;
}

// The drop written once for both Embree and the triangle loop, which differ only in down. It takes
// x and y from the ray and starts at kRayStart, so the rays' own z of 0 plays no part. Each
// footprint ray pays for one call through std::function on either side.
void dropWith(const std::function<float(float, float, float)>& down, const glm::ray* rays,
              int count, const fbvh::HeightMap<float>& knife, float knifeHeight, float* out)
{
    const float step = 0.1f;
    for (int k = 0; k < count; ++k) {
        float best = -FLT_MAX;
        for (int j = 0; j < knife.height; ++j)
            for (int i = 0; i < knife.width; ++i) {
                const float v = knife.data[size_t(j) * knife.width + i];
                // Negative cells lie outside the cutter, so they cast no ray.
                if (v < 0.0f)
                    continue;
                // Centres the footprint on the sample: with 7 cells the offsets run from -0.3 to
                // 0.3, and cell 3 falls on the sample itself.
                const float x =
                    rays[k].origin.x - float(knife.width - 1) * step / 2 + float(i) * step;
                const float y =
                    rays[k].origin.y - float(knife.height - 1) * step / 2 + float(j) * step;
                const float t = down(x, y, kRayStart);
                // Each hit gives the terrain height plus the cutter's value at that cell, and the
                // highest decides. With t = 17, v = 9.9 and a knifeHeight of 10 the cell gives
                // 12.9, and the result is 2.9 if no other is higher.
                if (t >= 0.0f)
                    best = std::max(best, kRayStart - t + v);
            }
        // If no ray of the footprint hit, best is still -FLT_MAX and the sample gets -50, the
        // value passed to the tree's own queries too.
        out[k] = best > -FLT_MAX ? best - knifeHeight : -50.0f;
    }
}

void BM_FootprintDropProcessor(benchmark::State& state)
{
    DropInput& d = dropInput();
    const auto& k = *d.engine.knifeHeightMap;
    std::vector<float> out(d.rays.size());
    // The object needs its name: a temporary would be destroyed at the end of this line, before
    // the timed loop.
    const OneOmpThread oneThread; // as Embree runs
    for (auto _ : state) {
        d.tree->IntersectCPUArray(d.rays, k.data.data(), k.width, k.height, 0.1f, kRayStart, -50.0f,
                                  d.engine.knifeHeight, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_FootprintDropPocl(benchmark::State& state)
{
    DropInput& d = dropInput();
    // The device is set up before the timed loop, so only the query itself is measured. Without a
    // device the benchmark is marked as skipped and returns before that loop.
    d.tree->initGPU();
    if (!d.tree->hasGPU()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const auto& k = *d.engine.knifeHeightMap;
    std::vector<float> out(d.rays.size());
    for (auto _ : state) {
        d.tree->IntersectGPUArray(d.rays, k.data.data(), k.width, k.height, 0.1f, kRayStart, -50.0f,
                                  d.engine.knifeHeight, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_FootprintDropEmbree(benchmark::State& state)
{
    DropInput& d = dropInput();
    const EmbreeScene& e = embree();
    std::vector<float> out(d.rays.size());
    // The near limit is 0.0001, as in the triangle loop, where the top-down map uses 0. With 29
    // cells a sample, one pass casts 7.25 million rays.
    const auto down = [&e](float x, float y, float z) { return e.down(x, y, z, 0.0001f); };
    for (auto _ : state) {
        dropWith(down, d.rays.data(), int(d.rays.size()), *d.engine.knifeHeightMap,
                 d.engine.knifeHeight, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

// Every triangle tested for every footprint ray (a box test in plan first).
void BM_FootprintDropTriangleLoop(benchmark::State& state)
{
    DropInput& d = dropInput();
    const Terrain& t = terrain();
    std::vector<float> out(kLoopSamples);
    // Returns the nearest distance or -1, the same contract as EmbreeScene::down, so dropWith can
    // take either.
    const auto down = [&t](float x, float y, float z) {
        bvh::Ray<float> ray;
        ray.origin = glm::vec3(x, y, z);
        ray.direction = glm::vec3(0, 0, -1);
        ray.tmin = 0.0001f;
        float best = -1.0f;
        for (const auto& tri : t.triangles) {
            // A vertical ray can only meet a triangle whose bounds in x and y contain it, so the
            // costlier intersection runs for few of them. Points on the bounds are kept. One pass
            // still makes about 1000 x 29 x 200 978 = 5.8 billion of these tests.
            const glm::vec3 lo = tri.lower(), hi = tri.upper();
            if (x < lo.x || x > hi.x || y < lo.y || y > hi.y)
                continue;
            if (const auto hit = bvh::intersectTriangle(tri, ray))
                if (best < 0.0f || *hit < best)
                    best = *hit;
        }
        return best;
    };
    for (auto _ : state) {
        dropWith(down, d.rays.data(), kLoopSamples, *d.engine.knifeHeightMap, d.engine.knifeHeight,
                 out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

// Each benchmark here runs a single pass, so its time is one measurement and not an average.
BENCHMARK(BM_TopDownMapOurs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopDownMapEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarFilterTwin)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarFilterPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarFilterStages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarFilterDilate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintDropProcessor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintDropPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintDropEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintDropTriangleLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out or has no recorded time reads as 0, which ratio below
    // takes as a reason to print nothing.
    const auto time = [&](const char* name) {
        const auto it = reporter.times.find(name);
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    const auto ratio = [&](const char* label, const char* ours, const char* theirs, double scale) {
        // The scale stretches the reference's time to the amount of work our side did, so the two
        // can be divided.
        const double a = time(ours), b = time(theirs) * scale;
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    ratio("top-down map, ours / Embree", "BM_TopDownMapOurs", "BM_TopDownMapEmbree", 1.0);
    ratio("planar filter, twin / dilate", "BM_PlanarFilterTwin", "BM_PlanarFilterDilate", 1.0);
    ratio("planar filter, PoCL / dilate", "BM_PlanarFilterPocl", "BM_PlanarFilterDilate", 1.0);
    ratio("planar filter, stages' path / dilate", "BM_PlanarFilterStages", "BM_PlanarFilterDilate",
          1.0);
    ratio("footprint drop, processor / Embree", "BM_FootprintDropProcessor",
          "BM_FootprintDropEmbree", 1.0);
    ratio("footprint drop, PoCL / Embree", "BM_FootprintDropPocl", "BM_FootprintDropEmbree", 1.0);
    // The loop ran 1000 of the 250 000 samples, so its time is multiplied by 250: 3000 ms against
    // 4000 ms becomes 3000 / 1 000 000, printed as 0.003.
    ratio("footprint drop, processor / triangle loop (scaled)", "BM_FootprintDropProcessor",
          "BM_FootprintDropTriangleLoop", double(kDropSamples) / kLoopSamples);
    // These three read the times of the same run from the reporter, so they have to come after
    // RunSpecifiedBenchmarks.
    printReliefStageRatios(reporter);
    printReliefRegionRatios(reporter);
    printReliefGenerationRatios(reporter);
    // The rows of the run's summary table.
    reporter.summarize("top-down map vs Embree", "BM_TopDownMapOurs", "BM_TopDownMapEmbree");
    reporter.summarize("planar max filter, processor twin vs OpenCV dilate", "BM_PlanarFilterTwin",
                       "BM_PlanarFilterDilate");
    reporter.summarize("planar max filter, PoCL vs OpenCV dilate", "BM_PlanarFilterPocl",
                       "BM_PlanarFilterDilate");
    reporter.summarize("planar max filter, stages' path vs OpenCV dilate", "BM_PlanarFilterStages",
                       "BM_PlanarFilterDilate");
    reporter.summarize("footprint drop, processor vs Embree", "BM_FootprintDropProcessor",
                       "BM_FootprintDropEmbree");
    reporter.summarize("footprint drop, PoCL vs Embree", "BM_FootprintDropPocl",
                       "BM_FootprintDropEmbree");
    benchmark::Shutdown();
    return 0;
}
