// Relief stages of the height-map engine over a hemisphere of radius 10 on
// a 30 x 30 mm plate, mapped at 0.05 mm, with a 4 mm ball: a finishing
// stage (rows 0.8 mm apart) and a roughing stage (2 mm apart, 2 mm step
// down, from a stock top 5 mm above the dome, ramps on), each whole and by
// step (filter on PoCL and on the processor twin, clearing, layers).
// Beside them, the
// same finishing raster dropped cell by cell by the footprint rays of the
// safe-height projection, on the processor and on PoCL.
#include "bench/toolpath/ReliefStageBench.h"

#include "geometry/Bvh.h"
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float kReliefCell = 0.05f;
constexpr int kReliefCells = 600; // 30 mm
constexpr float kDome = 10.0f;
constexpr float kBall = 4.0f;
constexpr float kStockTop = 15.0f;
constexpr float kFinishStep = 0.8f;
constexpr float kRoughStep = 2.0f;
constexpr float kDropStart = 40.0f;

// The strict comparison keeps the square root's argument above zero; on the rim and beyond it the
// height is the plate's 0. At (6, 0) the height is sqrt(100 - 36) = 8.
float domeHeight(float x, float y)
{
    const float rho2 = x * x + y * y;
    return rho2 < kDome * kDome ? std::sqrt(kDome * kDome - rho2) : 0.0f;
}

// The dome's triangles (256 around, 96 rings) and the plate under them.
std::vector<glm::vec3> domeCorners()
{
    const int around = 256;
    const int rings = 96;
    const auto at = [&](int k, int a) {
        const double lat = (Math::kPi / 2) * double(k) / rings;
        // The remainder gives point 256 the angle of point 0, so the corners on both sides of the
        // seam are exactly equal and leave no crack.
        const double lon = 2 * Math::kPi * (a % around) / around;
        return glm::vec3(float(kDome * std::cos(lat) * std::cos(lon)),
                         float(kDome * std::cos(lat) * std::sin(lon)),
                         float(kDome * std::sin(lat)));
    };
    std::vector<glm::vec3> corners;
    for (int k = 0; k < rings; ++k)
        for (int a = 0; a < around; ++a)
            corners.insert(corners.end(), {at(k, a), at(k, a + 1), at(k + 1, a + 1), at(k, a),
                                           at(k + 1, a + 1), at(k + 1, a)});
    // The plate spans the whole raster, so a ray dropped outside the dome meets height 0, as
    // domeHeight gives there, instead of missing.
    const glm::vec3 p0(-15, -15, 0), p1(15, -15, 0), p2(15, 15, 0), p3(-15, 15, 0);
    corners.insert(corners.end(), {p0, p1, p2, p0, p2, p3});
    return corners;
}

// One input shared by all the benchmarks here. It holds the same dome twice, as a height map for
// the engine and as triangles for the tree, plus the finishing raster taken from a first run. The
// benchmarks change the engine's settings and path, while map, stock, samples and rays stay as
// built.
struct ReliefInput
{
    ReliefInput()
    {
        engine.cellSize = kReliefCell;
        engine.toolDiameter = kBall;
        engine.boundType = 1;
        engine.stepDown = 2.0f;
        engine.rampingDistance = 5.0f;
        engine.rampingAngle = std::asin(0.2f);
        engine.rampingAngle2 = engine.rampingAngle;
        engine.rampingZ = 0.0f;
        engine.genKnifeHeightMap(2, kBall, kBall, 0.0f, 0.0f, 0.0f, 10.0f);
        map.width = kReliefCells;
        map.height = kReliefCells;
        // The map is filled row by row, so column c of row r is entry r * 600 + c. Coordinates run
        // from -15 to 14.95; row 300, column 300 is entry 180300, the dome's top with height 10.
        for (int r = 0; r < kReliefCells; ++r)
            for (int c = 0; c < kReliefCells; ++c) {
                const float x = -15.0f + float(c) * kReliefCell;
                const float y = -15.0f + float(r) * kReliefCell;
                map.data.emplace_back(x, y, domeHeight(x, y));
            }
        stock = glm::AABB(glm::vec3(-15, -15, -5), glm::vec3(15, 15, kStockTop));
        tree = std::make_shared<BVHImp::BVH>(domeCorners());
        // The finishing raster's samples and line coordinates, for the
        // clearing and layer steps on their own.
        engine.stepOver = kFinishStep;
        // Needs the map, the stock and the cutter set above. It leaves the raster in
        // engine.pathVertex, from which samples, line coordinates and rays are taken.
        run(true);
        for (const glm::vec4& v : engine.pathVertex) {
            // A new line begins where y changes, so a line's vertices must follow one another with
            // exactly equal y: -15, -15, -14.2 gives the lines -15 and -14.2. The test has to come
            // before the vertex is appended, as it looks at the last one kept.
            if (samples.empty() || samples.back().y != v.y)
                lineCoords.push_back(v.y);
            samples.emplace_back(v);
        }
        for (const glm::vec3& p : samples)
            sampleBox.extend(p);
        // The same raster lines, one ray a cell, for the footprint drop.
        for (float y : lineCoords)
            for (int c = 0; c < kReliefCells; ++c)
                rays.push_back(
                    {glm::vec3(-15.0f + float(c) * kReliefCell, y, 0.0f), glm::vec3(0, 0, -1)});
    }

