// The finishing program's pre-check: CheckExportSweeps over the nominal
// blocks of the stepped shaft's finishing route (a 6 mm ball, layers 1 mm
// apart) lowered onto the part as the export writes it, FULL and FAST, on
// one thread and on every core, beside a brute force that tests each block
// with Collides every 0.01 mm and 0.1 degree; and the lowering itself.
// Its own main prints blocks per second, the verdicts and the ratios.

#include "bench/support/RatioReporter.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/ExportSweepChecks.h"
#include "toolpath/fouraxis/finishing/FinishExportRoute.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "toolpath/fouraxis/finishing/FinishStage.h"
#include "toolpath/fouraxis/finishing/FinishTipPlacement.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace benchShapes = brenwick::test::fouraxis;

// Holds the one data set that the three benchmarks and main work on, built once and const from
// then on. The sweep check and the brute force read the same lowered blocks, so their times and
// verdicts can be set side by side, while the placement benchmark starts from the route as it was
// before lowering. Times reach main through the reporter; verdict and sample counts reach it
// through the file's globals.
struct ShaftBlocks
{
    // Shared, because the export settings of each benchmark hold it too: lowering, check and brute
    // force all test against this one mesh.
    std::shared_ptr<ToolCollision::Mesh> mesh;
    std::vector<ToolCollision::FinishLayerPose> planned; // the route before it is lowered
    FourAxisFinishing::FinishNominalBlocks nominal;
};

// The finishing stage on the stepped shaft, its route rebuilt from the
// connected layers and cut into the program's nominal blocks.
const ShaftBlocks& shaftBlocks()
{
    // Built on the first call only. The benchmarks call shaftBlocks() ahead of their timing loops,
    // so this work is not in their times.
    static const ShaftBlocks blocks = [] {
        // The sink is global, so the previous one is kept here and put back once the blocks are
        // built.
        const FourAxis::ReportSink previous =
            FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
        const benchShapes::Triangles triangles =
            benchShapes::shaftTriangles(benchShapes::steppedShaftShape(360));
        const PlanningFrame frame = benchShapes::rotaryAxisFrame();
        FourAxisContours::SlicedContours slices;
        slices.spacing = 1.0f;
        slices.layers = FourAxisContours::ExtractRobustOuterContours(triangles, slices.direction,
                                                                     slices.spacing, 1e-5f);
        FourAxisContours::FinishStageSettings settings;
        settings.finishTool = benchShapes::sixMillimetreBall();
        settings.layerSpacing = 1.0f;
        settings.atomicSpacing = 0.5f;
        // The process id in the name keeps two runs at the same time out of each other's
        // directory.
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() /
            ("brenwick-finish-bench-" + std::to_string(::getpid()));
        const FourAxisFinishing::FinishStageResult stage =
            FourAxisFinishing::RunFinishStage(slices, triangles, settings, frame, directory);
        // The directory can go now: the steps below take what they need from stage.assembly in
        // memory.
        std::filesystem::remove_all(directory);

        ShaftBlocks out;
        out.mesh = std::make_shared<ToolCollision::Mesh>(triangles, frame);
        FourAxisFinishing::FinishExportSettings exportSettings;
        exportSettings.validationMesh = out.mesh;
        const FourAxisFinishing::FinishRouteLayers lists =
            FourAxisFinishing::BuildFinishLayerLists(stage.assembly);
        const FourAxisFinishing::FinishRadiusInputs radii = FourAxisFinishing::FinishExportRadii(
            stage.assembly, lists, exportSettings, settings.finishTool);
        FourAxisFinishing::FinishRoute route = FourAxisFinishing::AssembleFinishRoute(
            lists, stage.assembly, exportSettings, settings.finishTool, radii);
        // Must be copied before the next call, which moves the tips in route.poses itself.
        out.planned = route.poses;
        FourAxisFinishing::PlaceFinishToolTips(route.poses, *out.mesh, settings.finishTool,
                                               exportSettings);
        // Cut from the poses after lowering, so the blocks checked are those at the placed tips,
        // not the planned ones.
        out.nominal = FourAxisFinishing::BuildFinishNominalBlocks(
            route.poses, FourAxisFinishing::FinishBlockMoves(route.poses, exportSettings),
            settings.finishTool);
        FourAxis::SetReportSink(previous);
        return out;
    }();
    return blocks;
}

