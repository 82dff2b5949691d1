// The slice-path height map of a 100 x 100 mm relief of about 50 000
// triangles at 0.05: the kernel on PoCL (a point's grid cell against the
// triangles listed for it), its processor twin (each triangle over its own
// cells), the engine's own top-down map (one ray a cell down its triangle
// tree) and Embree 3 downward rays, values compared where both hit; then
// the knife search of one 2 000-sample contour on PoCL and on the twin.
// The window is a 10 x 10 mm part of the map; the twin also covers the
// whole map, and the generator's own call the window (the twin on a
// processor device). Every compared pair runs in turns, each side keeping
// its median.
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/heightmap/engine/DownwardCast.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/special/slicepath/KnifeSearchOcl.h"
#include "toolpath/special/slicepath/KnifeSearchTwin.h"
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kCells = 158; // 2 x 158^2 = 49 928 triangles over 100 mm
constexpr float kSide = 100.0f;

float surface(float x, float y)
{
    return 5.0f + 2.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f) + 0.5f * std::sin(x * y * 0.01f);
}

const std::vector<Triangle_CL>& relief()
{
    static const std::vector<Triangle_CL> triangles = [] {
        std::vector<Triangle_CL> out;
        const float h = kSide / kCells;
        auto at = [&](int i, int j) {
            const float x = i * h, y = j * h;
            return Point_CL{x, y, surface(x, y)};
        };
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                out.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                out.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        return out;
    }();
    return triangles;
}

std::vector<Point_CL> grid(float from, float side)
{
    std::vector<Point_CL> points;
    const int n = static_cast<int>(side / 0.05f) + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            points.push_back({from + 0.05f * c, from + 0.05f * r, 0.0f});
    return points;
}

std::vector<float> twinWindow, deviceWindow, embreeWindow, topDownWindow;

// Embree 3's scene of the relief, for downward rays.
class EmbreeRelief
{
public:
    EmbreeRelief()
    {
        device_ = rtcNewDevice("threads=1");
        scene_ = rtcNewScene(device_);
        RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        const std::vector<Triangle_CL>& tris = relief();
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                              RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                              3 * tris.size()));
        auto* idx = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), tris.size()));
        for (size_t k = 0; k < tris.size(); ++k) {
            const Point_CL* corners[3] = {&tris[k].a, &tris[k].b, &tris[k].c};
            for (int c = 0; c < 3; ++c) {
                v[9 * k + 3 * c] = corners[c]->x;
                v[9 * k + 3 * c + 1] = corners[c]->y;
                v[9 * k + 3 * c + 2] = corners[c]->z;
                idx[3 * k + c] = unsigned(3 * k + c);
            }
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene_, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene_);
    }
    ~EmbreeRelief()
    {
        rtcReleaseScene(scene_);
        rtcReleaseDevice(device_);
    }
    EmbreeRelief(const EmbreeRelief&) = delete;
    EmbreeRelief& operator=(const EmbreeRelief&) = delete;

    // The height under each point where a ray down from 100 hits, else 0.
    void heights(const std::vector<Point_CL>& points, std::vector<float>& out) const
    {
        out.assign(points.size(), 0.0f);
        for (size_t i = 0; i < points.size(); ++i) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            RTCRayHit rh{};
            rh.ray.org_x = points[i].x;
            rh.ray.org_y = points[i].y;
            rh.ray.org_z = 100.0f;
            rh.ray.dir_z = -1.0f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene_, &context, &rh);
            if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID)
                out[i] = 100.0f - rh.ray.tfar;
        }
    }

private:
    RTCDevice device_ = nullptr;
    RTCScene scene_ = nullptr;
};

// The window forced onto PoCL, which the generator never takes on a
// processor device: its own ten calls, outside the turns below, where
// PoCL's threads, busy for a moment after a call, slowed whichever side
// came next. The program is built once a process: one untimed call builds
// it, as the first map of a job does.
void BM_HeightMapPoCL(benchmark::State& state)
{
    const std::vector<Point_CL> points = grid(45.0f, 10.0f);
    deviceWindow = heightMapOpenCL(points, relief());
    for (auto _ : state)
        deviceWindow = heightMapOpenCL(points, relief());
    state.counters["points"] = static_cast<double>(points.size());
}

