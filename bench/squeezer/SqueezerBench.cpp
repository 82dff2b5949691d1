// Compresses and restores a 50 MB G-code job through squeezer's container
// and, on the same file, through `gzip -1` and `lz4` (Debian's programs), so
// one run prints the speed (MB/s) and size ratio (% of the original) of each,
// and adds both directions against both programs to the summary table. Every
// side writes its output the same way: into the file, flushed to the disk,
// then renamed into place and its folder flushed, as squeezer does.
// A file of zeros as long as the job is restored too: it is all runs
// (matches from a few bytes back), and its bytes per second are set against
// the job's in the table.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "squeezer/BlockContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <stdlib.h>

namespace {

constexpr std::size_t kJobBytes = 50u * 1000 * 1000;

// Pocket rings, contour passes with arcs and a relief raster, as a CAM job
// writes them, until the file holds kJobBytes.
void writeJob(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::size_t written = 0;
    auto line = [&](const char* format, auto... values) {
        const int n = std::fprintf(f, format, values...);
        written += std::size_t(n > 0 ? n : 0);
    };
    line(";@KSW|BEGIN\n;@KSW|MACHINE:OV1\n;@KSW|END\nG21\nG90\nM3 S18000\n");
    for (int layer = 1; written < kJobBytes; ++layer) {
        const double z = -0.25 * layer;
        line("G0 Z5.000\nG0 X10.000 Y10.000\nG1 Z%.3f F300\n", z);
        for (int ring = 0; ring < 40; ++ring) {
            const double a = 0.9 * ring, r = 1.5;
            line("G1 X%.3f Y%.3f F1200\n", 150 - a - r, 10 + a);
            line("G3 X%.3f Y%.3f I0.000 J%.3f\n", 150 - a, 10 + a + r, r);
            line("G1 X%.3f Y%.3f\n", 150 - a, 90 - a - r);
            line("G3 X%.3f Y%.3f I%.3f J0.000\n", 150 - a - r, 90 - a, -r);
        }
        for (int row = 0; row < 60; ++row) {
            const double y = 5 + 0.4 * row + 0.01 * layer;
            line("G0 X5.000 Y%.3f\n", y);
            for (int i = 0; i < 200; ++i) {
                const double x = 5 + 0.35 * i;
                line("G1 X%.3f Z%.3f F1500\n", x, z + 1.1 * std::sin(x / 6.0) * std::cos(y / 4.0));
            }
        }
    }
    line("M5\nM30\n");
    std::fclose(f);
}

struct Workspace
{
    std::string dir;
    std::string job;
    std::string zeros;
    Workspace()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "squeezer-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        job = dir + "/job.nc";
        writeJob(job);
        zeros = dir + "/zeros.bin";
        std::FILE* f = std::fopen(zeros.c_str(), "wb");
        const std::string block(1 << 20, '\0');
        for (auto left = std::filesystem::file_size(job); f && left > 0;) {
            const auto n = std::min<std::uintmax_t>(left, block.size());
            std::fwrite(block.data(), 1, std::size_t(n), f);
            left -= n;
        }
        if (!f || std::fclose(f) != 0)
            std::abort();
    }
    ~Workspace() { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return dir + "/" + name; }
};

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

// Mean wall time (ms) and packed size of each side, keyed "<side> <direction>".
struct Measured
{
    double ms = 0.0;
    std::uintmax_t packedBytes = 0;
};
std::map<std::string, Measured>& measured()
{
    static std::map<std::string, Measured> m;
    return m;
}

template <typename Run> double meanMs(benchmark::State& state, Run run)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    return state.iterations() ? total / double(state.iterations()) : 0.0;
}