// Blocks left unproven, index 0 for FULL and 1 for FAST. Every pass overwrites its entry, so main
// prints the last run of each mode, and zero for a mode that a filter left out.
std::size_t unproven[2] = {0, 0};
// Counts blocks with at least one colliding sample, not the samples that collide.
std::size_t bruteCollisions = 0;
std::uint64_t bruteSamples = 0;

// The first argument chooses FAST (1) or FULL (0), the second is the OpenMP thread count; both
// become part of the benchmark's name, by which main looks up the time.
void BM_CheckExportSweeps(benchmark::State& state)
{
    const bool fast = state.range(0) != 0;
    const int threads = int(state.range(1));
    const ShaftBlocks& blocks = shaftBlocks();
    FourAxisFinishing::FinishExportSettings settings;
    settings.fastValidation = fast;
    settings.validationMesh = blocks.mesh;
    const ToolGeometry tool = benchShapes::sixMillimetreBall();
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    // The OpenMP thread count outlives this function, so it is restored below; otherwise the next
    // benchmark would run with this one's count.
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    for (auto _ : state) {
        const std::vector<std::uint8_t> verdicts = FourAxisFinishing::CheckExportSweeps(
            blocks.nominal.targets,
            {blocks.nominal.continuousCheck, blocks.nominal.checkRequired, settings, tool},
            blocks.nominal.layers);
        unproven[fast ? 1 : 0] = std::size_t(
            std::count(verdicts.begin(), verdicts.end(), FourAxisFinishing::kNotProven));
        benchmark::DoNotOptimize(verdicts);
    }
    omp_set_num_threads(saved);
    FourAxis::SetReportSink(previous);
    state.counters["blocks"] = double(blocks.nominal.targets.size());
}

// Every block sampled in machine coordinates at most 0.01 mm and 0.1 degree
// apart, each sample tested on its own.
void BM_BruteForceSamples(benchmark::State& state)
{
    const ShaftBlocks& blocks = shaftBlocks();
    const ToolGeometry tool = benchShapes::sixMillimetreBall();
    const std::vector<glm::dvec4>& targets = blocks.nominal.targets;
    for (auto _ : state) {
        bruteCollisions = 0;
        bruteSamples = 0;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Block i runs from target i - 1 to target i. The first has no predecessor and starts
            // at its own target, so it is a standstill sampled twice at one point.
            const glm::dvec4 from = targets[i == 0 ? 0 : i - 1], to = targets[i];
            const double travel = glm::length(glm::dvec3(to) - glm::dvec3(from));
            // The finer of the two limits sets the number of steps: 0.123 mm with 0.75 degree
            // gives max(1, 13, 8) = 13 steps, hence 14 samples with both ends. The floor of 1
            // keeps k / n defined for a block without motion.
            const double n = std::max(
                {1.0, std::ceil(travel / 0.01), std::ceil(std::fabs(to.w - from.w) / 0.1)});
            bool hit = false;
            // Stops at the first hit, so a touching block adds fewer samples to the total than a
            // clear one of the same length.
            for (double k = 0; k <= n && !hit; ++k) {
                // X, Y, Z and the rotary angle in w advance by the same fraction, so the samples
                // lie on a straight line in machine coordinates.
                const glm::dvec4 m = from + (k / n) * (to - from);
                hit = blocks.mesh->Collides(tool, ToolCollision::Mesh::MachinePose(m), 0.0, 1e-4);
                ++bruteSamples;
            }
            bruteCollisions += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(bruteCollisions);
    }
}

