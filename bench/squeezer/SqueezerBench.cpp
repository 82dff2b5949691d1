// Compresses and restores a 50 MB G-code job with the squeezer program
// and, on the same file, with `gzip -1` and `lz4` (Debian's programs), so
// one run prints the time and size ratio (% of the original) of each, and
// adds both directions against both programs to the summary table. Each
// side is one process the bench starts itself, no shell between, and
// writes its output the same way: into a file beside the result, flushed
// to the disk, renamed into place and its folder flushed (squeezer does
// this itself; for a peer, which writes to its standard output, the bench
// makes the same calls once it exits, within its time).
// A file of zeros as long as the job is restored too: it is all runs
// (matches from a few bytes back), and its bytes per second are set against
// the job's in the table. The two sides of a comparison run in turns, and
// each time is the median of its side's runs: every run ends in a flush to
// the disk, whose time swings with the other work on the machine. The
// compression against lz4 runs again with both sides pinned to one and to
// two cores (the CPU mask, as taskset -c sets it: squeezer's packing
// threads share those cores, lz4 runs on one core throughout). The decoder alone
// restores the job's packets and the zeros' packets in memory in turns
// with the decoder squeezer had before (tests/squeezer/
// EarlierQuickLzDecoder.h). Last, the packed size of each kind of input
// (G-code, the tests' G-code job, text, a binary STL mesh, pieces of each
// and noise) is printed beside lz4's and beside the encoder of 56d1d704.
#include "bench/squeezer/EarlierQuickLzEncoder.h"
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "bench/support/ProgramRun.h"
#include "squeezer/BlockContainer.h"
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzDecoder.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"
#include "tests/squeezer/EarlierQuickLzDecoder.h"
#include "tests/support/ProcessorPin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr std::size_t kJobBytes = 50u * 1000 * 1000;
// Enough that the median of a direction's times stays within a few percent
// from one run to the next on a loaded machine.
constexpr int kIterations = 25;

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

// Median wall times (ms) of the two sides of a comparison and their
// packed sizes, keyed "<direction> vs <peer>" ("decompress vs zeros" for
// the job against the file of zeros).
struct Measured
{
    double oursMs = 0.0;
    double peerMs = 0.0;
    std::uintmax_t oursPacked = 0;
    std::uintmax_t peerPacked = 0;
};
std::map<std::string, Measured>& measured()
{
    static std::map<std::string, Measured> m;
    return m;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

template <typename Run> double timedMs(Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each iteration runs both sides, ours first in every other one, so that
// both meet the same load of the machine at about the same time and
// neither always finds the other's writes still going to the disk; the
// medians leave out the runs a flush or another program held up.
template <typename Ours, typename Peer>
void runPaired(benchmark::State& state, const std::string& key, Ours ours, Peer peer)
{
    std::vector<double> oursMs, peerMs, ratios;
    for (auto _ : state) {
        if (oursMs.size() % 2 == 0) {
            oursMs.push_back(timedMs(ours));
            peerMs.push_back(timedMs(peer));
        } else {
            peerMs.push_back(timedMs(peer));
            oursMs.push_back(timedMs(ours));
        }
        if (peerMs.back() > 0.0)
            ratios.push_back(oursMs.back() / peerMs.back());
    }
    Measured& m = measured()[key];
    m.oursMs = median(oursMs);
    m.peerMs = median(peerMs);
    state.counters["ours_ms"] = m.oursMs;
    state.counters["peer_ms"] = m.peerMs;
    state.counters["ratio"] = median(ratios);
}

bool toolPresent(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The words of a command line split at its spaces.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), {}};
}

bool flushToDisk(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}

