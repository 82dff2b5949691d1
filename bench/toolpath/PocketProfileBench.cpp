// The 2D pipeline on a 200 x 150 mm plate with a 60 x 40 mm island 5 mm
// from one edge: a two-tool offset pocket round the island (6 mm, then 3 mm
// for what the first left, which is mostly the 5 mm gap only the smaller
// tool enters; step-over 40 %, 3 layers of 1 mm) and an outside profile of
// the plate with 8 holding tabs (6 mm, the same 3 layers), each through
// PathGenerator::parseSelected_YK. Beside them FreeCAD 0.20 makes the same
// toolpaths in freecadcmd, driven by scripts this program writes and timed
// inside FreeCAD: two offset pocket-shape operations (FreeCAD's pocket has
// no rest machining, so its 3 mm pass clears the whole floor again) and a
// profile with its holding-tag dressup. Prints the times and the ratios.
// Without freecadcmd the comparison is reported as skipped.
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"

#include "model/Support.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"

#include "bench/support/FreeCadScript.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr double kPlateLength = 200.0;
constexpr double kPlateWidth = 150.0;
constexpr double kIslandX = 70.0;
constexpr double kIslandY = 5.0;
constexpr double kIslandLength = 60.0;
constexpr double kIslandWidth = 40.0;
constexpr float kDepth = 3.0f;
constexpr float kStepDown = 1.0f;
constexpr float kFirstRadius = 3.0f;
constexpr float kSecondRadius = 1.5f;
constexpr double kStepOverPercent = 40.0;
constexpr float kTabLength = 10.0f;
constexpr float kTabHeight = 1.0f;

ContourParam operation(int contourType, float radius)
{
    ContourParam p;
    p.contourType = contourType;
    p.toolRadius = radius;
    p.tipRadius = radius;
    p.startDepth = 0.0f;
    p.endDepth = kDepth;
    p.stepDown = kStepDown;
    p.stepOver = kStepOverPercent;
    p.workDirection = 1;
    return p;
}

// The offset engine writes a line per ring call to the standard output;
// the timed runs send it nowhere so the report stays readable.
class QuietOutput
{
public:
    QuietOutput() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(saved); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    std::ostringstream sink;
    std::streambuf* saved;
};

// A fresh scene with the plate and its island, and a generator over it.
struct PlateJob
{
    PlateJob()
    {
        plate = enginetest::rectangleMesh(0.0, 0.0, kPlateLength, kPlateWidth);
        island = enginetest::rectangleMesh(kIslandX, kIslandY, kIslandLength, kIslandWidth);
        world.scene.add(plate);
        world.scene.add(island);
    }

    // Two tabs on each side of the plate, a third and two thirds along it,
    // each marked by a mesh under the plate.
    std::vector<support> tabs()
    {
        const glm::vec3 corners[] = {
            {0.0f, 0.0f, 0.0f},
            {static_cast<float>(kPlateLength), 0.0f, 0.0f},
            {static_cast<float>(kPlateLength), static_cast<float>(kPlateWidth), 0.0f},
            {0.0f, static_cast<float>(kPlateWidth), 0.0f}};
        std::vector<support> records;
        for (int side = 0; side < 4; ++side) {
            const glm::vec3 from = corners[side];
            const glm::vec3 to = corners[(side + 1) % 4];
            for (float t : {1.0f / 3.0f, 2.0f / 3.0f}) {
                support tab;
                tab.shape = 1;
                tab.length = kTabLength;
                tab.width = kTabHeight;
                tab.position = from + t * (to - from);
                tab.normal = to - from;
                Mesh* marker = MeshHelper::creatTriangle(tab.position, 1.0f);
                plate->add(marker);
                tab.idmesh = marker->uuid;
                tab.mesh_uuid = plate->uuid;
                records.push_back(tab);
            }
        }
        return records;
    }

    brenwick::test::EngineScene world;
    Mesh* plate = nullptr;
    Mesh* island = nullptr;
    PathGenerator generator{&world.scene};
};

void BM_TwoToolPocket(benchmark::State& state)
{
    size_t vertices = 0;
    size_t previews = 0;
    QuietOutput quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<PlateJob>();
        job->generator.selectedMeshes = {job->plate, job->island};
        job->generator.contourParams = {operation(4, kSecondRadius)};
        state.ResumeTiming();
        const int result = job->generator.parseSelected_YK(operation(4, kFirstRadius), false);
        state.PauseTiming();
        if (result != 0) {
            state.SkipWithError("the pocket failed");
            return;
        }
        previews = job->generator.generatedParams.size();
        vertices = job->generator.pathHelper ? job->generator.pathHelper->vertices.size() : 0;
        job.reset();
        state.ResumeTiming();
    }
    state.counters["previews"] = static_cast<double>(previews);
    state.counters["last_vertices"] = static_cast<double>(vertices);
}

void BM_ProfileWithTabs(benchmark::State& state)
{
    size_t vertices = 0;
    size_t tabs = 0;
    QuietOutput quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<PlateJob>();
        job->generator.selectedMeshes = {job->plate};
        ContourParam profile = operation(1, kFirstRadius);
        profile.supports = job->tabs();
        state.ResumeTiming();
        const int result = job->generator.parseSelected_YK(profile, false);
        state.PauseTiming();
        if (result != 0 || !job->generator.pathHelper) {
            state.SkipWithError("the profile failed");
            return;
        }
        vertices = job->generator.pathHelper->vertices.size();
        tabs = job->generator.pathHelper->supports.size();
        job.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["tabs"] = static_cast<double>(tabs);
}

using benchfreecad::scriptNumber;

