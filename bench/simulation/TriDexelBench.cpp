// The tri-dexel simulation of a 2.5D plate job (contour with tabs, two-tool
// pocket around an island, drilled holes; bench/data/tridexel-plate-job.nc)
// to its final surface, and libcutsim's final-result run of the same job to
// its finished volume, each with one thread and with all cores, beside
// FreeCAD's PathSimulator on the same program at cell 0.2 mm (freecadcmd,
// which scripts/bench installs). Ours run twice: at the same cell size
// (0.2 mm, a far finer mesh than the peer's) and at the cell size whose mesh
// has about as many triangles as the peer's result has facets. Both also run
// at a few cell sizes whose surfaces are measured against the job's exact
// result, for the rows at equal accuracy. Its own main prints the times, both
// meshes' sizes, the distances and the ratios.
#include "bench/simulation/PlateJobAccuracy.h"
#include "bench/support/ByteFingerprint.h"
#include "bench/support/FreeCadScript.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"
#include "simulation/CutSample.h"
#include "simulation/DualContour.h"
#include "simulation/ProgramParser.h"
#include "simulation/TriDexelStock.h"

#include <cutsim/CNC.h>
#include <cutsim/DexelMillingSession.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr double kCell = 0.2;
// The cell size at which our final mesh of the job matches the size of
// FreeCAD's result at kCell (both of its meshes): measured, 42 272
// triangles here against its 40 954 facets (2.23 mm gives 39 608). The
// main prints both counts again.
constexpr double kMatchedCell = 2.22;

// The rows run in this process time each side as the best of this many
// runs (libcutsim's coarse rows take the median of their children, below):
// one run of a few milliseconds varies by a tenth on an idle machine and
// two or three times over on a loaded one, on both sides alike.
constexpr int kBestOf = 5;
// The coarse jobs of a few milliseconds take the best of more: both
// settings run the same one-thread code there, and the best of five still
// sets them a few hundredths apart either way.
constexpr int kCoarseBestOf = 25;

// The size of the last mesh of each run, for the main's report.
double g_fineTriangles = 0.0;
double g_matchedTriangles = 0.0;
double g_freecadFacets = 0.0;

std::string jobPath()
{
    return std::string(BRENWICK_BENCH_DATA) + "/tridexel-plate-job.nc";
}

std::string jobText()
{
    std::ifstream in(jobPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One job's time on one thread and on all cores, in seconds (-1 when it
// did not run). The two settings run in turns, the other one first each
// turn, and each keeps one of its times: both meet the same bursts of other
// work and the same state of the process, which moved a single run of the
// coarse job by a tenth, and a setting run after the other by as much.
struct SettingTimes
{
    double one = -1.0;
    double all = -1.0;
    // Each setting's time taken as FreeCAD's is, for the rows beside it:
    // the best of the first kBestOf runs (a libcutsim child's time is
    // already the best of its kCutsimTimedRuns, as many: its first child's).
    double oneAsPeer = -1.0;
    double allAsPeer = -1.0;
};

SettingTimes g_plate;
SettingTimes g_matched;
SettingTimes g_cutsim;
SettingTimes g_cutsimMatched;

// How a setting's times make its one: the best run, or the median of
// runs that each vary with the process they ran in.
enum class Keep { Best, Median };

// `timeOnce(threads, seconds)` `turns` times for each setting; false when a
// run failed.
template <class TimeOnce>
bool timeInTurns(int turns, Keep keep, TimeOnce timeOnce, SettingTimes& times)
{
    const int settings[2] = {1, omp_get_num_procs()};
    std::vector<double> runs[2];
    for (int turn = 0; turn < turns; ++turn)
        for (int k = 0; k < 2; ++k) {
            const int side = (turn + k) % 2;
            double seconds = 0.0;
            if (!timeOnce(settings[side], seconds))
                return false;
            runs[side].push_back(seconds);
        }
    const auto kept = [keep](const std::vector<double>& v) {
        return keep == Keep::Best ? *std::min_element(v.begin(), v.end())
                                  : sides_in_turns::medianOf(v);
    };
    times.one = kept(runs[0]);
    times.all = kept(runs[1]);
    const auto asPeer = [keep](const std::vector<double>& v) {
        const std::size_t first = keep == Keep::Best ? std::min<std::size_t>(v.size(), kBestOf) : 1;
        return *std::min_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first));
    };
    times.oneAsPeer = asPeer(runs[0]);
    times.allAsPeer = asPeer(runs[1]);
    return true;
}

