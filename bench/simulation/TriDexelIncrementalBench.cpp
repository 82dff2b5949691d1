// Keeping the preview's stock surface current while the 2.5D plate job
// (bench/data/tridexel-plate-job.nc) is cut in equal batches of moves at
// cell 0.2 mm: brick-wise surface updates (only the bricks near removed
// material meshed again) with one thread and with all cores, beside meshing
// the whole stock after every batch, and FreeCAD's PathSimulator applying
// the program's commands in as many equal batches with its result mesh
// taken after each (freecadcmd, which scripts/bench installs). Ours run at
// the peer's cell size and again at the cell size whose final mesh has about
// as many triangles as the peer's result has facets (bench_tridexel measured
// it). Its own main prints the times and the ratios.
#include "bench/support/FreeCadScript.h"
#include "bench/support/RatioReporter.h"
#include "simulation/DualContour.h"
#include "simulation/ProgramParser.h"
#include "simulation/SurfaceUpdate.h"
#include "simulation/TriDexelStock.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kCell = 0.2;
// bench_tridexel's kMatchedCell: the job's final mesh has 42 272 triangles
// here against the 40 954 facets of FreeCAD's result at kCell (both of its
// meshes: the faces the tools never reached and the machined ones).
constexpr double kMatchedCell = 2.22;
// Moves per batch: a paced batch of the preview at its slowest speed (16
// moves of one unit each), so the job takes a dozen batches or more.
constexpr std::size_t kBatchMoves = 16;

std::string plateJobPath()
{
    return std::string(BRENWICK_BENCH_DATA) + "/tridexel-plate-job.nc";
}

std::string plateJobText()
{
    std::ifstream in(plateJobPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t batchCount()
{
    const tridexel::ParsedProgram program = tridexel::parseProgram(plateJobText(), {});
    return (program.moves.size() + kBatchMoves - 1) / kBatchMoves;
}

int threadsOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
}

// range(0): threads (0 = all cores); range(1): 1 = brick-wise updates,
// 0 = the whole stock meshed after each batch.
void runBatches(benchmark::State& state, double cell)
{
    const std::string text = plateJobText();
    const int saved = omp_get_max_threads();
    const int threads = threadsOf(state);
    const bool incremental = state.range(1) == 1;
    omp_set_num_threads(threads);
    std::size_t triangles = 0;
    std::size_t batches = 0;
    for (auto _ : state) {
        const tridexel::ParsedProgram program = tridexel::parseProgram(text, {});
        tridexel::TriDexelStock::Options options;
        options.incrementalSurface = incremental;
        tridexel::TriDexelStock stock(program.stockMin, program.stockMax, cell, options);
        batches = 0;
        triangles = 0;
        for (std::size_t first = 0; first < program.moves.size(); first += kBatchMoves) {
            stock.cutMoves(program, first, first + kBatchMoves);
            ++batches;
            if (incremental) {
                tridexel::SurfaceUpdate update;
                tridexel::buildSurfaceUpdate(update, stock, first == 0);
                // What publishing does: the carried bricks are clean again.
                for (const tridexel::BrickMesh& brick : update.bricks) {
                    stock.brickDirty[brick.brickIndex] = 0;
                    triangles += brick.mesh.indices.size() / 3;
                }
                benchmark::DoNotOptimize(update.bricks.data());
            } else {
                const tridexel::SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, nullptr);
                triangles += mesh.indices.size() / 3;
                benchmark::DoNotOptimize(mesh.vertices.data());
            }
        }
    }
    omp_set_num_threads(saved);
    state.counters["threads"] = threads;
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["triangles meshed"] = static_cast<double>(triangles);
    state.counters["cell"] = cell;
}

void BM_SurfaceAfterEachBatch(benchmark::State& state)
{
    runBatches(state, kCell);
}

void BM_SurfaceAfterEachBatchMatched(benchmark::State& state)
{
    runBatches(state, kMatchedCell);
}

// FreeCAD's PathSimulator: the stock box and one cylinder per tool as in
// bench_tridexel; the commands applied in `batches` equal batches, the
// result mesh taken after each.
std::string batchedFreecadScript(std::size_t batches)
{
    return R"py(import re, time
import FreeCAD, Part, Path, PathSimulator
text = open(")py" +
           plateJobPath() + R"py(").read()
cell = )py" +
           benchfreecad::scriptNumber(kCell) + R"py(
batches = )py" +
           std::to_string(batches) + R"py(
def value(line, key):
    m = re.search(r"\|" + key + r"=([^|]*)", line)
    return float(m.group(1)) if m else None
tools = {}
stock = None
for line in text.splitlines():
    if "@KSW|STOCK" in line:
        stock = (value(line, "length"), value(line, "width"), value(line, "height"))
    if "@KSW|TOOL|" in line:
        tools[int(value(line, "number"))] = (value(line, "diameter") / 2, value(line, "flutelength"))
commands = []
current = None
for raw in text.splitlines():
    line = raw.split(";")[0].strip()
    t = re.match(r"T(\d+)", line)
    if t:
        current = int(t.group(1))
        continue
    if line and line[0] == "G":
        path = Path.Path()
        path.setFromGCode(line)
        for command in path.Commands:
            commands.append((current, command))
