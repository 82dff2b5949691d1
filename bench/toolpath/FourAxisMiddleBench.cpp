// The middle tool at size, in two halves. The stage-4 pass sweep: the
// C-profile (each face split into 64 triangles) in the planning frame, with
// passes of a ball end all round it, swept through the connector's own
// triangle hierarchy beside a loop over every triangle with the same exact
// distance test. The whole job: FourAxisPipeline::GenerateGCode with all three stages
// on a shallow C-profile of 49 920 triangles (a deeper opening is refused at
// the rest stage: the rest tool would engage more stock than its diameter),
// FAST and FULL validation, on one
// thread and on every core, each stage timed from the progress reports. Its
// own main prints the times, the ratios and the verdicts of the sweeps,
// which must agree.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using namespace Path4d;
using namespace FourAxisPipeline;

road::Triangles split(const road::Triangles& in, int levels)
{
    road::Triangles out = in;
    for (int level = 0; level < levels; ++level) {
        road::Triangles next;
        for (const auto& t : out) {
            const glm::vec3 ab = 0.5f * (t.v0 + t.v1), bc = 0.5f * (t.v1 + t.v2),
                            ca = 0.5f * (t.v2 + t.v0);
            next.push_back({t.v0, ab, ca});
            next.push_back({ab, t.v1, bc});
            next.push_back({ca, bc, t.v2});
            next.push_back({ab, bc, ca});
        }
        out = next;
    }
    return out;
}

ToolGeometry benchTool()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 2.0;
    tool.overallLength = 10.0;
    tool.cuttingLength = 5.0;
    return tool;
}

struct MiddleBenchSetup
{
    road::Triangles planning;
    Stage4CollisionContext context;
    std::vector<Stage4Pass> passes;

    MiddleBenchSetup()
    {
        const PlanningFrame frame = road::rotaryAxisFrame();
        for (const auto& t : split(road::cProfile(), 3))
            planning.push_back(
                {frame.rotation * t.v0, frame.rotation * t.v1, frame.rotation * t.v2});
        context = BuildStage4CollisionContext(benchTool(), planning);
        // Tips 7 mm from the axis every 6 degrees and every 6 mm along it,
        // the shank pointing outwards: clear in the opening, in the walls not.
        for (int angle = 0; angle < 360; angle += 6) {
            const double a = angle * Math::kPi / 180.0;
            const glm::dvec3 d(std::cos(a), std::sin(a), 0.0);
            for (double z = 2.0; z < 38.0; z += 6.0) {
                Stage4Pass pass;
                for (int k = 0; k < 4; ++k)
                    pass.segments.push_back({7.0 * d + glm::dvec3(0, 0, z + 0.15 * k),
                                             7.0 * d + glm::dvec3(0, 0, z + 0.15 * (k + 1)), d});
                passes.push_back(pass);
            }
        }
    }
};

const MiddleBenchSetup& setup()
{
    static const MiddleBenchSetup s;
    return s;
}

// The same verdict from every triangle, without the hierarchy.
bool passClearByLoop(const MiddleBenchSetup& s, const Stage4Pass& pass)
{
    for (const Stage4PassSegment& segment : pass.segments) {
        const glm::dvec3 d = segment.direction;
        for (const Stage4ProfileSample& sample : s.context.profile) {
            const Stage4Triangle first{segment.start + sample.h0 * d, segment.start + sample.h1 * d,
                                       segment.end + sample.h1 * d};
            const Stage4Triangle second{segment.start + sample.h0 * d, segment.end + sample.h1 * d,
                                        segment.end + sample.h0 * d};
            for (const Stage4BvhTriangle& t : s.context.bvh.triangles)
                if (TriangleTriangleDistanceSquared(t.corners, first) < sample.radiusSquared ||
                    TriangleTriangleDistanceSquared(t.corners, second) < sample.radiusSquared)
                    return false;
        }
    }
    return true;
}

std::size_t treeClear = 0;
std::size_t loopClear = 0;

void BM_PassSweepClearTree(benchmark::State& state)
{
    const MiddleBenchSetup& s = setup();
    for (auto _ : state) {
        std::size_t clear = 0;
        for (const Stage4Pass& pass : s.passes)
            clear += MiddleToolStage4Connector::PassSweepClear(s.context, pass) ? 1 : 0;
        treeClear = clear;
        benchmark::DoNotOptimize(clear);
    }
}

void BM_PassSweepClearAllTriangles(benchmark::State& state)
{
    const MiddleBenchSetup& s = setup();
    for (auto _ : state) {
        std::size_t clear = 0;
        for (const Stage4Pass& pass : s.passes)
            clear += passClearByLoop(s, pass) ? 1 : 0;
        loopClear = clear;
        benchmark::DoNotOptimize(clear);
    }
}

// One run a side, as many as the every-triangle peer's.
BENCHMARK(BM_PassSweepClearTree)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PassSweepClearAllTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

// A shallow C-profile with its sides in 48 steps along the axis and every
// face split three times: (16 * 48 + 12) * 64 = 49 920 triangles.
const std::vector<glm::vec3>& jobModel()
{
    static const std::vector<glm::vec3> soup =
        road::cornerSoup(split(road::cProfile(6.0f, 16.0f, 3.0f, 40.0f, 48), 3));
    return soup;
}

