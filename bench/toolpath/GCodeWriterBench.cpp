// The G-code writers over a 1 000 000-vertex toolpath: 2 500 rings of 400
// points round one centre, each ring a step outwards and slightly deeper, so
// the arc writer finds arcs and the relief writer writes plane and sloped
// moves. getGCode and getGCodeRelief read the points as a polyline;
// getGCodeToArc reads the preview's segment form, two vertices per move, cut
// to the same 1 000 000 vertices. Beside them FreeCAD 0.20's grbl
// post-processor writes the same polyline's moves from a Path object, in
// freecadcmd, driven by a script this program writes (timed inside FreeCAD,
// so its start-up and the building of the Path do not count). Prints each
// writer's MB/s and its ratio to FreeCAD's.
#include "geometry/MathConstants.h"
#include "scene/GCodeGeometry.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include "bench/support/BenchSummary.h"
#include "bench/support/FreeCadScript.h"
#include "bench/support/OnceOnlyNoise.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRingPoints = 400;
constexpr int kRings = 2500;
constexpr std::size_t kVertices = static_cast<std::size_t>(kRingPoints) * kRings;
constexpr double kInnerRadius = 2.0;
constexpr double kRingStep = 0.04;

// Point i of the rings; the FreeCAD script computes the same formula.
glm::vec3 ringPoint(std::size_t i)
{
    const std::size_t ring = i / kRingPoints;
    const std::size_t step = i % kRingPoints;
    const double radius = kInnerRadius + kRingStep * static_cast<double>(ring);
    const double angle = Math::kTwoPi * static_cast<double>(step) / kRingPoints;
    const double z = -1.0 - 0.01 * static_cast<double>(ring % 50);
    return {static_cast<float>(radius * std::cos(angle)),
            static_cast<float>(radius * std::sin(angle)), static_cast<float>(z)};
}

const glm::vec3 kCutColour(0.0f, 0.0f, 1.0f);

std::unique_ptr<GCodeGeometry> polylineToolpath()
{
    auto geometry = std::make_unique<GCodeGeometry>();
    geometry->position.data.reserve(kVertices);
    for (std::size_t i = 0; i < kVertices; ++i)
        geometry->position.data.push_back(ringPoint(i));
    geometry->color.data.assign(kVertices, kCutColour);
    geometry->vertexCodes.assign(kVertices, 0);
    return geometry;
}

std::unique_ptr<GCodeGeometry> segmentToolpath()
{
    auto geometry = std::make_unique<GCodeGeometry>();
    geometry->position.data.reserve(kVertices);
    for (std::size_t move = 0; move < kVertices / 2; ++move) {
        geometry->position.data.push_back(ringPoint(move));
        geometry->position.data.push_back(ringPoint(move + 1));
    }
    geometry->color.data.assign(kVertices, kCutColour);
    return geometry;
}

ContourParam benchParam()
{
    ContourParam param;
    param.toolNumber = 1;
    param.toolName = "Flat 3";
    param.safeZ = 15.0f;
    param.startZ = 5.0f;
    param.stepDown = 1.0f;
    param.feedRate = 1500.0f;
    param.plungeFeedRate = 300.0f;
    param.spindleSpeed = 12000.0f;
    return param;
}

using Writer = std::string (GCodeGenerator::*)(GCodeGeometry*, const ContourParam&, bool);

// Output size of each benchmark, for the MB/s line of main.
std::map<std::string, double>& outputBytes()
{
    static std::map<std::string, double> bytes;
    return bytes;
}

void runWriter(benchmark::State& state, const char* name, GCodeGeometry* geometry, Writer writer)
{
    const ContourParam param = benchParam();
    std::size_t size = 0;
    for (auto _ : state) {
        GCodeGenerator generator;
        const std::string text = (generator.*writer)(geometry, param, true);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["vertices"] = static_cast<double>(geometry->position.data.size());
    outputBytes()[name] = static_cast<double>(size);
}

void BM_GetGCode(benchmark::State& state)
{
    static const auto path = polylineToolpath();
    runWriter(state, "BM_GetGCode", path.get(), &GCodeGenerator::getGCode);
}

void BM_GetGCodeToArc(benchmark::State& state)
{
    static const auto path = segmentToolpath();
    runWriter(state, "BM_GetGCodeToArc", path.get(), &GCodeGenerator::getGCodeToArc);
}

void BM_GetGCodeRelief(benchmark::State& state)
{
    static const auto path = polylineToolpath();
    runWriter(state, "BM_GetGCodeRelief", path.get(), &GCodeGenerator::getGCodeRelief);
}

using benchfreecad::scriptNumber;

// The same polyline as G1 commands (a G0 to its start first) in one Path
// object, the feed in FreeCAD's mm/s (25 mm/s is our 1500 mm/min), written by the grbl
// post-processor without header, comments or editor; prints the seconds of the export and the bytes
// it wrote.
std::string freecadScript()
{
    return R"(import math
import os
import time
import FreeCAD
import Path
from PathScripts.post import grbl_post
rings = )" +
           std::to_string(kRings) +
           R"(
points = )" +
           std::to_string(kRingPoints) +
           R"(