// The route's fed poses lowered onto the part and its moves proven.
void BM_PlaceFinishToolTips(benchmark::State& state)
{
    const ShaftBlocks& blocks = shaftBlocks();
    const ToolGeometry tool = benchShapes::sixMillimetreBall();
    FourAxisFinishing::FinishExportSettings settings;
    settings.validationMesh = blocks.mesh;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    for (auto _ : state) {
        // Placement changes the route it is given, so each pass needs a fresh copy of the planned
        // one; the copy is inside the measured time.
        std::vector<ToolCollision::FinishLayerPose> route = blocks.planned;
        const FourAxisFinishing::FinishTipPlacement placement =
            FourAxisFinishing::PlaceFinishToolTips(route, *blocks.mesh, tool, settings);
        state.counters["whole"] = double(placement.lowered);
        state.counters["partly"] = double(placement.partial);
        state.counters["blocked"] = double(placement.unchanged);
        benchmark::DoNotOptimize(route);
    }
    omp_set_num_threads(saved);
    state.counters["poses"] = double(blocks.planned.size());
}

// Asks for the processors, not the current thread limit, so omp_set_num_threads does not alter the
// answer. Registration and main must get the same number, since it is part of the benchmark names.
int allCores()
{
    return omp_get_num_procs();
}

} // namespace

BENCHMARK(BM_CheckExportSweeps)
    ->ArgsProduct({{0, 1}, {1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The thread count depends on the machine, so these arguments are worked out at registration.
BENCHMARK(BM_CheckExportSweeps)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({0, allCores()})->Args({1, allCores()});
    })
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceSamples)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceFinishToolTips)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(allCores()); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows; whatever is left is an error and nothing
    // runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Returns the cached set, or builds it here if a filter kept every benchmark from running.
    const double blocks = double(shaftBlocks().nominal.targets.size());
    const double brute = reporter.timeOf("BM_BruteForceSamples");
    for (const int fast : {0, 1}) {
        for (const int threads : {1, allCores()}) {
            // Rebuilds the name from the arguments, for instance BM_CheckExportSweeps/1/1 for FAST
            // on one thread.
            const double ms = reporter.timeOf("BM_CheckExportSweeps/" + std::to_string(fast) + "/" +
                                              std::to_string(threads));
            // Without a positive time there is no row, which also protects the divisions below.
            if (ms <= 0.0)
                continue;
            // Times are in milliseconds: 5000 blocks in 250 ms print as 20000 blocks/s. A ratio
            // above 1 means the check beat the brute force. The temporary string behind c_str()
            // lives until printf returns.
            std::printf("CheckExportSweeps %s on %d thread(s): %.0f blocks/s (%.1f ms for %.0f "
                        "blocks)%s\n",
                        fast ? "FAST" : "FULL", threads, blocks / (ms / 1000.0), ms, blocks,
                        brute > 0.0
                            ? (", brute force / this = " + std::to_string(brute / ms)).c_str()
                            : "");
        }
    }
    if (brute > 0.0)
        std::printf("Brute force (0.01 mm, 0.1 degree): %.0f blocks/s, %llu samples, %zu "
                    "blocks touching; pre-check left %zu unproven (FULL), %zu (FAST)\n",
                    blocks / (brute / 1000.0), static_cast<unsigned long long>(bruteSamples),
                    bruteCollisions, unproven[0], unproven[1]);
    // The rows of the run's summary table.
    reporter.summarize("CheckExportSweeps FULL, one thread vs brute-force samples",
                       "BM_CheckExportSweeps/0/1", "BM_BruteForceSamples");
    // Both summary rows use the one-thread runs, as the sampling loop also takes its blocks one
    // after another; the ratio then shows no gain from extra cores.
    reporter.summarize("CheckExportSweeps FAST, one thread vs brute-force samples",
                       "BM_CheckExportSweeps/1/1", "BM_BruteForceSamples");
}