void runPlate(benchmark::State& state, double cell, int runs, double& lastTriangles,
              SettingTimes& times)
{
    const std::string text = jobText();
    const int saved = omp_get_max_threads();
    std::size_t triangles = 0;
    std::size_t moves = 0;
    const auto timeOnce = [&](int threads, double& seconds) {
        omp_set_num_threads(threads);
        const auto start = std::chrono::steady_clock::now();
        const tridexel::ParsedProgram program = tridexel::parseProgram(text, {});
        tridexel::TriDexelStock stock(program.stockMin, program.stockMax, cell, {});
        // The simulation's own batches of at most 1024 moves.
        for (std::size_t first = 0; first < program.moves.size(); first += 1024) {
            stock.cutMoves(program, first, first + 1024);
        }
        const tridexel::SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        triangles = mesh.indices.size() / 3;
        moves = program.moves.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
        return true;
    };
    for (auto _ : state) {
        timeInTurns(runs, Keep::Best, timeOnce, times);
        state.SetIterationTime(times.one);
    }
    omp_set_num_threads(saved);
    lastTriangles = static_cast<double>(triangles);
    state.counters["runs"] = runs;
    state.counters["one thread s"] = times.one;
    state.counters["all cores s"] = times.all;
    state.counters["cell"] = cell;
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_TriDexelPlate(benchmark::State& state)
{
    runPlate(state, kCell, kBestOf, g_fineTriangles, g_plate);
}

void BM_TriDexelPlateMatched(benchmark::State& state)
{
    runPlate(state, kMatchedCell, kCoarseBestOf, g_matchedTriangles, g_matched);
}

// The session mills on a worker thread of its own, whose OpenMP thread
// count comes from the environment: each run is a child process of this
// program with OMP_NUM_THREADS set, which times the read, the run and one
// visit of the finished volume and prints the seconds. The child's second
// argument says which cell size: "fine" (kCell) or "matched" (kMatchedCell).
// The first run in a process also starts OpenCL and builds the tool-map
// program (about 0.3 s with PoCL here), which the library does once per
// process, as FreeCAD's start-up stays out of its time: its time is
// printed apart, and the best of the runs after it is the one timed (a
// single run of the coarse job, about 3 ms, swings by a tenth).
constexpr const char* kCutsimChildFlag = "--cutsim-final-result";
constexpr int kCutsimTimedRuns = 5;
// A child's best run of the coarse job still moves by a tenth either way
// from one child to the next (where its memory and threads land), so the
// best child is luck: each setting takes the median child of this many.
// The fine job's settings lie four times apart, and one child each tells
// them apart.
constexpr int kCutsimCoarseChildren = 15;
constexpr int kCutsimFineChildren = 1;

bool runCutsimOnce(double cell, double& seconds, std::size_t& moves, std::size_t& dexels)
{
    const auto start = std::chrono::steady_clock::now();
    const cutsim::CNC program(jobPath(), false, false, false);
    cutsim::DexelMillingSession session;
    session.StartCNCFinalResult(program, static_cast<float>(cell), 1000, 10000, false, {});
    session.SetSpeedPreset(cutsim::DexelMillingSession::Unthrottled);
    session.Wait();
    const bool visited = session.VisitSharedVolumeWithVersion(
        [&](const cutsim::CompressVolume& volume, const cutsim::MillingProgress&, std::int32_t) {
            dexels = volume.dexels.size();
        });
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    moves = program.moves.size();
    return visited;
}

int runCutsimChild(double cell, int timedRuns)
{
    double first = 0.0;
    double seconds = HUGE_VAL;
    std::size_t moves = 0;
    std::size_t dexels = 0;
    if (!runCutsimOnce(cell, first, moves, dexels))
        return 1;
    for (int r = 0; r < timedRuns; ++r) {
        double run = 0.0;
        if (!runCutsimOnce(cell, run, moves, dexels))
            return 1;
        seconds = std::min(seconds, run);
    }
    std::printf("CUTSIM_SECONDS %.6f %zu %zu %.6f\n", seconds, moves, dexels, first);
    return 0;
}

void runCutsim(benchmark::State& state, const char* resolution, double cell, int children,
               SettingTimes& times)
{
    const char* error = nullptr;
    const auto timeOnce = [&](int threads, double& seconds) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMP_NUM_THREADS", QString::number(threads));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QString::fromLatin1(kCutsimChildFlag), QString::fromLatin1(resolution)});
        if (!child.waitForFinished(3600000) || child.exitCode() != 0) {
            error = "libcutsim's final-result run failed";
            return false;
        }
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput())
                                       .trimmed()
                                       .split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 5 || fields[0] != "CUTSIM_SECONDS") {
            error = "libcutsim's time line is incomplete";
            return false;
        }
        seconds = fields[1].toDouble();
        state.counters["moves"] = fields[2].toDouble();
        state.counters["dexels"] = fields[3].toDouble();
        state.counters["first run s"] = fields[4].toDouble();
        return true;
    };
    for (auto _ : state) {
        if (!timeInTurns(children, Keep::Median, timeOnce, times)) {
            times = SettingTimes();
            state.SkipWithError(error);
            return;
        }
        state.SetIterationTime(times.one);
    }
    state.counters["children"] = children;
    state.counters["one thread s"] = times.one;
    state.counters["all cores s"] = times.all;
    state.counters["cell"] = cell;
}