    void run(bool finishing)
    {
        // Each run gets a fresh copy of the map, so a stage starts from the same heights whatever
        // the run before did to the engine's. The copy of 360 000 points counts in the stage's
        // time.
        engine.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(map);
        engine.genToScene(stock, 0, finishing, 0);
    }

    fbvh::FBVH engine;
    fbvh::HeightMap<glm::vec3> map;
    glm::AABB stock;
    std::shared_ptr<BVHImp::BVH> tree;
    std::vector<glm::vec3> samples;
    std::vector<float> lineCoords;
    glm::AABB sampleBox;
    std::vector<glm::ray> rays;
};

ReliefInput& reliefInput()
{
    // The constructor runs a whole finishing stage and builds the tree. It does so on the first
    // call, which the benchmarks make before their loops, so none of it is timed.
    static ReliefInput input;
    return input;
}

void BM_ReliefFilterPocl(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        if (fbvh::FBVH::runCLTest2(&in.map, in.engine.knifeHeightMap.get(), out,
                                   in.engine.knifeHeight) != 0) {
            state.SkipWithError("no OpenCL device");
            return;
        }
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_ReliefFilterTwin(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        // Takes the same map, cutter and height as the PoCL benchmark, so the ratio of the two
        // compares equal work.
        fbvh::maxHeightFilter(in.map, *in.engine.knifeHeightMap, out, in.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_ReliefFinishingStage(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    // The engine is shared and the roughing stage leaves 2 mm rows and ramps behind, so both
    // settings are made again.
    in.engine.stepOver = kFinishStep;
    in.engine.useRamping = false;
    for (auto _ : state) {
        in.run(true);
        benchmark::DoNotOptimize(in.engine.pathVertex.data());
    }
    state.counters["vertices"] = double(in.engine.pathVertex.size());
}

void BM_ReliefClearing(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    in.engine.useRamping = true;
    std::vector<glm::vec4> out;
    for (auto _ : state) {
        // Runs this step alone on the line coordinates recorded from the finishing raster, so its
        // lines are 0.8 mm apart, not the 2 mm of the roughing stage.
        out = in.engine.getTopClearingPath(in.lineCoords, in.sampleBox, in.stock,
                                           in.engine.boundary, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = double(out.size());
}

void BM_ReliefLayers(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    in.engine.useRamping = true;
    std::vector<glm::vec4> out;
    for (auto _ : state) {
        out = in.engine.getLayeredRasterPath(in.samples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = double(out.size());
}

void BM_ReliefRoughingStage(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    in.engine.stepOver = kRoughStep;
    in.engine.useRamping = true;
    for (auto _ : state) {
        in.run(false);
        benchmark::DoNotOptimize(in.engine.pathVertex.data());
    }
    state.counters["vertices"] = double(in.engine.pathVertex.size());
}

void BM_ReliefRaysProcessor(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    const auto& k = *in.engine.knifeHeightMap;
    // The call writes through a bare pointer, so out needs one slot a ray beforehand.
    std::vector<float> out(in.rays.size());
    for (auto _ : state) {
        in.tree->IntersectCPUArray(in.rays, k.data.data(), k.width, k.height, kReliefCell,
                                   kDropStart, -50.0f, in.engine.knifeHeight, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["samples"] = double(in.rays.size());
}

void BM_ReliefRaysPocl(benchmark::State& state)
{
    ReliefInput& in = reliefInput();
    // The device is set up before the loop, which keeps that cost out of the time, and hasGPU is
    // asked only afterwards.
    in.tree->initGPU();
    if (!in.tree->hasGPU()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const auto& k = *in.engine.knifeHeightMap;
    std::vector<float> out(in.rays.size());
    for (auto _ : state) {
        in.tree->IntersectGPUArray(in.rays, k.data.data(), k.width, k.height, kReliefCell,
                                   kDropStart, -50.0f, in.engine.knifeHeight, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

// Google Benchmark runs these in the order of registration by default. Clearing and layers do not
// set stepOver themselves and so find the finishing stage's 0.8 mm; moved behind the roughing
// stage, they would find 2 mm.
BENCHMARK(BM_ReliefFilterPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefFilterTwin)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefFinishingStage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefClearing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefLayers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefRoughingStage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefRaysProcessor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefRaysPocl)->Iterations(1)->Unit(benchmark::kMillisecond);

void printReliefStageRatios(const RatioReporter& reporter)
{
    const double filter = reporter.timeOf("BM_ReliefFilterPocl");
    const double finishing = reporter.timeOf("BM_ReliefFinishingStage");
    // Two runs of one iteration each: the stage less its filter goes below
    // zero on a busy machine, so both are said as measured.
    if (filter > 0.0 && finishing > 0.0)
        std::printf("relief finishing stage %.1f ms; its filter alone (PoCL) %.1f ms\n", finishing,
                    filter);
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        const double a = reporter.timeOf(ours), b = reporter.timeOf(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    // The stage's time covers the filter and the path made from it, while the rays' time covers
    // only the heights along the same lines.
    ratio("relief finishing raster, stage / footprint rays (processor)", "BM_ReliefFinishingStage",
          "BM_ReliefRaysProcessor");
    ratio("relief finishing raster, stage / footprint rays (PoCL)", "BM_ReliefFinishingStage",
          "BM_ReliefRaysPocl");
    ratio("relief filter, PoCL / twin", "BM_ReliefFilterPocl", "BM_ReliefFilterTwin");
}
