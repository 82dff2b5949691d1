// The stage-4 pass sweep at size: the C-profile (each face split into 64
// triangles) in the planning frame, with passes of a ball end all round it,
// swept through the connector's own triangle hierarchy beside a loop over
// every triangle with the same exact distance test. Its own main prints the
// times, the ratio and the verdicts of both, which must agree.

#include "RatioReporter.h"

#include "MiddleToolStage4Connector.h"
#include "fouraxis/FourAxisShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using namespace Path4d;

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
            const double a = angle * 3.141592653589793 / 180.0;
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

BENCHMARK(BM_PassSweepClearTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PassSweepClearAllTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    return 0;
}
