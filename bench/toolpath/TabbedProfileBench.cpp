// A tabbed profile: 10 layers round a 200 x 150 mm plate with 8 holding
// tabs, cut by a 6 mm tool outside the plate, built layer by layer through
// the tab-profile layer builder; beside it the same profile through
// FreeCAD's Path profile with its holding-tag dressup, driven by a script
// this program writes and runs in freecadcmd (timed inside FreeCAD, so its
// start-up does not count). Prints both times and their ratio. Without
// freecadcmd the comparison is reported as skipped.
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include "bench/support/FreeCadScript.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kLength = 200.0;
constexpr double kWidth = 150.0;
constexpr double kToolRadius = 3.0;
constexpr int kLayers = 10;
constexpr float kStepDown = 1.0f;
constexpr int kTabs = 8;
constexpr double kTabLength = 10.0;
constexpr double kTabHeight = 2.0;

glm::polygon plate()
{
    return glm::polygon(
        std::vector<glm::dvec2>{{0, 0}, {kLength, 0}, {kLength, kWidth}, {0, kWidth}, {0, 0}});
}

// Two tabs on each side of the tool path, a third and two thirds along it.
void addTabs(PathHelper& helper, float endDepth)
{
    const double o = kToolRadius;
    struct Side
    {
        glm::dvec2 from, to;
    };
    const Side sides[] = {{{-o, -o}, {kLength + o, -o}},
                          {{kLength + o, -o}, {kLength + o, kWidth + o}},
                          {{kLength + o, kWidth + o}, {-o, kWidth + o}},
                          {{-o, kWidth + o}, {-o, -o}}};
    for (const Side& side : sides)
        for (double t : {1.0 / 3.0, 2.0 / 3.0}) {
            const glm::dvec2 at = side.from + t * (side.to - side.from);
            const glm::dvec2 d = side.to - side.from;
            auto tab = std::make_unique<CuboidSupport>(
                glm::dvec3(at, -endDepth - 0.001),
                glm::dvec3(kTabLength, 2.0 * kToolRadius + 2.0, kTabHeight + 0.001),
                glm::dvec3(d, 0.0));
            tab->topHeight = static_cast<float>(kTabHeight - endDepth);
            tab->footHeight = -endDepth;
            helper.supports.push_back(std::move(tab));
        }
}

void BM_TabbedProfileLayers(benchmark::State& state)
{
    const std::vector<glm::polygon> region{plate()};
    ContourParam param;
    param.endDepth = kLayers * kStepDown;
    size_t vertices = 0;
    size_t lifted = 0;
    for (auto _ : state) {
        PathHelper helper;
        addTabs(helper, param.endDepth);
        std::vector<PathVertex> last;
        for (int layer = 1; layer <= kLayers; ++layer) {
            PathContant::working_height = -layer * static_cast<double>(kStepDown);
            last = helper.genOffsetPathsWithRetract(
                param, region, Contour, false, 0.0, 0.0, kToolRadius, 0.0f, 0.0f, 0.0f, 0.0f,
                layer == 1, 0.0f, kStepDown, true, KeepOrder, false, kToolRadius, false);
        }
        vertices = helper.vertices.size();
        // The bottom layer rides over the tabs: its vertices above the layer.
        lifted = 0;
        for (const PathVertex& v : last)
            lifted += v.z > PathContant::working_height + 1e-9 ? 1 : 0;
        benchmark::DoNotOptimize(helper.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["lifted"] = static_cast<double>(lifted);
}

using benchfreecad::scriptNumber;

// The FreeCAD side: a box of the plate's size, a job with a 6 mm end mill,
// an outside profile 10 mm deep in 1 mm steps, and a holding-tag dressup
// with 8 tags; prints the seconds the profile and the dressup took.
std::string freecadScript()
{
    return R"(import time
import FreeCAD
import PathScripts.PathJob as PathJob
import PathScripts.PathProfile as PathProfile
import PathScripts.PathDressupHoldingTags as PathDressupHoldingTags
doc = FreeCAD.newDocument("bench")
box = doc.addObject("Part::Box", "Plate")
box.Length = )" +
           scriptNumber(kLength) +
           R"(
box.Width = )" +
           scriptNumber(kWidth) +
           R"(
box.Height = )" +
           scriptNumber(kLayers * kStepDown) +
           R"(
doc.recompute()
job = PathJob.Create("Job", [box], None)
job.Tools.Group[0].Tool.Diameter = )" +
           scriptNumber(2.0 * kToolRadius) + R"(
doc.recompute()
start = time.perf_counter()
profile = PathProfile.Create("Profile")
profile.Side = "Outside"
for name in ("StepDown", "StartDepth", "FinalDepth"):
    profile.setExpression(name, None)
profile.StepDown = )" +
           scriptNumber(kStepDown) +
           R"(
profile.StartDepth = )" +
           scriptNumber(kLayers * kStepDown) +
           R"(
profile.FinalDepth = 0
doc.recompute()
tags = PathDressupHoldingTags.Create(profile)
tags.Width = )" +
           scriptNumber(kTabLength) +
           R"(
tags.Height = )" +
           scriptNumber(kTabHeight) +
           R"(
tags.Proxy.generateTags(tags, )" +
           std::to_string(kTabs) + R"()
doc.recompute()
elapsed = time.perf_counter() - start
print("BENCH_SECONDS", repr(elapsed), len(tags.Path.Commands))
)";
}

void BM_FreeCadProfileWithTags(benchmark::State& state)
{
    const std::string script = freecadScript();
    double commands = 0.0;
    for (auto _ : state) {
        const benchfreecad::ScriptRun run =
            benchfreecad::runScript(script, QStringLiteral("tabbed_profile.py"));
        if (!run.error.empty() || run.fields.isEmpty()) {
            state.SkipWithError(run.error.empty() ? "FreeCAD's time line is incomplete"
                                                  : run.error.c_str());
            return;
        }
        commands = run.fields[0].toDouble();
        state.SetIterationTime(run.seconds);
    }
    state.counters["commands"] = commands;
}

} // namespace

// Three runs a side, as many as FreeCAD's.
BENCHMARK(BM_TabbedProfileLayers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeCadProfileWithTags)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_TabbedProfileLayers");
    const auto theirs = reporter.times.find("BM_FreeCadProfileWithTags");
    if (ours != reporter.times.end() && theirs != reporter.times.end() && theirs->second > 0.0)
        std::printf("layer builder %.3f ms, FreeCAD profile with holding tags %.3f ms, ratio "
                    "ours / FreeCAD %.4f\n",
                    ours->second, theirs->second, ours->second / theirs->second);
    else if (ours != reporter.times.end())
        std::printf("layer builder %.3f ms; no FreeCAD time to compare\n", ours->second);
    // The rows of the run's summary table.
    reporter.summarize("tabbed profile layers vs FreeCAD profile with tags",
                       "BM_TabbedProfileLayers", "BM_FreeCadProfileWithTags");
    benchmark::Shutdown();
    return 0;
}