// The model both FreeCAD scripts share: a 6 mm block whose top 3 mm are
// cleared round the island, so the pocket floor (at Z 3) is the plate
// outline with the island's hole, and a job with the 6 mm tool.
std::string freecadModel()
{
    return R"(import time
import FreeCAD
import Part
import PathScripts.PathJob as PathJob
doc = FreeCAD.newDocument("bench")
length, width, depth = )" +
           scriptNumber(kPlateLength) + ", " + scriptNumber(kPlateWidth) + ", " +
           scriptNumber(kDepth) + R"(
block = Part.makeBox(length, width, 2 * depth)
room = Part.makeBox(length, width, depth, FreeCAD.Vector(0, 0, depth))
island = Part.makeBox()" +
           scriptNumber(kIslandLength) + ", " + scriptNumber(kIslandWidth) +
           R"(, depth, FreeCAD.Vector()" + scriptNumber(kIslandX) + ", " + scriptNumber(kIslandY) +
           R"(, depth))
model = doc.addObject("Part::Feature", "Plate")
model.Shape = block.cut(room.cut(island))
doc.recompute()
job = PathJob.Create("Job", [model], None)
job.Tools.Group[0].Tool.Diameter = )" +
           scriptNumber(2.0 * kFirstRadius) + R"(
doc.recompute()
clone = job.Model.Group[0]
def depths(op):
    for name in ("StepDown", "StartDepth", "FinalDepth"):
        op.setExpression(name, None)
    op.StepDown = )" +
           scriptNumber(kStepDown) + R"(
    op.StartDepth = 2 * depth
    op.FinalDepth = depth
)";
}

// Two offset pockets of the floor face, 6 mm and 3 mm; a second tool
// controller is added after both operations exist (with two, a new
// operation would ask which one to take).
std::string freecadPocketScript()
{
    return freecadModel() + R"(import PathScripts.PathPocketShape as PathPocketShape
import PathScripts.PathToolController as PathToolController
floor = [f"Face{i + 1}" for i, f in enumerate(clone.Shape.Faces)
         if abs(f.CenterOfMass.z - depth) < 1e-6 and f.normalAt(0, 0).z > 0.5]
start = time.perf_counter()
pockets = []
for _ in range(2):
    pocket = PathPocketShape.Create("Pocket")
    pocket.Base = [(clone, floor)]
    pocket.OffsetPattern = "Offset"
    pocket.StepOver = )" +
           scriptNumber(kStepOverPercent) + R"(
    depths(pocket)
    pockets.append(pocket)
second = PathToolController.Create("TC2", None, 2)
second.Tool.Diameter = )" +
           scriptNumber(2.0 * kSecondRadius) + R"(
job.Proxy.addToolController(second)
pockets[1].ToolController = second
doc.recompute()
elapsed = time.perf_counter() - start
print("BENCH_SECONDS", repr(elapsed), sum(len(p.Path.Commands) for p in pockets))
)";
}

// An outside profile of the block over the same three layers, with 8
// holding tags.
std::string freecadProfileScript()
{
    return freecadModel() + R"(import PathScripts.PathProfile as PathProfile
import PathScripts.PathDressupHoldingTags as PathDressupHoldingTags
start = time.perf_counter()
profile = PathProfile.Create("Profile")
profile.Side = "Outside"
depths(profile)
doc.recompute()
tags = PathDressupHoldingTags.Create(profile)
tags.Width = )" +
           scriptNumber(kTabLength) + R"(
tags.Height = )" +
           scriptNumber(kTabHeight) + R"(
tags.Proxy.generateTags(tags, 8)
doc.recompute()
elapsed = time.perf_counter() - start
print("BENCH_SECONDS", repr(elapsed), len(tags.Path.Commands))
)";
}

// One freecadcmd run of `script` per iteration, at the time the script
// measured; "commands" counts the path commands it made.
void timeFreeCad(benchmark::State& state, const std::string& script, const char* fileName)
{
    double commands = 0.0;
    for (auto _ : state) {
        const benchfreecad::ScriptRun run =
            benchfreecad::runScript(script, QString::fromLatin1(fileName));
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

void BM_FreeCadTwoPockets(benchmark::State& state)
{
    timeFreeCad(state, freecadPocketScript(), "two_pockets.py");
}

void BM_FreeCadProfileWithTags(benchmark::State& state)
{
    timeFreeCad(state, freecadProfileScript(), "profile_with_tags.py");
}

void printRatio(const RatioReporter& reporter, const char* what, const char* ours,
                const char* theirs)
{
    const auto a = reporter.times.find(ours);
    const auto b = reporter.times.find(theirs);
    if (a == reporter.times.end())
        return;
    if (b != reporter.times.end() && b->second > 0.0)
        std::printf("%s: ours %.3f ms, FreeCAD %.3f ms, ratio ours / FreeCAD %.4f\n", what,
                    a->second, b->second, a->second / b->second);
    else
        std::printf("%s: ours %.3f ms; no FreeCAD time to compare\n", what, a->second);
}

} // namespace

// Three runs a side, as many as FreeCAD's.
BENCHMARK(BM_TwoToolPocket)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProfileWithTabs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeCadTwoPockets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FreeCadProfileWithTags)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "two-tool offset pocket", "BM_TwoToolPocket", "BM_FreeCadTwoPockets");
    printRatio(reporter, "outside profile with 8 tabs", "BM_ProfileWithTabs",
               "BM_FreeCadProfileWithTags");
    // The rows of the run's summary table.
    reporter.summarize("two-tool offset pocket vs FreeCAD", "BM_TwoToolPocket",
                       "BM_FreeCadTwoPockets");
    reporter.summarize("outside profile with 8 tabs vs FreeCAD", "BM_ProfileWithTabs",
                       "BM_FreeCadProfileWithTags");
    benchmark::Shutdown();
    return 0;
}
