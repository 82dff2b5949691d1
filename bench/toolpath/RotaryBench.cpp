// The rotary roughing engine beside references, ratios printed in one run:
// - 10 000 000 cylinder rays (2 000 angles by 5 000 axial rows, inward
//   towards the axis) onto a faceted 20 000-triangle shaft: through our
//   tree on the processor and on PoCL, and through Embree 3 on the same
//   rays (one thread each);
// - the tool map of a flat 2 mm cutter over a 1 000 x 500 cylinder map
//   (processor twin and PoCL) beside OpenCV's erosion with a disc of the
//   same cells on the map wrapped round its columns, which computes the
//   same minimum;
// - partition processing of one 5 000-column layer of lines (8 rows each)
//   beside a plain greedy nearest-neighbour ordering of the same samples.
// No CAM system packaged in Debian 12 computes these, so none is here.
#include "Bvh.h"
#include "Fbvh.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kAngles = 2000;
constexpr int kRows = 5000;   // 10 000 000 rays
constexpr int kFacets = 400;  // round the shaft
constexpr int kSegments = 25; // along it: 400 x 25 x 2 = 20 000 triangles
constexpr float kLength = 50.0f;
constexpr float kOuter = 15.0f; // the sampling cylinder

float shaftRadius(float x)
{
    return 8.0f + 2.0f * std::sin(x * 0.3f);
}

struct Shaft
{
    std::vector<glm::vec3> corners; // three per triangle
    std::vector<glm::ray> rays;
};

const Shaft& shaft()
{
    static const Shaft s = [] {
        Shaft out;
        const auto at = [](int i, int k) {
            const double a = 2.0 * M_PI * i / kFacets;
            const float x = kLength * float(k) / kSegments;
            const float r = shaftRadius(x);
            return glm::vec3(x, float(r * std::sin(a)), float(r * std::cos(a)));
        };
        for (int k = 0; k < kSegments; ++k)
            for (int i = 0; i < kFacets; ++i) {
                const glm::vec3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1),
                                d = at(i, k + 1);
                out.corners.insert(out.corners.end(), {a, b, c, a, c, d});
            }
        out.rays.resize(std::size_t(kAngles) * kRows);
        for (int r = 0; r < kRows; ++r)
            for (int i = 0; i < kAngles; ++i) {
                const float t = 6.2831855f * float(i) / float(kAngles);
                glm::ray& ray = out.rays[std::size_t(r) * kAngles + std::size_t(i)];
                ray.origin = glm::vec3(kLength * (float(r) + 0.5f) / kRows, kOuter * std::sin(t),
                                       kOuter * std::cos(t));
                ray.direction = glm::vec3(0.0f, -std::sin(t), -std::cos(t));
            }
        return out;
    }();
    return s;
}

void BM_CylinderRaysProcessor(benchmark::State& state)
{
    const Shaft& s = shaft();
    BVHImp::BVH tree(s.corners);
    std::vector<float> t(s.rays.size());
    for (auto _ : state) {
        tree.IntersectCPUArray(s.rays, t.data());
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["rays"] = double(s.rays.size());
}

void BM_CylinderRaysPocl(benchmark::State& state)
{
    const Shaft& s = shaft();
    BVHImp::BVH tree(s.corners);
    tree.initGPU();
    if (!tree.hasGPU()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    std::vector<float> t(s.rays.size());
    for (auto _ : state) {
        if (!tree.IntersectGPUArray(s.rays, t.data())) {
            state.SkipWithError("the device query failed");
            break;
        }
        benchmark::DoNotOptimize(t.data());
    }
    tree.releaseGPU();
}

void BM_CylinderRaysEmbree(benchmark::State& state)
{
    const Shaft& s = shaft();
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    const std::size_t triangles = s.corners.size() / 3;
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                          RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                          s.corners.size()));
    auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
    for (std::size_t i = 0; i < s.corners.size(); ++i) {
        v[3 * i] = s.corners[i].x;
        v[3 * i + 1] = s.corners[i].y;
        v[3 * i + 2] = s.corners[i].z;
        idx[i] = unsigned(i);
    }
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    std::vector<float> t(s.rays.size());
    for (auto _ : state) {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (std::size_t i = 0; i < s.rays.size(); ++i) {
            const glm::ray& in = s.rays[i];
            RTCRayHit rh{};
            rh.ray.org_x = in.origin.x;
            rh.ray.org_y = in.origin.y;
            rh.ray.org_z = in.origin.z;
            rh.ray.dir_x = in.direction.x;
            rh.ray.dir_y = in.direction.y;
            rh.ray.dir_z = in.direction.z;
            rh.ray.tnear = 0.0001f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            t[i] = rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? rh.ray.tfar : -1.0f;
        }
        benchmark::DoNotOptimize(t.data());
    }
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
}

// A 1 000 x 500 cylinder map and a flat 2 mm cutter at 0.05 mm.
struct ToolMapInput
{
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;
    fbvh::HeightMap<glm::vec3> map{kWidth, kHeight};
    fbvh::FBVH engine;
    cv::Mat wrapped;
    cv::Mat disc;
    int half = 0;
    ToolMapInput()
    {
        cv::Mat image(kHeight, kWidth, CV_32F);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c) {
                const float d = 4.0f + std::sin(float(c) * 0.05f) * std::cos(float(r) * 0.03f);
                map.data[std::size_t(r) * kWidth + std::size_t(c)] = glm::vec3(0, 0, d);
                image.at<float>(r, c) = d;
            }
        engine.cellSize = 0.05f;
        engine.genKnifeHeightMap(0, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
        half = engine.knifeHeightMap->width / 2;
        // Columns wrapped round the axis, rows beyond the ends never the
        // minimum.
        cv::copyMakeBorder(image, wrapped, 0, 0, half, half, cv::BORDER_WRAP);
        cv::copyMakeBorder(wrapped, wrapped, half, half, 0, 0, cv::BORDER_CONSTANT,
                           cv::Scalar(1e30));
        disc =
            cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(engine.knifeHeightMap->width,
                                                                  engine.knifeHeightMap->height));
    }
};

