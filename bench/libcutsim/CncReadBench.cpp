// Reading a 100 MB G-code file: the tri-dexel simulation's plate job
// (bench/data/tridexel-plate-job.nc) repeated, motion and comment lines only
// (and a closing M2), read by libcutsim's cutsim::CNC, by the tri-dexel
// simulation's reader, by a baseline that only splits lines and converts the
// words with std::from_chars, and by LinuxCNC's standalone interpreter rs274
// with its output discarded (linuxcnc-uspace, which scripts/bench installs).
// Its own main prints MB/s for each and the ratios to rs274.
#include "bench/support/RatioReporter.h"
#include "cutsim/CNC.h"
#include "simulation/ProgramParser.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kFileBytes = std::size_t{100} << 20;

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isMotionOrComment(const std::string& line)
{
    if (line.empty())
        return false;
    if (line[0] == ';')
        return line.rfind(";@KSW|TOOL|", 0) != 0; // one tool table, not thousands
    return line.size() > 2 && line[0] == 'G' && line[1] >= '0' && line[1] <= '3' && line[2] == ' ';
}

// The job's header once, then its motion and comment lines repeated to
// about 100 MB; written once per process into the temporary folder.
const std::string& bigJobPath()
{
    static const std::string path = [] {
        const std::string source =
            readWhole(std::string(BRENWICK_BENCH_DATA) + "/tridexel-plate-job.nc");
        std::string body, header;
        std::istringstream lines(source);
        bool inHeader = true;
        for (std::string line; std::getline(lines, line);) {
            if (inHeader)
                header += line + "\n";
            if (line == ";@KSW|END") {
                inHeader = false;
                continue;
            }
            if (!inHeader && isMotionOrComment(line))
                body += line + "\n";
        }
        std::string text = header;
        text.reserve(kFileBytes + body.size());
        while (text.size() < kFileBytes)
            text += body;
        // The one line that is neither: rs274 wants a program end.
        text += "M2\n";
        const char* tmp = std::getenv("TMPDIR");
        const std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-cutsim-job-" +
                                std::to_string(::getpid()) + ".nc";
        std::ofstream file(out, std::ios::binary);
        file << text;
        if (!file)
            throw std::runtime_error("cannot write " + out);
        std::atexit([] { std::remove(bigJobPath().c_str()); });
        return out;
    }();
    return path;
}

std::size_t fileBytes()
{
    static const std::size_t bytes = readWhole(bigJobPath()).size();
    return bytes;
}

void BM_CutsimCNC(benchmark::State& state)
{
    const std::string& path = bigJobPath();
    std::size_t moves = 0;
    for (auto _ : state) {
        const cutsim::CNC program(path, false, false, false);
        moves = program.moves.size();
        benchmark::DoNotOptimize(program.moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes()));
}

// The tri-dexel reader keeps at most 2^22 move pieces: it reads the largest
// whole-line prefix of the file (halving from the whole file) that stays
// within its cap, and its speed is reported over those bytes.
std::size_t triDexelBytes()
{
    static const std::size_t bytes = [] {
        const std::string whole = readWhole(bigJobPath());
        std::string_view text(whole);
        while (true) {
            try {
                tridexel::parseProgram(text, {});
                return text.size();
            } catch (const std::length_error&) {
                text = std::string_view(whole.data(), whole.rfind('\n', text.size() / 2) + 1);
            }
        }
    }();
    return bytes;
}

void BM_TriDexelReader(benchmark::State& state)
{
    const std::size_t bytes = triDexelBytes();
    std::size_t moves = 0;
    for (auto _ : state) {
        // The file's bytes are part of each reading, as for the others.
        std::string text = readWhole(bigJobPath());
        text.resize(bytes);
        const tridexel::ParsedProgram program = tridexel::parseProgram(text, {});
        moves = program.moves.size();
        benchmark::DoNotOptimize(program.moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["MB read"] = static_cast<double>(bytes) / 1.0e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// What every reader must at least do: split the lines and convert each
// word's number.
void BM_SplitAndConvertBaseline(benchmark::State& state)
{
    const std::string& path = bigJobPath();
    double sum = 0.0;
    for (auto _ : state) {
        const std::string text = readWhole(path);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            if (text[start] != ';') {
                for (std::size_t at = start; at < end; ++at) {
                    if (text[at] >= 'A' && text[at] <= 'Z') {
                        double value = 0.0;
                        const auto result =
                            std::from_chars(text.data() + at + 1, text.data() + end, value);
                        if (result.ec == std::errc())
                            sum += value;
                    }
                }
            }
            start = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes()));
}

// rs274 -g FILE (batch mode), its canonical output and messages to
// /dev/null; the time of the whole process. A run that fails is no time.
void BM_LinuxCncRs274(benchmark::State& state)
{
    const std::string& path = bigJobPath();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words = {"rs274", "-g", path};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const auto begin = std::chrono::steady_clock::now();
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "rs274", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("rs274 not found (scripts/bench installs linuxcnc-uspace)");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("rs274 failed on the job");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes()));
}

BENCHMARK(BM_CutsimCNC)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TriDexelReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SplitAndConvertBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinuxCncRs274)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double megabytes = static_cast<double>(fileBytes()) / 1.0e6;
    // The reporter keeps each time in the benchmarks' unit, milliseconds.
    const auto rate = [&](const std::string& name, double bytes) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() || found->second <= 0.0
                   ? -1.0
                   : bytes / 1.0e6 / (found->second / 1000.0);
    };
    const double rs274 = rate("BM_LinuxCncRs274", static_cast<double>(fileBytes()));
    std::printf("file: %.1f MB\n", megabytes);
    const std::pair<const char*, const char*> readers[] = {
        {"cutsim::CNC", "BM_CutsimCNC"},
        {"tri-dexel reader", "BM_TriDexelReader"},
        {"split and from_chars baseline", "BM_SplitAndConvertBaseline"},
        {"LinuxCNC rs274", "BM_LinuxCncRs274"},
    };
    for (const auto& [label, name] : readers) {
        const bool prefix = std::string(name) == "BM_TriDexelReader";
        const bool timed = reporter.times.count(name) != 0;
        const double mbs =
            rate(name, static_cast<double>(prefix && timed ? triDexelBytes() : fileBytes()));
        if (mbs < 0.0) {
            std::printf("%-30s no time\n", label);
        } else if (rs274 > 0.0) {
            std::printf("%-30s %8.1f MB/s   %.2f x rs274\n", label, mbs, mbs / rs274);
        } else {
            std::printf("%-30s %8.1f MB/s   (no rs274 time)\n", label, mbs);
        }
    }
    // The row of the run's summary table.
    reporter.summarize("libcutsim CNC reader vs LinuxCNC rs274", "BM_CutsimCNC",
                       "BM_LinuxCncRs274");
    return 0;
}
