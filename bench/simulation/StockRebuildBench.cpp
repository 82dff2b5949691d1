// The final-stock surface: BuildDexelSurface (merged rectangles) on a
// 2000 x 2000 map of a pocketed plate beside the box-per-dexel surface of
// libcutsim's example program on the same map (a box per material
// segment, walls where the neighbour holds no material), and the whole
// rebuild of a pocketing job on one thread and on all cores. Its own main
// prints the times, the triangle counts and the ratios.
//
// The session mills on a worker thread of its own, whose OpenMP thread
// count comes from the environment: each rebuild run is a child process of
// this program with OMP_NUM_THREADS set, which prints its seconds.
#include "bench/support/RatioReporter.h"

#include "simulation/rebuild/DexelStockSurface.h"
#include "simulation/rebuild/DexelVoxelRebuilder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Both sides of the square map: 2000 cells of 0.1 mm give 200 mm. The console report prints this
// value, but the summary label at the end of main spells out 2000 x 2000, so the two change
// together.
constexpr std::uint64_t kCells = 2000;
constexpr float kCell = 0.1f;
constexpr const char* kRebuildChildFlag = "--rebuild-child";

// A 200 x 200 x 10 plate with a 100 x 100 pocket 2 mm deep, a round pocket
// 5 mm deep of radius 20 inside it, and a through slot.
cutsim::DexelMap pocketedPlate()
{
    cutsim::DexelMap map;
    map.nx = map.ny = kCells;
    map.cellSize = kCell;
    map.maxX = map.maxY = static_cast<float>(kCells) * kCell;
    map.dexels.resize(kCells * kCells);
    for (std::uint64_t iy = 0; iy < kCells; ++iy) {
        for (std::uint64_t ix = 0; ix < kCells; ++ix) {
            // The heights are sampled at cell centres, which keeps the strict comparisons below
            // off the exact edges: cell 499 sits at 49.95 and stays at full height, cell 500 sits
            // at 50.05 and is in the pocket.
            const float x = (static_cast<float>(ix) + 0.5f) * kCell;
            const float y = (static_cast<float>(iy) + 0.5f) * kCell;
            float top = 10.0f;
            if (x > 50 && x < 150 && y > 50 && y < 150)
                top = 8.0f;
            // Tested after the square pocket so that its lower floor wins where both apply; 400 is
            // the radius of 20 squared.
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 400)
                top = 5.0f;
            cutsim::Dexel& d = map.dexels[iy * kCells + ix];
            // In the slot no segment is written, so the dexel stays as resize made it. That
            // concerns 100 x 1200 cells, all outside the square pocket.
            if (x > 20 && x < 30 && y > 40 && y < 160)
                continue;
            d.count = 1;
            d.segments[0] = {0.0f, top};
        }
    }
    return map;
}

// The map is built once, on the first call, and shared, so both surface benchmarks read identical
// data. They call this before their timing loops, which keeps the build out of the measured time.
const cutsim::DexelMap& plate()
{
    static const cutsim::DexelMap map = pocketedPlate();
    return map;
}

// The example program's surface: two triangles per face of every segment's
// box that the neighbour does not hide.
struct Triangle
{
    float v[3][3];
};

// The material of one dexel as (low, high) pairs. Indices are signed so that a caller can ask for
// column -1 or row -1: a place outside the map yields an empty list, as a cell with no material
// does, and the plate's outer walls therefore come out at full height.
std::vector<std::pair<float, float>> segmentsOf(const cutsim::DexelMap& m, std::int64_t c,
                                                std::int64_t r)
{
    std::vector<std::pair<float, float>> out;
    if (c < 0 || r < 0 || c >= static_cast<std::int64_t>(m.nx) ||
        r >= static_cast<std::int64_t>(m.ny))
        return out;
    const cutsim::Dexel& d =
        m.dexels[static_cast<std::size_t>(r) * m.nx + static_cast<std::size_t>(c)];
    // Segments without height are dropped here, so the surface code gets no degenerate boxes.
    for (int k = 0; k < d.count; ++k)
        if (d.segments[static_cast<std::size_t>(k)].zMax >
            d.segments[static_cast<std::size_t>(k)].zMin)
            out.emplace_back(d.segments[static_cast<std::size_t>(k)].zMin,
                             d.segments[static_cast<std::size_t>(k)].zMax);
    return out;
}

// The parts of low to high that no interval of `cover` reaches, from bottom to top. `from` is the
// lowest height not yet settled, and it climbs as the sorted intervals are passed. For 0 to 10
// with cover 0 to 8 the result is 8 to 10; with cover 2 to 4 and 3 to 6 it is 0 to 2 and 6 to 10.
// An empty cover returns the whole range. The list is taken by value because it is sorted in
// place.
std::vector<std::pair<float, float>> uncovered(float low, float high,
                                               std::vector<std::pair<float, float>> cover)
{
    std::sort(cover.begin(), cover.end());
    std::vector<std::pair<float, float>> out;
    float from = low;
    for (const auto& c : cover) {
        if (c.second <= from || c.first >= high)
            continue;
        if (c.first > from)
            out.emplace_back(from, c.first);
        from = std::max(from, c.second);
        if (from >= high)
            break;
    }
    if (from < high)
        out.emplace_back(from, high);
    return out;
}