void BM_CutsimFinalResult(benchmark::State& state)
{
    runCutsim(state, "fine", kCell, kCutsimFineChildren, g_cutsim);
}

void BM_CutsimFinalResultMatched(benchmark::State& state)
{
    runCutsim(state, "matched", kMatchedCell, kCutsimCoarseChildren, g_cutsimMatched);
}

// FreeCAD's PathSimulator on the same program: the stock box from the STOCK
// line, one cylinder per tool from its TOOL line, re-set at each tool
// change; the script times its simulation and the result mesh. The result
// comes in two meshes, the stock's faces the tools never reached and the
// machined faces: the facets and the surface written are both together.
std::string freecadScript(double cell = kCell, const std::string& meshPath = {})
{
    return R"py(import os, re, time
import FreeCAD, Mesh, Part, Path, PathSimulator
text = open(")py" +
           jobPath() + R"py(").read()
cell = )py" +
           benchfreecad::scriptNumber(cell) + R"py(
mesh_path = ")py" +
           meshPath + R"py("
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
segments = []
current = None
lines = []
for raw in text.splitlines():
    line = raw.split(";")[0].strip()
    t = re.match(r"T(\d+)", line)
    if t:
        if lines:
            segments.append((current, lines))
        current, lines = int(t.group(1)), []
        continue
    if line and line[0] == "G":
        lines.append(line)
if lines:
    segments.append((current, lines))
start = time.perf_counter()
sim = PathSimulator.PathSim()
box = Part.makeBox(stock[0], stock[1], stock[2], FreeCAD.Vector(0, 0, -stock[2]))
sim.BeginSimulation(box, cell)
placement = FreeCAD.Placement()
count = 0
for number, block in segments:
    radius, flute = tools.get(number, (1.5875, 18))
    shape = Part.makeCylinder(radius, flute)
    try:
        sim.SetToolShape(shape, cell)
    except TypeError:
        sim.SetToolShape(shape)
    path = Path.Path()
    path.setFromGCode("\n".join(block))
    for command in path.Commands:
        placement = sim.ApplyCommand(placement, command)
        count += 1
result = sim.GetResultMesh()
elapsed = time.perf_counter() - start
parts = result if isinstance(result, tuple) else (result,)
facets = sum(part.CountFacets for part in parts)
if mesh_path:
    surface = Mesh.Mesh()
    for part in parts:
        surface.addMesh(part)
    surface.write(mesh_path)
print("BENCH_SECONDS", repr(elapsed), count, facets)
)py";
}

// Runs the peer's script `runs` times per iteration and keeps the fastest;
// false (the run marked as failed) when it gave no time line.
bool timePeer(benchmark::State& state, const std::string& script, int runs = 1)
{
    for (auto _ : state) {
        double best = HUGE_VAL;
        for (int r = 0; r < runs; ++r) {
            const benchfreecad::ScriptRun run =
                benchfreecad::runScript(script, QStringLiteral("tridexel_peer.py"), 3600000);
            if (!run.error.empty() || run.fields.size() < 2) {
                state.SkipWithError(run.error.empty() ? "FreeCAD's time line is incomplete"
                                                      : run.error.c_str());
                return false;
            }
            state.counters["commands"] = run.fields[0].toDouble();
            state.counters["facets"] = run.fields[1].toDouble();
            best = std::min(best, run.seconds);
        }
        state.SetIterationTime(best);
    }
    state.counters["runs"] = runs;
    return true;
}

void BM_FreeCadPathSimulator(benchmark::State& state)
{
    if (timePeer(state, freecadScript(), kBestOf))
        g_freecadFacets = state.counters["facets"];
}

// Equal accuracy: the largest distance of each simulated surface from the
// job's exact result, sampled on the mesh 0.05 mm apart and on the exact
// surface by rays 0.1 mm apart. Ours runs at a few cell sizes, the peer at a
// few resolutions; each run's distance is measured after its timed part
// (the best of kBestOf runs on each side), and the main pairs each of ours with the fastest peer
// run that is at least as accurate (a row at equal accuracy), or says that none is.
constexpr double kSampleSpacing = 0.05;
constexpr double kRaySpacing = 0.1;
// The largest distance does not fall evenly with the cell size (it is
// largest where the job's edges fall between the lattice's points), so both
// sides run at several sizes, the peer's close enough together that each of
// ours meets a peer run not much nearer than itself.
constexpr double kOurCells[] = {1.2, 0.8, 0.6, 0.4, 0.3, 0.25, 0.2};
constexpr double kPeerCells[] = {0.6, 0.5, 0.4, 0.3, 0.2, 0.15, 0.1, 0.08, 0.07, 0.06, 0.05};