void report(benchmark::State& state, std::uintmax_t packedBytes)
{
    const double original = double(std::filesystem::file_size(workspace().job));
    state.counters["MB/s"] = benchmark::Counter(original * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["ratio_%"] = double(packedBytes) * 100.0 / original;
}

bool toolPresent(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void run(benchmark::State& state, const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

// `tool` reading `in` and writing `out` as squeezer writes its files: into
// a file beside the result, flushed to the disk (sync FILE), renamed, and
// the folder flushed so that the new name lasts (sync FOLDER), as squeezer
// flushes it after its rename.
std::string durably(const std::string& tool, const std::string& in, const std::string& out)
{
    const std::string folder = std::filesystem::path(out).parent_path().string();
    return tool + " <'" + in + "' >'" + out + ".part' && sync '" + out + ".part' && mv '" + out +
           ".part' '" + out + "' && sync '" + (folder.empty() ? "." : folder) + "'";
}

void SqueezerCompress(benchmark::State& state)
{
    const auto& w = workspace();
    const double ms = meanMs(state, [&] {
        const squeezer::Result r = squeezer::compressFile(w.job, w.path("job.lz"), 3, false, "");
        if (!r.success)
            state.SkipWithError(r.error.c_str());
    });
    const auto packed = std::filesystem::file_size(w.path("job.lz"));
    measured()["squeezer compress"] = {ms, packed};
    report(state, packed);
}

void SqueezerDecompress(benchmark::State& state)
{
    const auto& w = workspace();
    squeezer::compressFile(w.job, w.path("job.lz"), 3, false, "");
    const double ms = meanMs(state, [&] {
        const squeezer::Result r =
            squeezer::decompressFile(w.path("job.lz"), w.path("job.out"), "");
        if (!r.success)
            state.SkipWithError(r.error.c_str());
    });
    const auto packed = std::filesystem::file_size(w.path("job.lz"));
    measured()["squeezer decompress"] = {ms, packed};
    report(state, packed);
}

// Compresses with an external program: `tool` reads the job on standard
// input and writes to standard output.
void ExternalCompress(benchmark::State& state, const char* tool, const char* options)
{
    if (!toolPresent(tool)) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    const auto& w = workspace();
    const std::string packed = w.path("job.ext");
    const double ms = meanMs(state, [&] {
        run(state, durably(std::string(tool) + " " + options + " -c", w.job, packed));
    });
    measured()[std::string(tool) + " compress"] = {ms, std::filesystem::file_size(packed)};
    report(state, std::filesystem::file_size(packed));
}

void ExternalDecompress(benchmark::State& state, const char* tool, const char* options)
{
    if (!toolPresent(tool)) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    const auto& w = workspace();
    const std::string packed = w.path("job.ext");
    run(state, std::string(tool) + " " + options + " -c <'" + w.job + "' >'" + packed + "'");
    const double ms = meanMs(state, [&] {
        run(state, durably(std::string(tool) + " -d -c", packed, w.path("job.out")));
    });
    measured()[std::string(tool) + " decompress"] = {ms, std::filesystem::file_size(packed)};
    report(state, std::filesystem::file_size(packed));
}

// Restores the file of zeros: every match in it is a run.
void SqueezerDecompressZeros(benchmark::State& state)
{
    const auto& w = workspace();
    squeezer::compressFile(w.zeros, w.path("zeros.lz"), 3, false, "");
    const double ms = meanMs(state, [&] {
        const squeezer::Result r =
            squeezer::decompressFile(w.path("zeros.lz"), w.path("zeros.out"), "");
        if (!r.success)
            state.SkipWithError(r.error.c_str());
    });
    measured()["squeezer decompress zeros"] = {ms, std::filesystem::file_size(w.path("zeros.lz"))};
    report(state, std::filesystem::file_size(w.path("zeros.lz")));
}

} // namespace

BENCHMARK(SqueezerCompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SqueezerDecompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SqueezerDecompressZeros)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(ExternalCompress, gzip_1, "gzip", "-1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(ExternalDecompress, gzip_1, "gzip", "-1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(ExternalCompress, lz4, "lz4", "-1 -q")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(ExternalDecompress, lz4, "lz4", "-1 -q")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    const auto& m = measured();
    const auto original = double(std::filesystem::file_size(workspace().job));
    for (const char* direction : {"compress", "decompress"}) {
        const auto ours = m.find(std::string("squeezer ") + direction);
        if (ours == m.end())
            continue;
        for (const char* peer : {"lz4", "gzip"}) {
            const auto theirs = m.find(std::string(peer) + " " + direction);
            if (theirs == m.end())
                continue;
            std::printf("%s: squeezer %.1f ms (%.1f %% of the file), %s %.1f ms (%.1f %%), "
                        "ratio %.2f\n",
                        direction, ours->second.ms, ours->second.packedBytes * 100.0 / original,
                        peer, theirs->second.ms, theirs->second.packedBytes * 100.0 / original,
                        ours->second.ms / theirs->second.ms);
            addSummaryRow(std::string("50 MB job, ") + direction + " vs " + peer +
                              (std::string(peer) == "gzip" ? " -1" : ""),
                          ours->second.ms, theirs->second.ms);
        }
    }
    // Both files hold the same number of bytes, so the times compare bytes
    // per second.
    const auto zeros = m.find("squeezer decompress zeros");
    const auto job = m.find("squeezer decompress");
    if (zeros != m.end() && job != m.end()) {
        std::printf("decompress: zeros %.1f ms, G-code job %.1f ms, ratio %.2f\n", zeros->second.ms,
                    job->second.ms, zeros->second.ms / job->second.ms);
        addSummaryRow("50 MB of zeros (runs), decompress vs the G-code job's", zeros->second.ms,
                      job->second.ms);
    }
    return 0;
}