const ToolMapInput& toolMapInput()
{
    static const ToolMapInput input;
    return input;
}

void BM_ToolMapTwin(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        fbvh::cylinderFootprintFilter(in.map, *in.engine.knifeHeightMap, out,
                                      in.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_ToolMapPocl(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    fbvh::HeightMap<glm::vec3> out(in.map.width, in.map.height);
    for (auto _ : state) {
        if (fbvh::FBVH::runCLCylinder(&in.map, in.engine.knifeHeightMap.get(), out,
                                      in.engine.knifeHeight) != 0) {
            state.SkipWithError("no OpenCL device");
            break;
        }
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_ToolMapErode(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    cv::Mat out;
    for (auto _ : state) {
        cv::erode(in.wrapped, out, in.disc);
        benchmark::DoNotOptimize(out.data);
    }
}

// One layer of lines: 5 000 columns of 8 rows, recorded like the passes.
constexpr int kLayerColumns = 5000;
constexpr int kLayerRows = 8;

std::unique_ptr<fbvh::FBVH> recordedLayer(fbvh::HeightMap<glm::vec3>& tool)
{
    auto e = std::make_unique<fbvh::FBVH>();
    e->heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(kLayerColumns, kLayerRows);
    e->cylinderDiameter = 20.0;
    e->stepDown = 5.0f;
    e->safeHeight = 30.0f;
    e->checkStockBox = false;
    tool = fbvh::HeightMap<glm::vec3>(kLayerColumns, kLayerRows);
    for (int r = 0; r < kLayerRows; ++r)
        for (int c = 0; c < kLayerColumns; ++c) {
            const double a = 2.0 * M_PI * c / kLayerColumns;
            e->cylinderRays.emplace_back(float(r) * 0.05f, float(10.0 * std::sin(a)),
                                         float(10.0 * std::cos(a)),
                                         float(c * 360.0 / kLayerColumns));
            tool.data[std::size_t(r) * kLayerColumns + std::size_t(c)].z = 8.0f;
        }
    bool ascending = true;
    for (int c = 0; c < kLayerColumns; ++c) {
        for (int k = 0; k < kLayerRows; ++k) {
            const int r = ascending ? k : kLayerRows - 1 - k;
            const glm::vec4& s = e->cylinderRays[std::size_t(r) * kLayerColumns + std::size_t(c)];
            const glm::vec3 start(s);
            e->emplace_back_Data(0, start * 0.5f, 0.0, int(s.w * 1000.0f), 0u, start, 1.0,
                                 fbvh::LocationIndex{c, r, 0, 1, 1, 1});
        }
        ascending = !ascending;
    }
    return e;
}

void BM_PartitionLayer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fbvh::HeightMap<glm::vec3> tool;
        std::unique_ptr<fbvh::FBVH> e = recordedLayer(tool);
        state.ResumeTiming();
        e->partitionProcessing(1, tool);
        benchmark::DoNotOptimize(e->pathVertex.data());
    }
    state.counters["samples"] = double(kLayerColumns) * kLayerRows;
}

// Greedy nearest neighbour over the same samples in the (column, row)
// plane, starting at the first, without any index.
void BM_NearestNeighbourLayer(benchmark::State& state)
{
    fbvh::HeightMap<glm::vec3> tool;
    const std::unique_ptr<fbvh::FBVH> e = recordedLayer(tool);
    const std::vector<fbvh::LocationIndex>& samples = e->locationIndexes;
    for (auto _ : state) {
        std::vector<char> used(samples.size(), 0);
        std::vector<std::size_t> order;
        order.reserve(samples.size());
        std::size_t current = 0;
        used[0] = 1;
        order.push_back(0);
        for (std::size_t placed = 1; placed < samples.size(); ++placed) {
            std::size_t best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (std::size_t j = 0; j < samples.size(); ++j) {
                if (used[j])
                    continue;
                const double dc = double(samples[j].column - samples[current].column);
                const double dr = double(samples[j].row - samples[current].row);
                const double d = dc * dc + dr * dr;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = j;
                }
            }
            used[best] = 1;
            order.push_back(best);
            current = best;
        }
        benchmark::DoNotOptimize(order.data());
    }
}

} // namespace

BENCHMARK(BM_CylinderRaysProcessor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylinderRaysPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylinderRaysEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapTwin)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapErode)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartitionLayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestNeighbourLayer)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        const double a = reporter.timeOf(ours), b = reporter.timeOf(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    ratio("cylinder rays, processor / Embree", "BM_CylinderRaysProcessor", "BM_CylinderRaysEmbree");
    ratio("cylinder rays, PoCL / Embree", "BM_CylinderRaysPocl", "BM_CylinderRaysEmbree");
    ratio("tool map, twin / erode", "BM_ToolMapTwin", "BM_ToolMapErode");
    ratio("tool map, PoCL / erode", "BM_ToolMapPocl", "BM_ToolMapErode");
    ratio("partition processing / nearest neighbour", "BM_PartitionLayer",
          "BM_NearestNeighbourLayer");
    benchmark::Shutdown();
    return 0;
}