// The window on its twin, as the slice-path generator runs it (the device
// or the twin, whichever its device rule takes on this machine), by
// Embree's downward rays and down the engine's own triangle tree (a miss
// is -1), in turns. The tree and the scene are built once, outside the
// timing.
void BM_HeightMapWindowInTurns(benchmark::State& state)
{
    const std::vector<Point_CL> points = grid(45.0f, 10.0f);
    const SlicePathGenerator generator;
    const EmbreeRelief embree;
    fbvh::FBVH engine;
    for (const Triangle_CL& t : relief())
        engine.triangles.emplace_back(glm::vec3(t.a.x, t.a.y, t.a.z),
                                      glm::vec3(t.b.x, t.b.y, t.b.z),
                                      glm::vec3(t.c.x, t.c.y, t.c.z));
    engine.buildBvh();
    const int n = static_cast<int>(10.0f / 0.05f) + 1;
    std::vector<float> xs(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        xs[static_cast<size_t>(c)] = 45.0f + 0.05f * c; // the grid() positions
    sides_in_turns::runInTurns(
        state,
        {{"map twin", [&] { twinWindow = heightMapTwin(points, relief()); }},
         {"map generator",
          [&] {
              benchmark::DoNotOptimize(generator.generateHeightMap(points, relief(), 0.0f).data());
          }},
         {"map Embree", [&] { embree.heights(points, embreeWindow); }},
         {"map top-down", [&] {
              const fbvh::HeightMap<glm::vec3> map =
                  fbvh::castDownward(engine, xs, xs, 100.0f, -1.0f);
              topDownWindow.resize(map.data.size());
              for (size_t i = 0; i < map.data.size(); ++i)
                  topDownWindow[i] = map.data[i].z;
          }}});
    state.counters["points"] = static_cast<double>(points.size());
}

void BM_HeightMapTwinWhole(benchmark::State& state)
{
    const std::vector<Point_CL> points = grid(0.0f, kSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(heightMapTwin(points, relief()).data());
    state.counters["points"] = static_cast<double>(points.size());
}

struct Contour searchContour()
{
    // 2 000 samples: a 25 mm square, 100 mm of outline at 0.05, above the
    // relief's mean height.
    struct Contour c;
    for (const glm::vec2 p :
         {glm::vec2(30, 30), glm::vec2(55, 30), glm::vec2(55, 55), glm::vec2(30, 55)})
        c.points.emplace_back(p.x, p.y, 6.0f);
    return c;
}

ContourParam ballCutter()
{
    ContourParam param;
    param.toolType = 0;
    param.toolRadius = 1.0f;
    return param;
}

// The knife search on PoCL, as the slice-path drivers run it once the
// device is open, and on its twin, in turns (bench/support/SidesInTurns.h).
// The device's program is built once a process: one untimed search builds
// it, as the first search of a job does.
void BM_KnifeSearchInTurns(benchmark::State& state)
{
    const XyGridHost xy = buildXyAabbGrid(relief(), 2.0f);
    KnifeSearchOcl device;
    device.open(200, 500);
    int warm = 500;
    device.search(searchContour(), xy, relief(), ballCutter(), warm);
    sides_in_turns::runInTurns(
        state,
        {{"knife PoCL",
          [&] {
              int capacity = 500;
              benchmark::DoNotOptimize(
                  device.search(searchContour(), xy, relief(), ballCutter(), capacity).data());
          }},
         {"knife twin", [&] {
              int capacity = 500;
              benchmark::DoNotOptimize(findNonOverCutPositionXyGridTwin(searchContour(), 200,
                                                                        capacity, xy, relief(),
                                                                        ballCutter())
                                           .data());
          }}});
}

// The window's calls take milliseconds: ten turns of each, so that one
// slow moment of a shared machine does not make the ratio; the knife
// search takes a tenth of a second a side, five turns. Each side keeps
// its median.
BENCHMARK(BM_HeightMapPoCL)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightMapWindowInTurns)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightMapTwinWhole)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnifeSearchInTurns)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        const double a = sides_in_turns::medianMs(ours), b = sides_in_turns::medianMs(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    if (const double pocl = reporter.timeOf("BM_HeightMapPoCL"); pocl > 0.0)
        std::printf("height map window, PoCL alone %.3f ms, twin in turns %.3f ms\n", pocl,
                    sides_in_turns::medianMs("map twin"));
    ratio("height map window, generator / twin", "map generator", "map twin");
    ratio("height map window, twin / Embree rays", "map twin", "map Embree");
    ratio("height map window, twin / engine top-down map", "map twin", "map top-down");
    ratio("knife search, PoCL / twin", "knife PoCL", "knife twin");
    double deviceGap = 0.0, embreeGap = 0.0, topDownGap = 0.0;
    size_t topDownCompared = 0;
    for (size_t i = 0; i < twinWindow.size(); ++i) {
        if (i < deviceWindow.size())
            deviceGap = std::max(deviceGap, double(std::fabs(deviceWindow[i] - twinWindow[i])));
        if (i < embreeWindow.size() && embreeWindow[i] > 0.0f && twinWindow[i] > 0.0f)
            embreeGap = std::max(embreeGap, double(std::fabs(embreeWindow[i] - twinWindow[i])));
        if (i < topDownWindow.size() && topDownWindow[i] > 0.0f && twinWindow[i] > 0.0f) {
            topDownGap = std::max(topDownGap, double(std::fabs(topDownWindow[i] - twinWindow[i])));
            ++topDownCompared;
        }
    }
    std::printf("largest height difference, PoCL to twin: %.6f mm\n", deviceGap);
    std::printf("largest height difference, Embree to twin where both hit: %.6f mm\n", embreeGap);
    std::printf("largest height difference, engine top-down map to twin over %zu points where "
                "both hit: %.6f mm\n",
                topDownCompared, topDownGap);
    const auto row = sides_in_turns::addRow;
    row("slice height map, twin vs Embree downward rays", "map twin", "map Embree");
    // The device paths as the generator and the drivers take them. The
    // window forced onto PoCL, which the generator never takes on a
    // processor device, stays in the ratios above.
    row("slice height map window, generator's choice vs the twin", "map generator", "map twin");
    row("knife search, device path (the drivers' choice, PoCL here) vs its twin", "knife PoCL",
        "knife twin");
    benchmark::Shutdown();
    return 0;
}
