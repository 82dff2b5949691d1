// The four-axis pipeline's two heavy steps. The closed layer regions of 200
// layers of two 10 mm islands 4 mm apart (a 3 mm closing at precision 6 and
// the explicit arc tolerance 0.0005, about 170 000 vertices a turn) through
// BuildLayerRegions, beside the same closing done per layer with raw
// Clipper 1; and the combination of a 100 MB stage program behind a short
// one, with the handoff check stubbed and with real sweeps against a
// stepped shaft. Its own main prints times, MB/s and ratios.

#include "bench/support/RatioReporter.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/LayerClosedRegions.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <polyclipping/clipper.hpp>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRegionLayers = 200;
constexpr double kBenchArcTolerance = 0.0005;
constexpr double kGrid = 1e6; // precision 6

// The first corner is repeated at the end, so a square holds five points. Clipper 1 closes a
// polygon implicitly, so BM_Clipper1Regions leaves the fifth out.
std::vector<glm::vec3> benchSquare(float x0, float z)
{
    return {{x0, 0, z}, {x0 + 10, 0, z}, {x0 + 10, 10, z}, {x0, 10, z}, {x0, 0, z}};
}

// Built on the first call and unchanged afterwards, so both closings work on the same input and
// pointers to its entries stay valid.
const FourAxisContours::LayerContours& regionLayers()
{
    static const FourAxisContours::LayerContours layers = [] {
        FourAxisContours::LayerContours map;
        // The squares span x from 0 to 10 and from 14 to 24. Growing each by 3 mm covers 6 mm of
        // the 4 mm gap, so the grown outlines overlap and the union has real merging to do.
        for (int k = 0; k < kRegionLayers; ++k)
            map[k] = {benchSquare(0, float(k) * 0.2f), benchSquare(14, float(k) * 0.2f)};
        return map;
    }();
    return layers;
}

// Each is reset on every iteration, so main prints the count of a single pass, not a sum.
std::size_t layerRegionVertices = 0, clipper1RegionVertices = 0;

void BM_LayerRegions(benchmark::State& state)
{
    std::vector<const FourAxisContours::LayerContours::value_type*> entries;
    for (const auto& entry : regionLayers())
        entries.push_back(&entry);
    const FourAxisContours::LayerFrame frame = FourAxisContours::MakeLayerFrame(glm::vec3(0, 0, 1));
    for (auto _ : state) {
        std::vector<FourAxisContours::LayerRegion> regions;
        FourAxisContours::BuildLayerRegions(entries, frame, 0.1, regions);
        layerRegionVertices = 0;
        // One point per contour is left out as the repeated closing one, which makes the count
        // comparable with Clipper 1's paths.
        for (const FourAxisContours::LayerRegion& r : regions)
            for (const auto& c : r.contours)
                layerRegionVertices += c.size() - 1;
        benchmark::DoNotOptimize(regions);
    }
}