// Gives `part` the name `out` as squeezer gives its output its name: the
// file flushed to the disk, renamed, and the folder flushed so that the new
// name lasts.
bool keepDurably(const std::string& part, const std::string& out)
{
    const std::string folder = std::filesystem::path(out).parent_path().string();
    return flushToDisk(part, O_RDONLY) && std::rename(part.c_str(), out.c_str()) == 0 &&
           flushToDisk(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

// `tool options` reading `in` on standard input, its standard output in
// `out`, kept as squeezer keeps its files.
bool runPeer(const std::string& tool, const std::string& options, const std::string& in,
             const std::string& out)
{
    return runProgram(words(tool + " " + options), in, out + ".part") &&
           keepDurably(out + ".part", out);
}

// The squeezer program, as a user runs it: it flushes and renames its
// output itself.
bool runSqueezer(const char* mode, const std::string& in, const std::string& out)
{
    return runProgram({BRENWICK_SQUEEZER_PROGRAM, mode, "-i", in, "-o", out}, "", "");
}

void squeeze(benchmark::State& state, const std::string& in, const std::string& out)
{
    const squeezer::Result r = squeezer::compressFile(in, out, 3, false, "");
    if (!r.success)
        state.SkipWithError(r.error.c_str());
}

void unsqueeze(benchmark::State& state, const std::string& in, const std::string& out)
{
    const squeezer::Result r = squeezer::decompressFile(in, out, "");
    if (!r.success)
        state.SkipWithError(r.error.c_str());
}

// Squeezer and an external program (reading the job on standard input,
// writing to standard output) compress the job in turns; with `processors`
// above 0 both run pinned to that many cores.
void CompressVs(benchmark::State& state, const char* tool, const char* options, int processors)
{
    if (!toolPresent(tool)) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    const auto& w = workspace();
    std::string key = std::string("compress vs ") + tool;
    std::unique_ptr<ProcessorPin> pin;
    if (processors > 0) {
        pin = std::make_unique<ProcessorPin>(processors);
        if (!pin->pinned() || pin->processors() != processors) {
            state.SkipWithError(("cannot pin to " + std::to_string(processors) + " cores").c_str());
            return;
        }
        key += ", " + std::to_string(processors) + " core" + (processors > 1 ? "s" : "");
    }
    runPaired(
        state, key,
        [&] {
            if (!runSqueezer("-c", w.job, w.path("job.lz")))
                state.SkipWithError("squeezer failed to compress the job");
        },
        [&] {
            if (!runPeer(tool, std::string(options) + " -c", w.job, w.path("job.ext")))
                state.SkipWithError((std::string(tool) + " failed to compress the job").c_str());
        });
    measured()[key].oursPacked = std::filesystem::file_size(w.path("job.lz"));
    measured()[key].peerPacked = std::filesystem::file_size(w.path("job.ext"));
}

void DecompressVs(benchmark::State& state, const char* tool, const char* options)
{
    if (!toolPresent(tool)) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    const auto& w = workspace();
    const std::string ours = w.path("job.lz"), theirs = w.path("job.ext");
    squeeze(state, w.job, ours);
    if (!runPeer(tool, std::string(options) + " -c", w.job, theirs)) {
        state.SkipWithError((std::string(tool) + " failed to compress the job").c_str());
        return;
    }
    const std::string key = std::string("decompress vs ") + tool;
    runPaired(
        state, key,
        [&] {
            if (!runSqueezer("-d", ours, w.path("job.out")))
                state.SkipWithError("squeezer failed to restore the job");
        },
        [&] {
            if (!runPeer(tool, "-d -c", theirs, w.path("job.ext.out")))
                state.SkipWithError((std::string(tool) + " failed to restore the job").c_str());
        });
    measured()[key].oursPacked = std::filesystem::file_size(ours);
    measured()[key].peerPacked = std::filesystem::file_size(theirs);
}

// Restores the file of zeros (every match in it is a run) in turns with
// the job, which holds as many bytes.
void DecompressZerosVsJob(benchmark::State& state)
{
    const auto& w = workspace();
    squeeze(state, w.zeros, w.path("zeros.lz"));
    squeeze(state, w.job, w.path("job.lz"));
    runPaired(
        state, "decompress vs zeros",
        [&] { unsqueeze(state, w.path("zeros.lz"), w.path("zeros.out")); },
        [&] { unsqueeze(state, w.path("job.lz"), w.path("job.out")); });
}

// The packets of a file's blocks, end to end, as the container holds them.
struct Packets
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> sizes;
    std::size_t original = 0;
};

Packets packBlocks(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), {}};
    Packets p;
    p.original = data.size();
    squeezer::qlz::QuickLzEncoder encoder;
    std::vector<std::uint8_t> packet(squeezer::qlz::packetBound(squeezer::kBlockSize));
    for (std::size_t at = 0; at < data.size(); at += squeezer::kBlockSize) {
        const std::size_t n = std::min(squeezer::kBlockSize, data.size() - at);
        const std::size_t size = encoder.compress(
            reinterpret_cast<const std::uint8_t*>(data.data()) + at, n, packet.data());
        p.bytes.insert(p.bytes.end(), packet.begin(), packet.begin() + std::ptrdiff_t(size));
        p.sizes.push_back(size);
    }
    return p;
}

