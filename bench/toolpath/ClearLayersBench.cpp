// The clearing pass builder (PathGenerator::parseClipperClear) over a
// 200 x 150 mm region with 20 round islands, one offset-pocket layer with
// rings 0.5 mm apart starting 0.5 mm in, beside raw Clipper 1 offsetting the
// same region to the same ring levels with round joins (no passes: Clipper
// 1 links none), and the clearing's own ring offsets alone beside it.
// The sides run in turns; prints their medians and the ratio.
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"

#include "bench/support/BenchSummary.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kRingStep = 0.5;
constexpr double kGrid = 10000.0; // 10^-4 mm, the engine's offset grid

// The plate, counter-clockwise, then 20 islands (5 x 4 circles of radius 6
// with 200 points each), clockwise.
std::vector<glm::polygon> clearRegion()
{
    std::vector<glm::polygon> region;
    region.emplace_back(std::vector<glm::dvec2>{{0, 0}, {200, 0}, {200, 150}, {0, 150}, {0, 0}});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            const glm::dvec2 centre(20.0 + 40.0 * column, 20.0 + 36.0 * row);
            std::vector<glm::dvec2> points;
            for (int i = 0; i <= 200; ++i) {
                const double a = -2.0 * Math::kPi * i / 200;
                points.emplace_back(centre.x + 6.0 * std::cos(a), centre.y + 6.0 * std::sin(a));
            }
            region.emplace_back(points);
        }
    return region;
}

// One offset-pocket layer, 1 mm deep, with a flat end of radius 0.5 at a
// step-over of 50 %: rings 0.5 mm apart, the first 0.5 mm in.
ContourParam clearRecord()
{
    ContourParam p;
    p.contourType = 4;
    p.toolType = 1;
    p.toolRadius = static_cast<float>(kRingStep);
    p.stepOver = 50.0;
    p.startDepth = 0.0f;
    p.endDepth = 1.0f;
    p.stepDown = 1.0f;
    p.enableLastLayer = false;
    return p;
}

// The clearing's ring offsets alone: each level offset from the one before
// by the ring step, on the engine's grid with its default arc tolerance
// (a quarter of a grid unit, where the Clipper 1 side takes 50), and its
// vertices within 0.001 reduced, as the engine's level step does (without
// the reduction the fine arcs pile up level on level); not the linking of
// the rings into passes that the clearing also does.
size_t offsetLevelsAlone(const Clipper2Lib::PathsD& region)
{
    Clipper2Lib::PathsD level = region;
    size_t rings = 0;
    for (int k = 0; k < 100000; ++k) {
        level = Clipper2Lib::SimplifyPaths(
            Clipper2Lib::InflatePaths(level, -kRingStep, Clipper2Lib::JoinType::Round,
                                      Clipper2Lib::EndType::Polygon, 2.0, 4, 0.0),
            0.001, true);
        if (level.empty())
            break;
        rings += level.size();
        benchmark::DoNotOptimize(level.data());
    }
    return rings;
}

size_t clipper1Levels(const ClipperLib::Paths& region)
{
    ClipperLib::ClipperOffset offset(2.0, 0.005 * kGrid);
    offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    size_t rings = 0;
    for (int k = 0; k < 100000; ++k) {
        ClipperLib::Paths level;
        offset.Execute(level, -(kRingStep + k * kRingStep) * kGrid);
        if (level.empty())
            break;
        rings += level.size();
        benchmark::DoNotOptimize(level.data());
    }
    return rings;
}

// The three sides in turns (bench/support/SidesInTurns.h), medians kept.
constexpr int kTurns = 15;

void BM_ClearLayersInTurns(benchmark::State& state)
{
    const std::vector<glm::polygon> region = clearRegion();
    const ContourParam param = clearRecord();
    PathGenerator generator(nullptr);
    Clipper2Lib::PathsD regionD;
    ClipperLib::Paths region1;
    for (const glm::polygon& polygon : region) {
        Clipper2Lib::PathD path;
        for (std::size_t i = 0; i + 1 < polygon.points.size(); ++i)
            path.emplace_back(polygon.points[i].x, polygon.points[i].y);
        regionD.push_back(path);
        ClipperLib::Path scaled;
        for (const glm::dvec2& p : polygon.points)
            scaled.emplace_back(std::llround(p.x * kGrid), std::llround(p.y * kGrid));
        region1.push_back(scaled);
    }
    size_t vertices = 0, rings = 0, clipperRings = 0;
    sides_in_turns::runInTurns(
        state, {{"clearing",
                 [&] {
                     generator.pathHelper = std::make_shared<PathHelper>();
                     generator.parseClipperClear(region, param);
                     vertices = generator.pathHelper->vertices.size();
                     benchmark::DoNotOptimize(generator.pathHelper->vertices.data());
                 }},
                {"offsets alone", [&] { rings = offsetLevelsAlone(regionD); }},
                {"clipper 1", [&] { clipperRings = clipper1Levels(region1); }}});
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["clipper rings"] = static_cast<double>(clipperRings);
}

} // namespace

BENCHMARK(BM_ClearLayersInTurns)->Unit(benchmark::kMillisecond)->Iterations(kTurns)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = sides_in_turns::medianMs("clearing");
    const double offsets = sides_in_turns::medianMs("offsets alone");
    const double clipper = sides_in_turns::medianMs("clipper 1");
    if (ours > 0.0 && clipper > 0.0) {
        std::printf("parseClipperClear %.3f ms; ring offsets alone %.3f ms; Clipper 1 ring levels "
                    "%.3f ms; ratio %.3f (medians of %d turns)\n",
                    ours, offsets, clipper, ours / clipper, kTurns);
        sides_in_turns::addRow("clearing passes with islands vs Clipper 1 ring levels", "clearing",
                               "clipper 1");
    }
    if (offsets > 0.0 && clipper > 0.0)
        sides_in_turns::addRow("clearing's ring offsets and reduction vs Clipper 1 ring levels",
                               "offsets alone", "clipper 1");
    benchmark::Shutdown();
    return 0;
}