template <std::size_t N> std::array<double, N> unmeasured()
{
    std::array<double, N> distances;
    distances.fill(-1.0);
    return distances;
}

// Below zero for the runs the filter left out.
std::array<double, std::size(kOurCells)> g_ourDistance = unmeasured<std::size(kOurCells)>();
std::array<double, std::size(kPeerCells)> g_peerDistance = unmeasured<std::size(kPeerCells)>();

const benchaccuracy::PlateJobReference& plateReference()
{
    static const tridexel::ParsedProgram program = tridexel::parseProgram(jobText(), {});
    static const benchaccuracy::PlateJobReference reference(program);
    return reference;
}

tridexel::SurfaceMesh simulatePlate(double cell)
{
    const tridexel::ParsedProgram program = tridexel::parseProgram(jobText(), {});
    tridexel::TriDexelStock stock(program.stockMin, program.stockMax, cell, {});
    for (std::size_t first = 0; first < program.moves.size(); first += 1024)
        stock.cutMoves(program, first, first + 1024);
    return tridexel::buildDualContourMesh(stock, nullptr);
}

void printWorst(const char* who, const benchaccuracy::SurfaceDistance& d)
{
    std::printf("  %s: mesh to exact %.4f mm at (%.3f, %.3f, %.3f), exact to mesh %.4f mm at "
                "(%.3f, %.3f, %.3f)\n",
                who, d.meshToExact, d.meshWorst.x, d.meshWorst.y, d.meshWorst.z, d.exactToMesh,
                d.exactWorst.x, d.exactWorst.y, d.exactWorst.z);
}

double ourDistance(const tridexel::SurfaceMesh& mesh, bool verbose = false)
{
    benchaccuracy::TriangleSoup soup;
    soup.points.reserve(mesh.indices.size());
    for (const std::uint32_t index : mesh.indices)
        soup.points.emplace_back(mesh.vertices[index].position);
    const benchaccuracy::SurfaceDistance d =
        plateReference().distanceOf(soup, kSampleSpacing, kRaySpacing);
    if (verbose)
        printWorst("ours", d);
    return d.largest();
}

// FreeCAD's box stands on the program's origin with its top at zero; ours
// spans the parsed stock: the peer's points move by the difference.
double peerDistance(const std::string& stlPath, bool verbose = false)
{
    benchaccuracy::TriangleSoup soup = benchaccuracy::readStl(stlPath);
    if (soup.points.empty())
        return -1.0;
    const tridexel::ParsedProgram program = tridexel::parseProgram(jobText(), {});
    const glm::dvec3 offset =
        program.stockMin - glm::dvec3(0.0, 0.0, -(program.stockMax.z - program.stockMin.z));
    for (glm::dvec3& p : soup.points)
        p += offset;
    const benchaccuracy::SurfaceDistance d =
        plateReference().distanceOf(soup, kSampleSpacing, kRaySpacing);
    if (verbose)
        printWorst("FreeCAD", d);
    return d.largest();
}

// One thread and all cores at each of our cells, in turns (timeInTurns),
// each keeping its best of kBestOf runs. The one-thread run (argument 1)
// times both settings; the all-cores run (argument 0), which the
// benchmark library starts right after it, reports the all-cores time of
// those turns rather than timing its setting again on its own.
std::array<SettingTimes, std::size(kOurCells)> g_atAccuracy;

void BM_TriDexelPlateAtAccuracy(benchmark::State& state)
{
    const std::size_t index = static_cast<std::size_t>(state.range(0));
    const bool oneThread = state.range(1) == 1;
    SettingTimes& times = g_atAccuracy[index];
    tridexel::SurfaceMesh mesh;
    const int saved = omp_get_max_threads();
    for (auto _ : state) {
        if (oneThread) {
            const auto timeOnce = [&](int threads, double& seconds) {
                omp_set_num_threads(threads);
                const auto start = std::chrono::steady_clock::now();
                mesh = simulatePlate(kOurCells[index]);
                benchmark::DoNotOptimize(mesh.vertices.data());
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                return true;
            };
            timeInTurns(kBestOf, Keep::Best, timeOnce, times);
        } else if (times.all < 0.0) {
            state.SkipWithError("the one-thread run did not time the turns");
            break;
        }
        state.SetIterationTime(oneThread ? times.one : times.all);
    }
    omp_set_num_threads(saved);
    state.counters["runs"] = kBestOf;
    if (oneThread) {
        g_ourDistance[index] = ourDistance(mesh);
        state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
    }
    state.counters["threads"] = oneThread ? 1 : omp_get_num_procs();
    state.counters["cell"] = kOurCells[index];
}