// Restores every packet into `out` (the whole file) with `decompress`;
// false at the first packet it refuses.
template <typename Decompress>
bool restoreAll(const Packets& p, std::vector<std::uint8_t>& out, Decompress decompress)
{
    out.resize(p.original + squeezer::kBlockSize);
    std::size_t from = 0, to = 0;
    for (const std::size_t size : p.sizes) {
        std::size_t restored = 0;
        if (decompress(p.bytes.data() + from, size, out.data() + to, squeezer::kBlockSize,
                       restored) != squeezer::qlz::DecodeStatus::Ok)
            return false;
        from += size;
        to += restored;
    }
    out.resize(to);
    return true;
}

// The decoder and the earlier one restore the same packets in turns, in
// memory: no file, no disk, the decoding alone.
void DecodeVsEarlier(benchmark::State& state, const char* kind)
{
    const auto& w = workspace();
    const Packets packets = packBlocks(std::string(kind) == "zeros" ? w.zeros : w.job);
    std::vector<std::uint8_t> ours, earlier;
    bool same = true;
    runPaired(
        state, std::string("decode ") + kind,
        [&] { same = restoreAll(packets, ours, squeezer::qlz::decompress) && same; },
        [&] { same = restoreAll(packets, earlier, squeezer_test::decompressAsEarlier) && same; });
    if (!same || ours != earlier || ours.size() != packets.original)
        state.SkipWithError("the decoders restored different bytes");
}

// Lines of words from a small vocabulary, the first ones far more often,
// with numbers and punctuation between: prose and notes as a user keeps them.
std::string makeText(std::size_t size)
{
    std::mt19937 rng(11);
    std::vector<std::string> words;
    const char* letters = "etaoinshrdlucmfwypvbgkqjxz";
    for (int i = 0; i < 600; ++i) {
        std::string w;
        for (std::size_t n = 1 + rng() % 3 + rng() % 5; n > 0; --n)
            w += letters[std::min<std::size_t>(rng() % 26, rng() % 26)];
        words.push_back(w);
    }
    std::string text;
    while (text.size() < size) {
        for (int n = 0, inLine = 6 + int(rng() % 10); n < inLine; ++n) {
            const double u = double(rng()) / double(std::mt19937::max());
            text += words[std::size_t(u * u * u * double(words.size() - 1))];
            text += rng() % 12 == 0 ? ", " : " ";
            if (rng() % 30 == 0)
                text += std::to_string(rng() % 2000) + " ";
        }
        text += ".\n";
    }
    text.resize(size);
    return text;
}