// Splits a quad along the diagonal from corner 0 to corner 2. Corners must come in order around
// the outline; both triangles then keep the quad's winding.
void quad(std::vector<Triangle>& out, const float (&q)[4][3])
{
    Triangle a, b;
    std::memcpy(a.v[0], q[0], sizeof a.v[0]);
    std::memcpy(a.v[1], q[1], sizeof a.v[1]);
    std::memcpy(a.v[2], q[2], sizeof a.v[2]);
    std::memcpy(b.v[0], q[0], sizeof b.v[0]);
    std::memcpy(b.v[1], q[2], sizeof b.v[1]);
    std::memcpy(b.v[2], q[3], sizeof b.v[2]);
    out.push_back(a);
    out.push_back(b);
}

// Corner orders are chosen so that every face winds counter-clockwise seen from outside the
// material. No vertices are shared and no faces merged: on the plate, 3,880,000 filled cells give
// 15,520,000 triangles for tops and bottoms alone.
std::vector<Triangle> boxPerDexelSurface(const cutsim::DexelMap& m)
{
    std::vector<Triangle> out;
    const float cell = m.cellSize;
    for (std::int64_t r = 0; r < static_cast<std::int64_t>(m.ny); ++r) {
        const float y0 = m.minY + static_cast<float>(r) * cell, y1 = y0 + cell;
        for (std::int64_t c = 0; c < static_cast<std::int64_t>(m.nx); ++c) {
            const float x0 = m.minX + static_cast<float>(c) * cell, x1 = x0 + cell;
            const auto west = segmentsOf(m, c - 1, r), east = segmentsOf(m, c + 1, r);
            const auto south = segmentsOf(m, c, r - 1), north = segmentsOf(m, c, r + 1);
            for (const auto& s : segmentsOf(m, c, r)) {
                const float z0 = s.first, z1 = s.second;
                quad(out, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
                quad(out, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}});
                // A wall is emitted only from the side that has material. Where a 10 mm cell meets
                // an 8 mm one, the higher cell adds 8 to 10, while the lower one finds its 0 to 8
                // fully covered and adds nothing, so a step is not walled twice.
                for (const auto& w : uncovered(z0, z1, west))
                    quad(out, {{x0, y0, w.first},
                               {x0, y0, w.second},
                               {x0, y1, w.second},
                               {x0, y1, w.first}});
                for (const auto& w : uncovered(z0, z1, east))
                    quad(out, {{x1, y0, w.first},
                               {x1, y1, w.first},
                               {x1, y1, w.second},
                               {x1, y0, w.second}});
                for (const auto& w : uncovered(z0, z1, south))
                    quad(out, {{x0, y0, w.first},
                               {x1, y0, w.first},
                               {x1, y0, w.second},
                               {x0, y0, w.second}});
                for (const auto& w : uncovered(z0, z1, north))
                    quad(out, {{x0, y1, w.first},
                               {x0, y1, w.second},
                               {x1, y1, w.second},
                               {x1, y1, w.first}});
            }
        }
    }
    return out;
}