void BM_FreeCadAtAccuracy(benchmark::State& state)
{
    const std::size_t index = static_cast<std::size_t>(state.range(0));
    const QTemporaryDir dir;
    const std::string stlPath = dir.filePath(QStringLiteral("peer.stl")).toStdString();
    if (!timePeer(state, freecadScript(kPeerCells[index], stlPath), kBestOf))
        return;
    g_peerDistance[index] = peerDistance(stlPath);
    state.counters["cell"] = kPeerCells[index];
}

// The fastest run, by the reporter's times, of `names` whose surface is at
// least as near the exact result as `within`: its index, or -1 when none is.
template <std::size_t N>
int fastestWithin(const RatioReporter& reporter, const std::array<std::string, N>& names,
                  const std::array<double, N>& distances, double within)
{
    int best = -1;
    double bestTime = 0.0;
    for (std::size_t r = 0; r < N; ++r) {
        const double time = reporter.timeOf(names[r]);
        if (time > 0.0 && distances[r] >= 0.0 && distances[r] <= within &&
            (best < 0 || time < bestTime)) {
            best = static_cast<int>(r);
            bestTime = time;
        }
    }
    return best;
}

template <std::size_t N> std::array<std::string, N> runNames(const char* prefix, const char* suffix)
{
    std::array<std::string, N> names;
    for (std::size_t r = 0; r < N; ++r)
        names[r] = prefix + std::to_string(r) + suffix;
    return names;
}

// Two views of equal accuracy. Each of our cell sizes against the fastest
// peer run whose surface is at least as near the exact result; and, for
// the same distances, the time each side needs to come that near: the
// fastest run of each whose surface is at least as near. The second
// differs from the first where a coarser cell of ours lands nearer than a
// finer one (the largest distance does not fall evenly with the cell).
void reportEqualAccuracy(const RatioReporter& reporter)
{
    // Beyond the nearest-triangle search's reach the distance reads as
    // this: the surface lacks whole walls or floors.
    constexpr double kFarthest = 5.0;
    for (std::size_t p = 0; p < std::size(kPeerCells); ++p)
        if (g_peerDistance[p] >= 0.0)
            std::printf(
                "FreeCAD at cell %.2f mm: largest distance from the exact result %s%.3f "
                "mm%s; %.3f s\n",
                kPeerCells[p], g_peerDistance[p] >= kFarthest ? "at least " : "", g_peerDistance[p],
                g_peerDistance[p] >= kFarthest ? " (walls or floors of the job missing)" : "",
                reporter.timeOf("BM_FreeCadAtAccuracy/" + std::to_string(p)));
    const auto peers = runNames<std::size(kPeerCells)>("BM_FreeCadAtAccuracy/", "");
    const auto oursOne = runNames<std::size(kOurCells)>("BM_TriDexelPlateAtAccuracy/", "/1");
    const auto oursAll = runNames<std::size(kOurCells)>("BM_TriDexelPlateAtAccuracy/", "/0");
    for (std::size_t o = 0; o < std::size(kOurCells); ++o) {
        const double distance = g_ourDistance[o];
        if (distance < 0.0)
            continue;
        std::printf("tri-dexel at cell %.2f mm: largest distance from the exact result %.3f mm; "
                    "one thread %.3f s, all cores %.3f s\n",
                    kOurCells[o], distance, reporter.timeOf(oursOne[o]),
                    reporter.timeOf(oursAll[o]));
        const int peer = fastestWithin(reporter, peers, g_peerDistance, distance);
        if (peer < 0) {
            std::printf("  no FreeCAD run is as near the exact result as %.3f mm: no ratio at "
                        "equal accuracy\n",
                        distance);
            continue;
        }
        const std::size_t p = static_cast<std::size_t>(peer);
        const double peerTime = reporter.timeOf(peers[p]);
        const double one = reporter.timeOf(oursOne[o]);
        const double all = reporter.timeOf(oursAll[o]);
        // A row of ours that failed has no time (-1): its ratio says so.
        const auto ratioText = [peerTime](double ours) {
            char text[32];
            if (ours > 0.0 && peerTime > 0.0)
                std::snprintf(text, sizeof text, "%.2f", ours / peerTime);
            else
                std::snprintf(text, sizeof text, "no time");
            return std::string(text);
        };
        std::printf("  fastest FreeCAD run as near: cell %.2f mm, %.3f mm, %.3f s; time ratio "
                    "ours / FreeCAD: one thread %s, all cores %s\n",
                    kPeerCells[p], g_peerDistance[p], peerTime, ratioText(one).c_str(),
                    ratioText(all).c_str());
        char label[160];
        std::snprintf(label, sizeof label,
                      "plate job at equal accuracy %.2f mm (cell %.2f), one thread vs FreeCAD",
                      distance, kOurCells[o]);
        reporter.summarize(label, oursOne[o], peers[p]);
        std::snprintf(label, sizeof label,
                      "plate job at equal accuracy %.2f mm (cell %.2f), all cores vs FreeCAD",
                      distance, kOurCells[o]);
        reporter.summarize(label, oursAll[o], peers[p]);
    }
    for (std::size_t o = 0; o < std::size(kOurCells); ++o) {
        const double distance = g_ourDistance[o];
        if (distance < 0.0)
            continue;
        const int peer = fastestWithin(reporter, peers, g_peerDistance, distance);
        const int one = fastestWithin(reporter, oursOne, g_ourDistance, distance);
        const int all = fastestWithin(reporter, oursAll, g_ourDistance, distance);
        if (peer < 0 || one < 0 || all < 0)
            continue;
        const std::size_t p = static_cast<std::size_t>(peer);
        const std::size_t a = static_cast<std::size_t>(one);
        const std::size_t b = static_cast<std::size_t>(all);
        std::printf("within %.3f mm of the exact result, the fastest runs: ours at cell %.2f mm, "
                    "one thread %.3f s; at cell %.2f mm, all cores %.3f s; FreeCAD at cell %.2f "
                    "mm, %.3f s\n",
                    distance, kOurCells[a], reporter.timeOf(oursOne[a]), kOurCells[b],
                    reporter.timeOf(oursAll[b]), kPeerCells[p], reporter.timeOf(peers[p]));
        char label[160];
        std::snprintf(label, sizeof label,
                      "plate job within %.2f mm, fastest of each, one thread vs FreeCAD", distance);
        reporter.summarize(label, oursOne[a], peers[p]);
        std::snprintf(label, sizeof label,
                      "plate job within %.2f mm, fastest of each, all cores vs FreeCAD", distance);
        reporter.summarize(label, oursAll[b], peers[p]);
    }
}

