// Looking up the meshes the gizmo holds, as every frame does, in a scene of
// a few thousand nodes: the scene's remembered lookup beside the walk of
// every node it replaced. Its own main prints the ratio of the two times.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Models of many face nodes below a few coordinate systems; the bound
// meshes are the last model's.
struct LookupScene
{
    LookupScene()
    {
        for (int system = 0; system < 4; ++system) {
            Mesh* axis = new Mesh("", nullptr, MeshType::Model);
            for (int model = 0; model < 10; ++model) {
                Mesh* body = new Mesh("", nullptr, MeshType::Model);
                for (int face = 0; face < 100; ++face)
                    body->add(new Mesh("", nullptr, MeshType::Model));
                axis->add(body);
                bound = {body->uuid, body->children.back()->uuid};
            }
            scene.add("Coordinate", axis);
        }
    }
    Scene scene;
    std::vector<std::string> bound;
};

LookupScene& lookupScene()
{
    static LookupScene shared;
    return shared;
}

void BM_RememberedLookup(benchmark::State& state)
{
    LookupScene& s = lookupScene();
    for (auto _ : state)
        for (const std::string& id : s.bound)
            benchmark::DoNotOptimize(s.scene.getMeshById(id));
}
BENCHMARK(BM_RememberedLookup);

// The lookup as it was: every top-level tree searched through its nodes.
Mesh* walkEveryNode(Scene& scene, const std::string& id)
{
    for (auto& entry : scene.layers)
        for (Mesh* top : entry.second)
            if (top)
                if (Mesh* found = top->find(id))
                    return found;
    return nullptr;
}

void BM_WalkLookup(benchmark::State& state)
{
    LookupScene& s = lookupScene();
    for (auto _ : state)
        for (const std::string& id : s.bound)
            benchmark::DoNotOptimize(walkEveryNode(s.scene, id));
}
BENCHMARK(BM_WalkLookup);

class RatioReporter : public BenchConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        BenchConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double remembered = reporter.times["BM_RememberedLookup"];
    const double walk = reporter.times["BM_WalkLookup"];
    if (remembered > 0 && walk > 0)
        std::printf("remembered lookup / walk: %.4f (walk %.0fx slower)\n", remembered / walk,
                    walk / remembered);
    // The row of the run's summary table: nanoseconds per lookup are
    // milliseconds per million lookups.
    addSummaryRow("1 000 000 gizmo mesh lookups, remembered vs walk of every node", remembered,
                  walk, timedOneAfterTheOther(0), timedOneAfterTheOther(0));
    benchmark::Shutdown();
    return 0;
}