// One layer's closing as raw Clipper 1 does it: grow by 3 mm, unite, clean
// (as the layer thins the grown region before taking it back), shrink.
void BM_Clipper1Regions(benchmark::State& state)
{
    for (auto _ : state) {
        clipper1RegionVertices = 0;
        for (const auto& entry : regionLayers()) {
            ClipperLib::Paths paths;
            for (const auto& contour : entry.second) {
                ClipperLib::Path path;
                // Millimetres become grid integers here: 10 mm is stored as 10 000 000.
                for (std::size_t i = 0; i + 1 < contour.size(); ++i)
                    path.push_back({ClipperLib::cInt(std::llround(contour[i].x * kGrid)),
                                    ClipperLib::cInt(std::llround(contour[i].y * kGrid))});
                paths.push_back(path);
            }
            // The 2.0 is a miter limit, which has no effect on round joins.
            ClipperLib::ClipperOffset grow(2.0, kBenchArcTolerance);
            grow.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths grown;
            grow.Execute(grown, 3.0 * kGrid);
            // The distance is 100 grid units, or 0.0001 mm. Vertices that lie that close to the
            // line through their neighbours are dropped, so the shrink starts from far fewer
            // points than the growth produced.
            ClipperLib::CleanPolygons(grown, 1e-4 * kGrid);
            ClipperLib::ClipperOffset shrink(2.0, kBenchArcTolerance);
            shrink.AddPaths(grown, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths closed;
            shrink.Execute(closed, -3.0 * kGrid);
            for (const ClipperLib::Path& p : closed)
                clipper1RegionVertices += p.size();
            benchmark::DoNotOptimize(closed);
        }
    }
}

const std::string& bigStage()
{
    static const std::string text = [] {
        std::string t = "G0 X0.00000 Y0.00000 Z30.00000 A0.00000\n";
        t.reserve(100u << 20);
        double a = 0.0;
        // Stops at the first line that brings the text to 104 857 600 bytes, so the size
        // overshoots by less than one line.
        for (std::size_t i = 0; t.size() < (100u << 20); ++i) {
            a += 0.01;
            // X restarts every 6000 lines while A keeps growing without wrapping. Line i = 6000
            // reads X0.00000 Y1.25000 Z30.00100 A60.01000.
            t += fmt::format("G1 X{:.5f} Y{:.5f} Z{:.5f} A{:.5f} F800\n", double(i % 6000) * 0.01,
                             1.25, 30.0 + double(i % 7) * 0.001, a);
        }
        return t;
    }();
    return text;
}

// Decimal megabytes, so the 100 MiB text counts as about 104.9.
double bigStageMegabytes()
{
    return double(bigStage().size()) / 1e6;
}

void combine(benchmark::State& state, const FourAxisPipeline::GCodeSafety& safety)
{
    // Made before the timed loop, so copying the large text into its section is not measured.
    const std::vector<FourAxisPipeline::GCodeTextSection> sections{
        {"ROUGHING", "G0 X0 Y0 Z30 A0\nG1 X10 Z22 F800\n", 1}, {"FINISHING", bigStage(), 3}};
    for (auto _ : state) {
        const std::string program = FourAxisPipeline::CombineGCode(sections, safety);
        benchmark::DoNotOptimize(program.data());
    }
    // The library expects the total over all iterations. The short first section's few bytes are
    // not counted.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bigStage().size()));
}

void BM_CombineStubbedCheck(benchmark::State& state)
{
    FourAxisPipeline::GCodeSafety safety;
    safety.safeHeight = 25.0;
    // Accepts every transition, so the time left is that of combining the text.
    safety.transitionCheck = [](int, const FourAxisPipeline::MachineAxes&,
                                const FourAxisPipeline::MachineAxes&) { return true; };
    combine(state, safety);
}

void BM_CombineRealSweeps(benchmark::State& state)
{
    namespace shapes = brenwick::test::fouraxis;
    FourAxisPipeline::GCodeSafety safety;
    safety.safeHeight = 25.0;
    safety.mesh = std::make_shared<const ToolCollision::Mesh>(
        shapes::shaftTriangles(shapes::steppedShaftShape(360)), shapes::rotaryAxisFrame());
    const ToolGeometry ball{1, 1, 1.0, 1.0, 30.0, 20.0, 0.0};
    safety.tools = {ball, ball, ball};
    safety.toolNumbers = {1, 2, 3};
    // Called last, once the mesh, tools and tool numbers it may draw on are filled in.
    FourAxisPipeline::BindTransitionCheck(safety);
    combine(state, safety);
}

} // namespace

BENCHMARK(BM_LayerRegions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Regions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombineStubbedCheck)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombineRealSweeps)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double layer = reporter.timeOf("BM_LayerRegions");
    const double raw = reporter.timeOf("BM_Clipper1Regions");
    // Both times must be positive, which also protects the division.
    if (layer > 0.0 && raw > 0.0)
        std::printf("Closed regions of %d layers: BuildLayerRegions %.1f ms (%zu vertices), raw "
                    "Clipper 1 closing %.1f ms (%zu vertices), ratio %.3f\n",
                    kRegionLayers, layer, layerRegionVertices, raw, clipper1RegionVertices,
                    layer / raw);
    // Times are in milliseconds, hence the division by 1000 below: 104.9 MB in 500 ms is about 210
    // MB/s. The ratio rises above 1 when the sweeps cost more than the stub.
    const double stubbed = reporter.timeOf("BM_CombineStubbedCheck");
    const double swept = reporter.timeOf("BM_CombineRealSweeps");
    if (stubbed > 0.0 && swept > 0.0)
        std::printf(
            "CombineGCode of %.1f MB: %.1f MB/s with the check stubbed, %.1f MB/s with real "
            "sweeps, ratio %.3f\n",
            bigStageMegabytes(), bigStageMegabytes() / (stubbed / 1000.0),
            bigStageMegabytes() / (swept / 1000.0), swept / stubbed);
    // The rows of the run's summary table.
    reporter.summarize("closed layer regions vs Clipper 1", "BM_LayerRegions",
                       "BM_Clipper1Regions");
}