// Prints the largest distance of ours and of the peer at each given cell
// size, for choosing the levels' settings.
int runAccuracyScan(int argc, char** argv)
{
    for (int i = 2; i + 1 < argc; i += 2) {
        const double cell = std::strtod(argv[i + 1], nullptr);
        if (std::strcmp(argv[i], "ours") == 0) {
            const auto start = std::chrono::steady_clock::now();
            const tridexel::SurfaceMesh mesh = simulatePlate(cell);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const tridexel::ParsedProgram program = tridexel::parseProgram(jobText(), {});
            std::printf("stock (%.3f, %.3f, %.3f) to (%.3f, %.3f, %.3f)\n", program.stockMin.x,
                        program.stockMin.y, program.stockMin.z, program.stockMax.x,
                        program.stockMax.y, program.stockMax.z);
            std::printf("ours cell %.3f: %.3f s, %zu triangles, largest distance %.4f mm\n", cell,
                        seconds, mesh.indices.size() / 3, ourDistance(mesh, true));
        } else {
            const QTemporaryDir dir;
            const std::string stlPath = dir.filePath(QStringLiteral("peer.stl")).toStdString();
            const benchfreecad::ScriptRun run = benchfreecad::runScript(
                freecadScript(cell, stlPath), QStringLiteral("tridexel_peer.py"), 3600000);
            if (!run.error.empty()) {
                std::printf("FreeCAD cell %.3f: %s\n", cell, run.error.c_str());
                continue;
            }
            std::printf("FreeCAD cell %.3f: %.3f s, largest distance %.4f mm\n", cell, run.seconds,
                        peerDistance(stlPath, true));
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

// Each times one thread and all cores in turns; the reported time is one
// thread's, the counters hold both.
BENCHMARK(BM_TriDexelPlate)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CutsimFinalResult)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TriDexelPlateMatched)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CutsimFinalResultMatched)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FreeCadPathSimulator)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TriDexelPlateAtAccuracy)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kOurCells)) - 1, 1),
                   {1, 0}})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_FreeCadAtAccuracy)
    ->DenseRange(0, static_cast<int>(std::size(kPeerCells)) - 1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

std::uint64_t stockHash(const tridexel::TriDexelStock& stock)
{
    std::uint64_t hash = benchfingerprint::kStart;
    for (int axis = 0; axis < 3; ++axis)
        for (const tridexel::DexelIntervalList& dexel : stock.grid(axis).dexels) {
            const std::size_t count = dexel.size();
            benchfingerprint::foldBytes(hash, &count, sizeof count);
            benchfingerprint::foldBytes(hash, dexel.data(),
                                        count * sizeof(tridexel::DexelInterval));
        }
    return hash;
}

std::uint64_t meshHash(const tridexel::SurfaceMesh& mesh)
{
    std::uint64_t hash = benchfingerprint::kStart;
    for (const tridexel::SurfaceVertex& v : mesh.vertices) {
        benchfingerprint::foldBytes(hash, &v.position, sizeof v.position);
        benchfingerprint::foldBytes(hash, &v.normal, sizeof v.normal);
    }
    benchfingerprint::foldBytes(hash, mesh.indices.data(),
                                mesh.indices.size() * sizeof(std::uint32_t));
    return hash;
}

// Prints, for each given cell size, the best of 15 one-thread runs of
// each stage of the plate job (read, stock, cut, mesh) in ms, with the
// run's sample and triangle counts and hashes of the stock's intervals and
// of the mesh's bytes: where the time of a row at equal accuracy goes, and
// whether a faster build still gives the same results.
int runPhaseTimes(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    omp_set_num_threads(1);
    const std::string text = jobText();
    for (int arg = 2; arg < argc; ++arg) {
        const double cell = std::strtod(argv[arg], nullptr);
        double best[4] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
        std::size_t triangles = 0;
        std::uint64_t stockBits = 0;
        std::uint64_t meshBits = 0;
        double first = 0.0; // the first run meets fresh memory, as one timed run does
        for (int run = 0; run < 15; ++run) {
            const Clock::time_point t0 = Clock::now();
            const tridexel::ParsedProgram program = tridexel::parseProgram(text, {});
            const Clock::time_point t1 = Clock::now();
            tridexel::TriDexelStock stock(program.stockMin, program.stockMax, cell, {});
            const Clock::time_point t2 = Clock::now();
            for (std::size_t first = 0; first < program.moves.size(); first += 1024)
                stock.cutMoves(program, first, first + 1024);
            const Clock::time_point t3 = Clock::now();
            const tridexel::SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, nullptr);
            const Clock::time_point t4 = Clock::now();
            triangles = mesh.indices.size() / 3;
            if (run == 0) {
                first = ms(t0, t4);
                stockBits = stockHash(stock);
                meshBits = meshHash(mesh);
            }
            const double times[4] = {ms(t0, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4)};
            for (int stage = 0; stage < 4; ++stage)
                best[stage] = std::min(best[stage], times[stage]);
        }
        const tridexel::ParsedProgram program = tridexel::parseProgram(text, {});
        std::vector<tridexel::CutSample> samples;
        std::vector<glm::dvec3> stack;
        for (const tridexel::ProgramMove& move : program.moves) {
            const auto tool = program.tools.find(move.toolNumber);
            tridexel::appendMoveSamples(
                move, tool != program.tools.end() ? tool->second : program.activeTool, cell,
                samples, stack);
        }
        std::printf("cell %.2f: read %.2f, stock %.2f, cut %.2f, mesh %.2f, total %.2f ms; "
                    "%zu samples, %zu triangles; stock %016llx, mesh %016llx; first run %.2f ms\n",
                    cell, best[0], best[1], best[2], best[3], best[0] + best[1] + best[2] + best[3],
                    samples.size(), triangles, static_cast<unsigned long long>(stockBits),
                    static_cast<unsigned long long>(meshBits), first);
        std::fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kCutsimChildFlag) == 0)
        return std::strcmp(argv[2], "matched") == 0 ? runCutsimChild(kMatchedCell, kCoarseBestOf)
                                                    : runCutsimChild(kCell, kCutsimTimedRuns);
    if (argc >= 2 && std::strcmp(argv[1], "--accuracy-scan") == 0)
        return runAccuracyScan(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--phase-times") == 0)
        return runPhaseTimes(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = g_plate.one;
    const double all = g_plate.all;
    const double freecad = reporter.timeOf("BM_FreeCadPathSimulator");
    const double cutsimOne = g_cutsim.one;
    const double cutsimAll = g_cutsim.all;
    if (one > 0.0 || all > 0.0) {
        std::printf("tri-dexel, one thread: %.2f s; all cores: %.2f s\n", one, all);
    }
    if (one > 0.0 && all > 0.0) {
        std::printf("all cores speed-up over one thread: %.2f\n", one / all);
    }
    if (freecad > 0.0 && one > 0.0 && all > 0.0) {
        std::printf("FreeCAD PathSimulator: %.2f s; time ratio ours / FreeCAD: one thread %.3f, "
                    "all cores %.3f\n",
                    freecad, one / freecad, all / freecad);
    } else if (freecad > 0.0) {
        std::printf("FreeCAD PathSimulator: %.2f s\n", freecad);
    } else {
        std::printf("FreeCAD PathSimulator: no time to compare\n");
    }
    if (cutsimOne > 0.0 && cutsimAll > 0.0) {
        std::printf("libcutsim final result, one thread: %.2f s; all cores: %.2f s; speed-up "
                    "%.2f\n",
                    cutsimOne, cutsimAll, cutsimOne / cutsimAll);
        if (one > 0.0 && all > 0.0)
            std::printf("time ratio libcutsim / tri-dexel: one thread %.3f, all cores %.3f\n",
                        cutsimOne / one, cutsimAll / all);
        if (freecad > 0.0)
            std::printf("time ratio libcutsim / FreeCAD: one thread %.3f, all cores %.3f\n",
                        cutsimOne / freecad, cutsimAll / freecad);
    } else {
        std::printf("libcutsim final result: no time to compare\n");
    }
    const double matchedOne = g_matched.one;
    const double matchedAll = g_matched.all;
    const double cutsimMatchedOne = g_cutsimMatched.one;
    const double cutsimMatchedAll = g_cutsimMatched.all;
    std::printf("mesh sizes: FreeCAD at cell %.2f mm: %.0f facets; ours at cell %.2f mm: %.0f "
                "triangles, at cell %.2f mm: %.0f triangles\n",
                kCell, g_freecadFacets, kCell, g_fineTriangles, kMatchedCell, g_matchedTriangles);
    if (matchedOne > 0.0 && matchedAll > 0.0) {
        std::printf("tri-dexel at cell %.2f mm, one thread: %.3f s; all cores: %.3f s\n",
                    kMatchedCell, matchedOne, matchedAll);
        if (freecad > 0.0)
            std::printf("time ratio ours at cell %.2f mm / FreeCAD: one thread %.3f, all cores "
                        "%.3f\n",
                        kMatchedCell, matchedOne / freecad, matchedAll / freecad);
    }
    if (cutsimMatchedOne > 0.0 && cutsimMatchedAll > 0.0) {
        std::printf("libcutsim at cell %.2f mm, one thread: %.3f s; all cores: %.3f s\n",
                    kMatchedCell, cutsimMatchedOne, cutsimMatchedAll);
        if (freecad > 0.0)
            std::printf("time ratio libcutsim at cell %.2f mm / FreeCAD: one thread %.3f, all "
                        "cores %.3f\n",
                        kMatchedCell, cutsimMatchedOne / freecad, cutsimMatchedAll / freecad);
    }
    // The rows of the run's summary table.
    // Ours as FreeCAD's time is taken, the best of as many runs, where the
    // runs allow it.
    const std::string bestOfRuns =
        "one after the other, best of " + std::to_string(kBestOf) + " runs";
    const auto row = [&](const char* label, double seconds, const std::string& timing) {
        const auto peer = reporter.milliseconds.find("BM_FreeCadPathSimulator");
        if (peer != reporter.milliseconds.end())
            addSummaryRow(label, seconds * 1e3, peer->second, timing, bestOfRuns);
    };
    row("plate job, one thread vs FreeCAD PathSimulator", g_plate.oneAsPeer, bestOfRuns);
    row("plate job, all cores vs FreeCAD PathSimulator", g_plate.allAsPeer, bestOfRuns);
    row("libcutsim session, one thread vs FreeCAD PathSimulator", g_cutsim.oneAsPeer, bestOfRuns);
    row("libcutsim session, all cores vs FreeCAD PathSimulator", g_cutsim.allAsPeer, bestOfRuns);
    row("plate job at FreeCAD's mesh size, one thread vs FreeCAD PathSimulator",
        g_matched.oneAsPeer, bestOfRuns);
    row("plate job at FreeCAD's mesh size, all cores vs FreeCAD PathSimulator", g_matched.allAsPeer,
        bestOfRuns);
    // A coarse libcutsim child's time is the best of kCoarseBestOf runs, and
    // each setting the median of its children (kCutsimCoarseChildren).
    const std::string medianChild =
        "one after the other, median of " + std::to_string(kCutsimCoarseChildren) +
        " processes, each the best of " + std::to_string(kCoarseBestOf) + " runs";
    row("libcutsim session at FreeCAD's mesh size, one thread vs FreeCAD", g_cutsimMatched.one,
        medianChild);
    row("libcutsim session at FreeCAD's mesh size, all cores vs FreeCAD", g_cutsimMatched.all,
        medianChild);
    reportEqualAccuracy(reporter);
    return 0;
}
