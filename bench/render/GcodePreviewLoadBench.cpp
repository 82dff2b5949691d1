// Loading 1 M- and 5 M-line G-code jobs into the G-code preview model
// (read by libcutsim's reader, scanned, geometry and cutter solids built;
// no display), time and peak memory, and rebuilding the drawing after a
// tool filter change. In the same run libcutsim's reader alone reads the
// same files (the reader's share of a load), and LinuxCNC's standalone
// interpreter rs274 reads them with its output discarded (linuxcnc-uspace,
// which scripts/bench installs). The jobs are written here: a header with
// two tools, two toolpaths of zig-zag passes at falling depths, and the
// program end. Its own main prints the times, the peaks and the ratios.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "bench/support/PeakMemory.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewMesh.h"

#include "cutsim/CNC.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Writes one G-code file per job size, runs the loaders over the same files, and joins their times
// and peaks into ratios at the end. jobPath creates a file on first request and returns the same
// path afterwards, so writing stays out of the timed loops. TimesReporter keeps the times and the
// benchmarks put their peaks in a shared map, both under keys such as BM_PreviewLoad/1000000. main
// looks results up by the same text, so renaming a benchmark means changing its key there too.
extern char** environ;

namespace {

// Keeps each benchmark's wall and processor time per iteration: the
// machine may be shared, and the reader's share of a load is a ratio of
// processor times within this process (rs274 runs in its own, so only its
// wall time counts).
class TimesReporter : public BenchConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // Failed runs and aggregate rows store nothing, so a lookup for them gives -1 and main
            // leaves their figures out.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            // Built from the function name and argument alone, because the full run name would
            // also carry parts such as the iteration count. A second run under the same key
            // replaces the first.
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            // Both times come in the unit the benchmark was registered with, milliseconds for all
            // of them here, and main relies on that.
            wall[key] = run.GetAdjustedRealTime();
            cpu[key] = run.GetAdjustedCPUTime();
        }
        BenchConsoleReporter::ReportRuns(reports);
    }
    static double of(const std::map<std::string, double>& times, const std::string& key)
    {
        // -1 stands for no time, so callers test for a value above zero before they divide by it.
        const auto found = times.find(key);
        return found == times.end() ? -1.0 : found->second;
    }
    std::map<std::string, double> wall, cpu;
};

using benchsupport::resetPeakMemory;
using benchsupport::statusMegabytes;