// All three stages: flat ends of 3 and 2 mm, a 3 mm ball to finish, layers
// and samples 1 mm apart.
Path4d::GCodeJobConfig jobConfig(bool full)
{
    Path4d::GCodeJobConfig config;
    config.vertices = jobModel();
    config.mode = 3;
    config.roughToolShape = 0;
    config.middleToolShape = 0;
    config.finishToolShape = 1;
    config.roughToolDiameter = 3.0f;
    config.middleToolDiameter = 2.0f;
    config.finishTipDiameter = 3.0f;
    config.finishShankDiameter = 3.0f;
    config.toolStickouts = {30.0f, 30.0f, 30.0f};
    config.stockRadius = 12.0f;
    config.finishAllowance = 0.5f;
    config.roughStepover = 1.0f;
    config.layerHeight = 1.0f;
    config.sampleSpacing = 1.0f;
    config.fullValidation = full;
    return config;
}

// Seconds of preparation, roughing, middle, finishing and combination,
// from the elapsed seconds of the progress steps 1 to 6.
struct StageTimes
{
    std::array<double, 5> seconds{};
    std::size_t programBytes = 0;
};
std::map<std::string, StageTimes> jobTimes;

void BM_GenerateGCode(benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    const int threads = state.range(1) != 0 ? omp_get_num_procs() : 1;
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    // The job interface's own conversion, then the pipeline with a progress
    // callback (the synchronous call has none) whose elapsed seconds time
    // the stages.
    Path4d::GCodeJobConfig job = jobConfig(full);
    FourAxisPipeline::GenerateConfig config = FourAxisPipeline::ToGenerateConfig(job);
    std::array<double, 7> at{};
    config.progress = [&at](const std::string&, int step, int, double elapsed) {
        at[std::size_t(step)] = elapsed;
    };
    StageTimes times;
    for (auto _ : state) {
        try {
            const FourAxisPipeline::GenerateResult result = FourAxisPipeline::GenerateGCode(config);
            times.programBytes = result.gcode.size();
            benchmark::DoNotOptimize(result.gcode.data());
        } catch (const std::exception& refusal) {
            // A refused job is reported, not timed: the stage times would
            // stop short.
            state.SkipWithError(refusal.what());
            break;
        }
    }
    if (times.programBytes == 0) {
        FourAxis::SetReportSink(previous);
        omp_set_num_threads(before);
        return;
    }
    // Steps: 1 preparing, 2 roughing, 3 middle, 4 finishing, 5 combining, 6 ready.
    for (std::size_t stage = 0; stage < 5; ++stage)
        times.seconds[stage] = at[stage + 2] - at[stage + 1];
    FourAxis::SetReportSink(previous);
    omp_set_num_threads(before);
    jobTimes[std::string(full ? "FULL" : "FAST") + "/" + std::to_string(threads)] = times;
}

BENCHMARK(BM_GenerateGCode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tree = reporter.timeOf("BM_PassSweepClearTree");
    const double loop = reporter.timeOf("BM_PassSweepClearAllTriangles");
    if (tree > 0.0 && loop > 0.0)
        std::printf("Pass sweeps of %zu passes on %zu triangles: own tree %.3f ms, all triangles "
                    "%.3f ms, ratio %.5f; clear passes %zu and %zu\n",
                    setup().passes.size(), setup().planning.size(), tree, loop, tree / loop,
                    treeClear, loopClear);
    // The row of the run's summary table; the whole job has no peer.
    reporter.summarize("pass sweeps, own triangle tree vs every triangle", "BM_PassSweepClearTree",
                       "BM_PassSweepClearAllTriangles");
    const char* stages[5] = {"preparing", "roughing", "middle", "finishing", "combining"};
    for (const char* validation : {"FAST", "FULL"}) {
        const std::string key = std::string(validation) + "/";
        const auto one = jobTimes.find(key + "1");
        const auto all = jobTimes.find(key + std::to_string(omp_get_num_procs()));
        for (const auto& entry : {one, all}) {
            if (entry == jobTimes.end())
                continue;
            double whole = 0.0;
            std::printf("GenerateGCode %s on %zu triangles, %s threads:", validation,
                        jobModel().size() / 3, entry->first.substr(key.size()).c_str());
            for (std::size_t k = 0; k < 5; ++k) {
                std::printf(" %s %.3f s", stages[k], entry->second.seconds[k]);
                whole += entry->second.seconds[k];
            }
            std::printf("; whole %.3f s; program %zu bytes\n", whole, entry->second.programBytes);
        }
        if (one != jobTimes.end() && all != jobTimes.end() && one != all) {
            std::printf("GenerateGCode %s, one thread over all cores:", validation);
            for (std::size_t k = 0; k < 5; ++k)
                if (all->second.seconds[k] > 0.0)
                    std::printf(" %s %.2f", stages[k],
                                one->second.seconds[k] / all->second.seconds[k]);
            std::printf("\n");
        }
    }
    const auto fast = jobTimes.find("FAST/1"), full = jobTimes.find("FULL/1");
    if (fast != jobTimes.end() && full != jobTimes.end() && fast->second.seconds[3] > 0.0)
        std::printf("Finishing FULL over FAST on one thread: %.2f\n",
                    full->second.seconds[3] / fast->second.seconds[3]);
    return 0;
}