void BM_BuildSurfaceMesh(benchmark::State& state)
{
    const cutsim::DexelMap& map = plate();
    std::size_t triangles = 0;
    for (auto _ : state) {
        // The mesh lives inside the loop body, so freeing it counts towards the time, as it does
        // for the peer below.
        const cutsim::DexelSurfaceMesh mesh = cutsim::BuildDexelSurface(map);
        triangles = mesh.triangles.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_BoxPerDexelSurface(benchmark::State& state)
{
    const cutsim::DexelMap& map = plate();
    std::size_t triangles = 0;
    for (auto _ : state) {
        const std::vector<Triangle> mesh = boxPerDexelSurface(map);
        triangles = mesh.size();
        benchmark::DoNotOptimize(mesh.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

// A 100 x 100 x 10 plate and a 4 mm end mill clearing a 60 x 60 pocket
// 2 mm deep in rows 1 mm apart, milled at 0.1 mm cells.
cutsim::CNC pocketJob()
{
    cutsim::CNC cnc;
    cnc.hasStockBounds = true;
    cnc.stockMin = glm::vec3(0.0f);
    cnc.stockMax = glm::vec3(100, 100, 10);
    cutsim::CNCToolInfo tool;
    tool.number = 1;
    tool.type = "flat end";
    tool.diameter = 4;
    tool.fluteLength = tool.shoulderLength = 15;
    tool.handleDiameter = 4;
    // Called once the type and dimensions are set and before push_back, which stores a copy: later
    // changes to `tool` would not reach the job.
    cutsim::BuildToolProfile(tool);
    // Maps tool number 1, which the moves carry, to its position in `tools`.
    cnc.toolIndex[1] = 0;
    cnc.tools.push_back(tool);
    const auto move = [&](const char* command, float x, float y, float z) {
        cutsim::CNCMove m;
        m.command = command;
        m.position = m.programPosition = glm::vec3(x, y, z);
        m.toolNumber = 1;
        m.toolpathNumber = 1;
        cnc.moves.push_back(m);
    };
    move("G0", 20, 20, 15);
    move("G1", 20, 20, 8);
    // 61 rows from y = 20 to 80. Even rows run towards x = 80 and odd rows back, so the first move
    // of each later row is just the 1 mm step in y. Positions are the tool's centre: with its 2 mm
    // radius the cut reaches from 18 to 82.
    for (int row = 0; row <= 60; ++row) {
        const float y = 20.0f + static_cast<float>(row);
        move("G1", row % 2 == 0 ? 20.0f : 80.0f, y, 8);
        move("G1", row % 2 == 0 ? 80.0f : 20.0f, y, 8);
    }
    move("G0", 20, 80, 15);
    cnc.hasToolpathBounds = true;
    // Entered by hand from the moves above, as extremes of the tool's centre positions; they must
    // follow any change to those moves.
    cnc.toolpathMin = glm::vec3(20, 20, 8);
    cnc.toolpathMax = glm::vec3(80, 80, 15);
    return cnc;
}

int runRebuildChild()
{
    std::ostringstream quiet;
    // The rebuild's console output is captured because the parent expects the time line to be the
    // first thing on standard output. The result itself goes through printf, which this
    // redirection does not touch.
    std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
    cutsim::DexelVoxelRebuilderOptions options;
    cutsim::DexelVoxelRebuilder rebuilder;
    const cutsim::CNC job = pocketJob();
    const auto start = std::chrono::steady_clock::now();
    const bool built = rebuilder.BuildFromCNC(job, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Restored on both outcomes and before `quiet` is destroyed, or std::cout would be left with a
    // dangling buffer.
    std::cout.rdbuf(previous);
    if (!built) {
        std::fprintf(stderr, "%s\n", rebuilder.lastError().c_str());
        return 1;
    }
    // BM_WholeRebuild splits this line at spaces and reads the seconds and the triangle count by
    // position, so both ends change together.
    std::printf("REBUILD_SECONDS %.6f %zu\n", seconds, rebuilder.GetSurfaceMesh().triangles.size());
    return 0;
}

void BM_WholeRebuild(benchmark::State& state)
{
    // Argument 0 stands for all processors; main reads the two settings back as "/1" and "/0".
    const int threads =
        state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMP_NUM_THREADS", QString::number(threads));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("/proc/self/exe"), {QString::fromLatin1(kRebuildChildFlag)});
        // Waits up to an hour; a child that does not start, runs over or reports an error ends the
        // benchmark without a time.
        if (!child.waitForFinished(3600000) || child.exitCode() != 0) {
            state.SkipWithError("the rebuild failed");
            return;
        }
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput())
                                       .trimmed()
                                       .split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 3 || fields[0] != "REBUILD_SECONDS") {
            state.SkipWithError("the rebuild's time line is incomplete");
            return;
        }
        // The child's own seconds are reported, so process start-up and building the job stay out
        // of the figure. This needs UseManualTime at the registration.
        state.SetIterationTime(fields[1].toDouble());
        state.counters["triangles"] = fields[2].toDouble();
    }
    state.counters["threads"] = threads;
}

} // namespace

BENCHMARK(BM_BuildSurfaceMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPerDexelSurface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRebuild)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Checked before the benchmark library sees the arguments, as it would reject this flag as
    // unrecognized. The child then runs no benchmarks and starts no further children.
    if (argc == 2 && std::strcmp(argv[1], kRebuildChildFlag) == 0)
        return runRebuildChild();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double own = reporter.timeOf("BM_BuildSurfaceMesh");
    const double peer = reporter.timeOf("BM_BoxPerDexelSurface");
    // A filter on the command line can leave either side without a time; the ratio is printed only
    // when both have one.
    if (own > 0.0 && peer > 0.0)
        std::printf("%llu x %llu pocketed plate: merged rectangles %.1f ms, box per dexel "
                    "%.1f ms, ratio box per dexel / merged %.2f\n",
                    static_cast<unsigned long long>(kCells),
                    static_cast<unsigned long long>(kCells), own, peer, peer / own);
    const double one = reporter.timeOf("BM_WholeRebuild/1");
    const double all = reporter.timeOf("BM_WholeRebuild/0");
    if (one > 0.0 && all > 0.0)
        std::printf("whole rebuild: 1 thread %.1f ms, %d threads %.1f ms, speed-up %.2f\n", one,
                    omp_get_num_procs(), all, one / all);
    reporter.summarize("stock surface 2000 x 2000", "BM_BuildSurfaceMesh", "BM_BoxPerDexelSurface");
    benchmark::Shutdown();
    return 0;
}