// A job of about `lines` lines.
std::string writeJob(std::int64_t lines)
{
    // An unset or empty TMPDIR falls back to /tmp. The process id in the name keeps two runs at
    // once from writing the same file.
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        fmt::format("{}/bench-preview-{}-{}.nc", tmp && *tmp ? tmp : "/tmp", lines, ::getpid());
    std::ofstream out(path, std::ios::binary);
    out << ";@KSW|BEGIN\n;@KSW|UNIT|value=mm\n;@KSW|MAXFEEDRATE|value=5000\n"
           ";@KSW|TOOL|number=1|id=a|name=Flat 6|type=Flat End|diameter=6|flutelength=22\n"
           ";@KSW|TOOL|number=2|id=b|name=Flat 3|type=Flat End|diameter=3|flutelength=12\n"
           ";@KSW|END\nG90 G21\n";
    // The seven header lines above. This count must follow the text, as must the 5 for each
    // toolpath start and the 3 kept back for the program end.
    std::int64_t written = 7;
    for (int toolpath = 1; toolpath <= 2; ++toolpath) {
        out << ";@KSW|TOOLPATH_START|toolpath_number=" << toolpath << "\nT" << toolpath
            << " M6\nG0 Z5\nG0 X0 Y0\nG1 Z0 F300\n";
        written += 5;
        // Each toolpath fills its half of the job. For 1 000 000 lines the two end at 499 997 and
        // 999 997, and the three closing lines complete the million.
        const std::int64_t end = lines / 2 * toolpath - 3;
        double z = 0.0;
        for (int pass = 0; written < end; ++pass) {
            z -= 0.05;
            out << fmt::format("G1 Z{:.3f} F300\n", z);
            ++written;
            // A full pass is one plunge and 200 rows of two lines, 401 lines in all. Rows add
            // lines in pairs, so the count can pass the end by at most one.
            for (int row = 0; row < 200 && written < end; ++row, written += 2) {
                const double y = row * 0.5;
                // Even rows run to X150 and odd rows back to X0, with a step of 0.5 in Y after
                // each. Row 0 goes to X150 Y0 and then Y0.5, row 1 to X0 Y0.5 and then Y1. A full
                // pass ends at X0 Y100, so the next one plunges there and crosses back to X150 Y0.
                out << fmt::format("G1 X{:.3f} Y{:.3f} F1200\n", row % 2 ? 0.0 : 150.0, y)
                    << fmt::format("G1 X{:.3f} Y{:.3f}\n", row % 2 ? 0.0 : 150.0, y + 0.5);
            }
        }
    }
    out << "M05\nG28\nM02\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

const std::string& jobPath(std::int64_t lines)
{
    // Callers hold references to these strings while other sizes are added, which works because a
    // std::map does not move its entries.
    static std::map<std::int64_t, std::string> paths;
    auto found = paths.find(lines);
    if (found == paths.end()) {
        found = paths.emplace(lines, writeJob(lines)).first;
        // The static makes this run once, however many sizes are written. The handler is
        // registered after the map was constructed, so at exit it runs before the map is
        // destroyed.
        static const bool cleanup = [] {
            std::atexit([] {
                for (const auto& [n, path] : paths)
                    std::remove(path.c_str());
            });
            return true;
        }();
        (void)cleanup;
    }
    return found->second;
}

// Growth of resident memory in MB, filled by the two benchmarks that load within this process.
// With several iterations the last one's value stays.
std::map<std::string, double> peaks;

void BM_PreviewLoad(benchmark::State& state)
{
    const std::string& path = jobPath(state.range(0));
    double peak = 0.0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        // The reset comes before the first reading, so the high-water mark covers this iteration
        // alone. With 100 MB resident before and a mark of 900 MB, the peak is 800 MB.
        resetPeakMemory();
        const double before = statusMegabytes("VmRSS:");
        {
            Controller::GcodeViewer viewer;
            viewer.prepareFromFile(path);
            viewer.finalizeLoading();
            vertices = viewer.lineMesh()->arrayVertexCount();
            benchmark::DoNotOptimize(viewer.getTotalSegCount());
            // Reading the memory status is kept out of the time. Timing resumes before the scope
            // closes, so destroying the viewer counts as part of the load.
            state.PauseTiming();
            peak = statusMegabytes("VmHWM:") - before;
            state.ResumeTiming();
        }
    }
    state.counters["peak MB"] = peak;
    state.counters["vertices"] = static_cast<double>(vertices);
    peaks[fmt::format("BM_PreviewLoad/{}", state.range(0))] = peak;
}

void BM_CutsimReader(benchmark::State& state)
{
    const std::string& path = jobPath(state.range(0));
    double peak = 0.0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = statusMegabytes("VmRSS:");
        {
            // The stream and the program share the inner scope, so freeing the parsed moves is
            // timed as the viewer's destruction is in BM_PreviewLoad.
            std::ifstream in(path, std::ios::binary);
            cutsim::CNC program;
            program.ParseStream(in, path, 1);
            benchmark::DoNotOptimize(program.moves.data());
            state.PauseTiming();
            peak = statusMegabytes("VmHWM:") - before;
            state.ResumeTiming();
        }
    }
    state.counters["peak MB"] = peak;
    peaks[fmt::format("BM_CutsimReader/{}", state.range(0))] = peak;
}

// Showing one tool of two, then both again: two rebuilds an iteration.
void BM_PreviewFilterRebuild(benchmark::State& state)
{
    Controller::GcodeViewer viewer;
    // One load before the loop, untimed, so the iterations measure the filter change alone.
    viewer.load(jobPath(state.range(0)));
    for (auto _ : state) {
        viewer.setDisplayTool({1});
        // Ending with both tools shown puts the viewer back in the same state for the next
        // iteration.
        viewer.setDisplayTool({1, 2});
        benchmark::DoNotOptimize(viewer.lineMesh()->arrayVertexCount());
    }
}