per_batch = max(1, -(-len(commands) // batches))
start = time.perf_counter()
sim = PathSimulator.PathSim()
box = Part.makeBox(stock[0], stock[1], stock[2], FreeCAD.Vector(0, 0, -stock[2]))
sim.BeginSimulation(box, cell)
placement = FreeCAD.Placement()
tool = None
facets = 0
meshes = 0
for index, (number, command) in enumerate(commands):
    if number != tool:
        radius, flute = tools.get(number, (1.5875, 18))
        shape = Part.makeCylinder(radius, flute)
        try:
            sim.SetToolShape(shape, cell)
        except TypeError:
            sim.SetToolShape(shape)
        tool = number
    placement = sim.ApplyCommand(placement, command)
    if (index + 1) % per_batch == 0 or index + 1 == len(commands):
        result = sim.GetResultMesh()
        parts = result if isinstance(result, tuple) else (result,)
        facets += sum(part.CountFacets for part in parts)
        meshes += 1
elapsed = time.perf_counter() - start
print("BENCH_SECONDS", repr(elapsed), len(commands), meshes, facets)
)py";
}

void BM_FreeCadBatches(benchmark::State& state)
{
    const std::string script = batchedFreecadScript(batchCount());
    for (auto _ : state) {
        const benchfreecad::ScriptRun run =
            benchfreecad::runScript(script, QStringLiteral("tridexel_batches_peer.py"), 3600000);
        if (!run.error.empty() || run.fields.size() < 3) {
            state.SkipWithError(run.error.empty() ? "FreeCAD's time line is incomplete"
                                                  : run.error.c_str());
            return;
        }
        state.counters["commands"] = run.fields[0].toDouble();
        state.counters["batches"] = run.fields[1].toDouble();
        state.counters["facets meshed"] = run.fields[2].toDouble();
        state.SetIterationTime(run.seconds);
    }
}

} // namespace

BENCHMARK(BM_SurfaceAfterEachBatch)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_SurfaceAfterEachBatchMatched)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_FreeCadBatches)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bricksOne = reporter.timeOf("BM_SurfaceAfterEachBatch/1/1");
    const double bricksAll = reporter.timeOf("BM_SurfaceAfterEachBatch/0/1");
    const double wholeOne = reporter.timeOf("BM_SurfaceAfterEachBatch/1/0");
    const double wholeAll = reporter.timeOf("BM_SurfaceAfterEachBatch/0/0");
    const double freecad = reporter.timeOf("BM_FreeCadBatches");
    std::printf("batches of %zu moves\n", kBatchMoves);
    // A row that failed or was filtered out has no time (-1), which is no
    // figure to print: its line says so instead.
    if (bricksOne > 0.0 && bricksAll > 0.0)
        std::printf("brick-wise updates: one thread %.2f s, all cores %.2f s\n", bricksOne,
                    bricksAll);
    else
        std::printf("brick-wise updates: no time, a row failed or did not run\n");
    if (wholeOne > 0.0 && wholeAll > 0.0)
        std::printf("whole stock meshed: one thread %.2f s, all cores %.2f s\n", wholeOne,
                    wholeAll);
    else
        std::printf("whole stock meshed: no time, a row failed or did not run\n");
    if (bricksOne > 0.0 && wholeOne > 0.0 && bricksAll > 0.0 && wholeAll > 0.0) {
        std::printf("time ratio brick-wise / whole: one thread %.3f, all cores %.3f\n",
                    bricksOne / wholeOne, bricksAll / wholeAll);
    }
    if (freecad > 0.0 && bricksOne > 0.0 && bricksAll > 0.0) {
        std::printf("FreeCAD PathSimulator in as many batches: %.2f s; time ratio brick-wise / "
                    "FreeCAD: one thread %.3f, all cores %.3f\n",
                    freecad, bricksOne / freecad, bricksAll / freecad);
    } else {
        std::printf("FreeCAD PathSimulator: no time to compare\n");
    }
    const double matchedBricksOne = reporter.timeOf("BM_SurfaceAfterEachBatchMatched/1/1");
    const double matchedBricksAll = reporter.timeOf("BM_SurfaceAfterEachBatchMatched/0/1");
    const double matchedWholeOne = reporter.timeOf("BM_SurfaceAfterEachBatchMatched/1/0");
    const double matchedWholeAll = reporter.timeOf("BM_SurfaceAfterEachBatchMatched/0/0");
    if (matchedBricksOne > 0.0 && matchedBricksAll > 0.0 && matchedWholeOne > 0.0 &&
        matchedWholeAll > 0.0)
        std::printf("at cell %.2f mm (FreeCAD's mesh size): brick-wise updates: one thread %.3f "
                    "s, all cores %.3f s; whole stock meshed: one thread %.3f s, all cores %.3f "
                    "s\n",
                    kMatchedCell, matchedBricksOne, matchedBricksAll, matchedWholeOne,
                    matchedWholeAll);
    else
        std::printf("at cell %.2f mm (FreeCAD's mesh size): no time, a row failed or did not "
                    "run\n",
                    kMatchedCell);
    if (freecad > 0.0 && matchedBricksOne > 0.0 && matchedBricksAll > 0.0) {
        std::printf("time ratio brick-wise at cell %.2f mm / FreeCAD: one thread %.3f, all cores "
                    "%.3f\n",
                    kMatchedCell, matchedBricksOne / freecad, matchedBricksAll / freecad);
    }
    // The rows of the run's summary table.
    reporter.summarize("surface after each batch, one thread vs FreeCAD",
                       "BM_SurfaceAfterEachBatch/1/1", "BM_FreeCadBatches");
    reporter.summarize("surface after each batch, all cores vs FreeCAD",
                       "BM_SurfaceAfterEachBatch/0/1", "BM_FreeCadBatches");
    reporter.summarize("surface after each batch at FreeCAD's mesh size, one thread vs FreeCAD",
                       "BM_SurfaceAfterEachBatchMatched/1/1", "BM_FreeCadBatches");
    reporter.summarize("surface after each batch at FreeCAD's mesh size, all cores vs FreeCAD",
                       "BM_SurfaceAfterEachBatchMatched/0/1", "BM_FreeCadBatches");
    return 0;
}