// A binary STL of a sphere cut into bands of quads, two triangles each, as
// a tessellator writes it: every corner's twelve bytes recur in the
// neighbouring records.
std::string makeMesh(std::size_t size)
{
    std::string mesh(80, '\0');
    mesh += std::string(4, '\0'); // the count, filled in below
    const auto put = [&](float x, float y, float z) {
        const float v[3] = {x, y, z};
        mesh.append(reinterpret_cast<const char*>(v), sizeof v);
    };
    const int around = 360, bands = 180;
    const auto corner = [&](int i, int j) {
        const double u = 2 * 3.14159265358979 * i / around, v = 3.14159265358979 * j / bands;
        return std::array<float, 3>{float(40 * std::sin(v) * std::cos(u) + 50),
                                    float(40 * std::sin(v) * std::sin(u) + 50),
                                    float(40 * std::cos(v) + 20)};
    };
    std::uint32_t count = 0;
    for (int j = 0; mesh.size() + 100 <= size; j = (j + 1) % bands) {
        for (int i = 0; i < around && mesh.size() + 100 <= size; ++i) {
            const auto a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                       d = corner(i, j + 1);
            for (const auto& t : {std::array<std::array<float, 3>, 3>{a, b, c}, {a, c, d}}) {
                const float ux = t[1][0] - t[0][0], uy = t[1][1] - t[0][1], uz = t[1][2] - t[0][2];
                const float vx = t[2][0] - t[0][0], vy = t[2][1] - t[0][1], vz = t[2][2] - t[0][2];
                const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                const float l = std::max(1e-20f, std::sqrt(nx * nx + ny * ny + nz * nz));
                put(nx / l, ny / l, nz / l);
                for (const auto& p : t)
                    put(p[0], p[1], p[2]);
                mesh.append(2, '\0');
                ++count;
            }
        }
    }
    std::memcpy(&mesh[80], &count, 4);
    return mesh;
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Pieces of the job, the text and the mesh, a few kB to a few hundred kB
// each, with runs of noise between.
std::string makeMixed(const std::string& job, const std::string& text, const std::string& mesh,
                      std::size_t size)
{
    std::mt19937 rng(7);
    std::string mixed;
    while (mixed.size() < size) {
        const std::size_t length = 1000 + rng() % 300000;
        const int kind = int(rng() % 4);
        if (kind == 3) {
            for (std::size_t i = 0; i < length / 4; ++i)
                mixed += char(rng());
            continue;
        }
        const std::string& from = kind == 0 ? job : kind == 1 ? text : mesh;
        const std::size_t start = rng() % (from.size() - length);
        mixed.append(from, start, length);
    }
    mixed.resize(size);
    return mixed;
}

// Container bytes of `bytes` packed block by block with `encoder`, the
// checksum included.
template <typename Encoder> std::size_t containerSize(const std::string& bytes, Encoder& encoder)
{
    std::vector<std::uint8_t> packet(squeezer::qlz::packetBound(squeezer::kBlockSize));
    std::size_t total = squeezer::kChecksumSize;
    for (std::size_t at = 0; at < bytes.size(); at += squeezer::kBlockSize) {
        const std::size_t n = std::min(squeezer::kBlockSize, bytes.size() - at);
        total += squeezer::kLengthFieldSize +
                 encoder.compress(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n,
                                  packet.data());
    }
    return total;
}

// Packed size (% of the input) of each kind by squeezer, by `lz4 -1` and by
// the encoder of 56d1d704, and squeezer's size over that encoder's.
void printSizesByKind()
{
    const auto& w = workspace();
    constexpr std::size_t kKindBytes = 12u * 1000 * 1000;
    const std::string jobBytes = readWhole(w.job).substr(0, kKindBytes);
    const std::string text = makeText(kKindBytes), mesh = makeMesh(kKindBytes);
    const std::pair<const char*, std::string> kinds[] = {
        {"G-code", jobBytes},
        {"G-code, the tests' job", readWhole(BRENWICK_SQUEEZER_TEST_JOB)},
        {"text", text},
        {"binary STL", mesh},
        {"mixed", makeMixed(jobBytes, text, mesh, kKindBytes)},
    };
    const bool haveLz4 = toolPresent("lz4");
    for (const auto& [kind, bytes] : kinds) {
        if (bytes.empty()) {
            std::printf("sizes, %s: skipped, its file is missing\n", kind);
            continue;
        }
        const std::string in = w.path("kind.in"), packed = w.path("kind.lz");
        writeWhole(in, bytes);
        const squeezer::Result r = squeezer::compressFile(in, packed, 3, false, "");
        if (!r.success) {
            std::printf("sizes, %s: squeezer failed (%s)\n", kind, r.error.c_str());
            continue;
        }
        const double ours =
            double(std::filesystem::file_size(packed)) * 100.0 / double(bytes.size());
        squeezer_bench::EarlierQuickLzEncoder earlierEncoder;
        const double earlier =
            double(containerSize(bytes, earlierEncoder)) * 100.0 / double(bytes.size());
        std::string line = "sizes, " + std::string(kind) + " (" + std::to_string(bytes.size()) +
                           " bytes): squeezer ";
        char figures[160];
        std::snprintf(figures, sizeof figures, "%.3f %%, encoder of 56d1d704 %.3f %% (ratio %.4f)",
                      ours, earlier, ours / earlier);
        line += figures;
        const std::string lz4Out = w.path("kind.lz4");
        if (haveLz4 && std::system(("lz4 -1 -q -c <'" + in + "' >'" + lz4Out + "'").c_str()) == 0) {
            std::snprintf(figures, sizeof figures, ", lz4 -1 %.3f %%",
                          double(std::filesystem::file_size(lz4Out)) * 100.0 /
                              double(bytes.size()));
            line += figures;
        }
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

BENCHMARK_CAPTURE(CompressVs, lz4, "lz4", "-1 -q", 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(CompressVs, lz4_one_core, "lz4", "-1 -q", 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(CompressVs, lz4_two_cores, "lz4", "-1 -q", 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecompressVs, lz4, "lz4", "-1 -q")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(CompressVs, gzip_1, "gzip", "-1", 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecompressVs, gzip_1, "gzip", "-1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK(DecompressZerosVsJob)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecodeVsEarlier, gcode, "G-code")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecodeVsEarlier, zeros, "zeros")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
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
    // Each comparison with a program, its key and the case of its row.
    const std::pair<const char*, const char*> programRows[] = {
        {"compress vs lz4", "50 MB job, compress vs lz4"},
        {"compress vs lz4, 1 core",
         "50 MB job, compress vs lz4, both pinned to 1 core by the CPU mask (as taskset -c; "
         "squeezer's packing threads share it)"},
        {"compress vs lz4, 2 cores",
         "50 MB job, compress vs lz4, both pinned to 2 cores by the CPU mask (as taskset -c; "
         "squeezer's packing threads share them)"},
        {"decompress vs lz4", "50 MB job, decompress vs lz4"},
        {"compress vs gzip", "50 MB job, compress vs gzip -1"},
        {"decompress vs gzip", "50 MB job, decompress vs gzip -1"},
    };
    for (const auto& [key, row] : programRows) {
        const auto found = m.find(key);
        if (found == m.end() || found->second.peerMs <= 0.0)
            continue;
        const Measured& r = found->second;
        const std::string what = key;
        const std::string peer = what.find("gzip") != std::string::npos ? "gzip" : "lz4";
        std::printf("%s: squeezer %.1f ms (%.1f %% of the file), %s %.1f ms (%.1f %%), "
                    "ratio %.2f\n",
                    key, r.oursMs, double(r.oursPacked) * 100.0 / original, peer.c_str(), r.peerMs,
                    double(r.peerPacked) * 100.0 / original, r.oursMs / r.peerMs);
        addSummaryRow(row, r.oursMs, r.peerMs, timedInTurns(kIterations),
                      timedInTurns(kIterations));
    }
    // Both files hold the same number of bytes, so the times compare bytes
    // per second.
    const auto zeros = m.find("decompress vs zeros");
    if (zeros != m.end() && zeros->second.peerMs > 0.0) {
        std::printf("decompress: zeros %.1f ms, G-code job %.1f ms, ratio %.2f\n",
                    zeros->second.oursMs, zeros->second.peerMs,
                    zeros->second.oursMs / zeros->second.peerMs);
        addSummaryRow("50 MB of zeros (runs), decompress vs the G-code job's", zeros->second.oursMs,
                      zeros->second.peerMs, timedInTurns(kIterations), timedInTurns(kIterations));
    }
    for (const char* kind : {"G-code", "zeros"}) {
        const auto found = m.find(std::string("decode ") + kind);
        if (found == m.end() || found->second.oursMs <= 0.0)
            continue;
        const Measured& r = found->second;
        const double gigabytes = double(std::filesystem::file_size(workspace().job)) / 1e9;
        std::printf("decode in memory, %s packets: squeezer %.1f ms (%.2f GB/s), earlier decoder "
                    "%.1f ms (%.2f GB/s), ratio %.2f (speed-up %.2f)\n",
                    kind, r.oursMs, gigabytes / (r.oursMs / 1000.0), r.peerMs,
                    gigabytes / (r.peerMs / 1000.0), r.oursMs / r.peerMs, r.peerMs / r.oursMs);
        addSummaryRow(std::string("50 MB of ") + (std::string(kind) == "zeros" ? "zeros" : "job") +
                          ", its packets decoded in memory vs the earlier decoder",
                      r.oursMs, r.peerMs, timedInTurns(kIterations), timedInTurns(kIterations));
    }
    printSizesByKind();
    return 0;
}