commands = []
for i in range(rings * points):
    ring = i // points
    radius = )" +
           scriptNumber(kInnerRadius) + " + " + scriptNumber(kRingStep) + R"( * ring
    angle = )" +
           scriptNumber(Math::kTwoPi) +
           R"( * (i % points) / points
    z = -1.0 - 0.01 * (ring % 50)
    words = {"X": radius * math.cos(angle), "Y": radius * math.sin(angle), "Z": z, "F": 25.0}
    commands.append(Path.Command("G0" if i == 0 else "G1", words))
doc = FreeCAD.newDocument("bench")
moves = doc.addObject("Path::Feature", "Moves")
moves.Path = Path.Path(commands)
target = os.path.abspath("grbl_moves.nc")
start = time.perf_counter()
grbl_post.export([moves], target, "--no-header --no-comments --no-show-editor")
elapsed = time.perf_counter() - start
print("BENCH_SECONDS", repr(elapsed), os.path.getsize(target), len(commands))
)";
}

void BM_FreeCadGrblPost(benchmark::State& state)
{
    const std::string script = freecadScript();
    double bytes = 0.0;
    for (auto _ : state) {
        const benchfreecad::ScriptRun run =
            benchfreecad::runScript(script, QStringLiteral("grbl_moves.py"), 1800000);
        if (!run.error.empty() || run.fields.size() < 2) {
            state.SkipWithError(run.error.empty() ? "FreeCAD's time line is incomplete"
                                                  : run.error.c_str());
            return;
        }
        bytes = run.fields[0].toDouble();
        state.counters["commands"] = run.fields[1].toDouble();
        state.SetIterationTime(run.seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    outputBytes()["BM_FreeCadGrblPost"] = bytes;
}

} // namespace

// Three runs of each side, so that each row's two sides are timed alike;
// FreeCAD's script starts a program each run.
BENCHMARK(BM_GetGCode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetGCodeToArc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetGCodeRelief)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeCadGrblPost)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    // The arc writer warns of every ring point whose direction it cannot
    // judge, at every iteration.
    OnceOnlyNoise quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are in milliseconds per iteration.
    const auto megabytesPerSecond = [&](const std::string& name) {
        const auto time = reporter.times.find(name);
        const auto bytes = outputBytes().find(name);
        if (time == reporter.times.end() || bytes == outputBytes().end() || time->second <= 0.0)
            return -1.0;
        return bytes->second / 1e6 / (time->second / 1e3);
    };
    const double freecad = megabytesPerSecond("BM_FreeCadGrblPost");
    const auto freecadTime = reporter.times.find("BM_FreeCadGrblPost");
    if (freecad > 0.0)
        std::printf("FreeCAD grbl post-processor: %.2f MB/s, %.1f ms\n", freecad,
                    freecadTime->second);
    else
        std::printf("FreeCAD grbl post-processor: no time to compare\n");
    // The arc writer's text is far shorter than the others' for the same
    // moves, so its time ratio says more than its MB/s.
    for (const char* name : {"BM_GetGCode", "BM_GetGCodeToArc", "BM_GetGCodeRelief"}) {
        const double ours = megabytesPerSecond(name);
        if (ours < 0.0)
            continue;
        const double time = reporter.times[name];
        if (freecad > 0.0) {
            std::printf("%s: %.2f MB/s, %.1f ms; MB/s ratio to FreeCAD %.2f, time ratio ours / "
                        "FreeCAD %.4f\n",
                        name, ours, time, ours / freecad, time / freecadTime->second);
            reporter.summarize(std::string(name) + " vs FreeCAD grbl post", name,
                               "BM_FreeCadGrblPost");
        } else
            std::printf("%s: %.2f MB/s, %.1f ms\n", name, ours, time);
    }
    benchmark::Shutdown();
    return 0;
}