void BM_Rs274(benchmark::State& state)
{
    const std::string& path = jobPath(state.range(0));
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Input, output and errors all go to /dev/null, so the interpreter neither waits on a
        // terminal nor spends time printing to one.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words = {"rs274", "-g", path};
        // These pointers lead into the strings of words, which must therefore stay alive and
        // unchanged until the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        // The clock starts just before the spawn and is read after the wait, so starting the
        // process is part of the rs274 time.
        const auto begin = std::chrono::steady_clock::now();
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "rs274", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawnp returns its error number directly. SkipWithError does not leave the loop by
        // itself, hence the break.
        if (spawned != 0) {
            state.SkipWithError("rs274 not found (scripts/bench installs linuxcnc-uspace)");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Manual time is given in seconds; the library converts it to the registered unit.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        // Catches a child ended by a signal as well as one with a nonzero exit code. The run then
        // counts as failed, and main prints that rs274 has no time.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("rs274 failed on the job");
            break;
        }
    }
}

constexpr std::int64_t kMillion = 1000000;

BENCHMARK(BM_PreviewLoad)
    ->Arg(kMillion)
    ->Arg(5 * kMillion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CutsimReader)
    ->Arg(kMillion)
    ->Arg(5 * kMillion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PreviewFilterRebuild)->Arg(5 * kMillion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rs274)
    ->Arg(kMillion)
    ->Arg(5 * kMillion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto wall = [&](const std::string& key) { return TimesReporter::of(reporter.wall, key); };
    const auto cpu = [&](const std::string& key) { return TimesReporter::of(reporter.cpu, key); };
    for (std::int64_t lines : {kMillion, 5 * kMillion}) {
        const std::string n = std::to_string(lines);
        // Opened at its end, so tellg gives the size in bytes. If the chosen benchmarks never
        // asked for this size, jobPath writes the file now.
        std::ifstream file(jobPath(lines), std::ios::binary | std::ios::ate);
        const double megabytes = static_cast<double>(file.tellg()) / 1.0e6;
        std::printf("%s lines (%.1f MB):\n", n.c_str(), megabytes);
        const std::pair<const char*, std::string> ours[] = {
            {"preview load", "BM_PreviewLoad/" + n},
            {"cutsim::CNC alone", "BM_CutsimReader/" + n},
        };
        for (const auto& [label, key] : ours) {
            // Times are in milliseconds, hence the division by 1000 for the speed: 30 MB in 1500
            // ms is 20 MB/s.
            if (wall(key) > 0.0)
                std::printf("  %-18s %9.1f ms wall %9.1f ms cpu  %6.1f MB/s (cpu)  peak %.0f MB\n",
                            label, wall(key), cpu(key), megabytes / (cpu(key) / 1000.0),
                            peaks[key]);
        }
        const double load = cpu("BM_PreviewLoad/" + n), reader = cpu("BM_CutsimReader/" + n);
        if (load > 0.0 && reader > 0.0)
            std::printf("  reader's share of a load (cpu): %.0f %%\n", 100.0 * reader / load);
        const double rs274 = wall("BM_Rs274/" + n);
        if (rs274 > 0.0) {
            std::printf("  %-18s %9.1f ms wall                    %6.1f MB/s (wall)\n", "rs274",
                        rs274, megabytes / (rs274 / 1000.0));
            std::printf("  preview load / rs274 (wall): %.2f x the time\n",
                        wall("BM_PreviewLoad/" + n) / rs274);
            std::printf("  cutsim::CNC / rs274 (wall):  %.2f x the time\n",
                        wall("BM_CutsimReader/" + n) / rs274);
            // The 2 matches the Iterations(2) both benchmarks are registered with.
            addSummaryRow(n + " lines, preview load vs rs274 (wall)", wall("BM_PreviewLoad/" + n),
                          rs274, timedOneAfterTheOther(2), timedOneAfterTheOther(2));
        } else {
            std::printf("  rs274: no time\n");
        }
    }
    // The rebuild is registered at this one size, so it is set against the load of the same job.
    const std::string five = std::to_string(5 * kMillion);
    const double rebuild = cpu("BM_PreviewFilterRebuild/" + five);
    const double load5 = cpu("BM_PreviewLoad/" + five);
    // An iteration holds two rebuilds, so its time is halved: 600 ms beside a load of 6000 ms
    // prints 300 ms a rebuild and 0.05 of a load.
    if (rebuild > 0.0 && load5 > 0.0)
        std::printf("filter rebuild (5 M lines, cpu): %.1f ms a rebuild, %.2f of a load\n",
                    rebuild / 2.0, rebuild / 2.0 / load5);
    return 0;
}
