// Reading and meshing a copper layer of about 20 MB: 50 000 tracks (each a
// polyline of twenty straight segments, 0.2 mm wide) and 10 000 pads
// (rectangles, circles and obrounds), written once per process. Our reader
// reads it, strokes the tracks, unites the copper and builds the "basic"
// and "pad" meshes; gerbv (which scripts/bench installs) reads the same
// file and exports it as SVG from its command line. Its own main prints
// both times and the ratio, the peak memory of each beside the budget of
// our read, the peak of our read up to the united copper without meshes,
// and a fingerprint of the meshes.
#include "bench/support/BenchSummary.h"
#include "bench/support/ByteFingerprint.h"
#include "bench/support/GerbvRun.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RandomCopperLayer.h"
#include "bench/support/RatioReporter.h"
#include "geometry/FileHelper.h"
#include "import/gerber/MyGerberParser.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 50000;
constexpr int kSegmentsPerTrack = 20;
constexpr int kPads = 10000;
// What the read and mesh of this layer may hold at its peak, the process's
// own memory before it included.
constexpr double kPeakBudgetMegabytes = 1024.0;

// The process's high-water mark during our read (with the meshes, and up
// to the united copper alone), and the largest child's (gerbv's), in
// megabytes.
double oursPeakMegabytes = -1.0;
double oursBeforeMegabytes = -1.0;
double copperPeakMegabytes = -1.0;
double copperBeforeMegabytes = -1.0;
double gerbvPeakMegabytes = -1.0;
// A hash of every outline vertex of the meshes, in order, group names
// included: a faster or leaner read must give the same meshes.
std::uint64_t meshFingerprint = 0;

std::uint64_t fingerprintOf(const std::vector<Mesh*>& groups)
{
    std::uint64_t hash = benchfingerprint::kStart;
    for (const Mesh* group : groups) {
        benchfingerprint::foldBytes(hash, group->name.data(), group->name.size());
        for (const Mesh* outline : group->children) {
            const std::vector<glm::vec3>& points = outline->geometry->position.data;
            const std::uint64_t count = points.size();
            benchfingerprint::foldBytes(hash, &count, sizeof count);
            benchfingerprint::foldBytes(hash, points.data(), points.size() * sizeof(glm::vec3));
        }
    }
    return hash;
}

// A 400 x 400 mm board.
const std::string& layerPath()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string text =
            bench::randomCopperLayerText({4000000, kTracks, kSegmentsPerTrack, kPads});
        const std::string file = bench::writeCopperLayer(dir, text);
        if (!file.empty())
            std::printf("copper layer: %.1f MB\n", double(text.size()) / 1e6);
        return file;
    }();
    return path;
}

void BM_GerberReadAndMesh(benchmark::State& state)
{
    const std::string& path = layerPath();
    if (path.empty()) {
        state.SkipWithError("cannot write the layer");
        return;
    }
    std::size_t outlines = 0;
    for (auto _ : state) {
        benchsupport::resetPeakMemory();
        oursBeforeMegabytes = benchsupport::statusMegabytes("VmRSS:");
        MyGerberParser reader;
        if (!reader.load(path)) {
            state.SkipWithError("the layer was not read");
            return;
        }
        outlines = 0;
        const std::vector<Mesh*> groups = reader.toMeshes();
        for (Mesh* group : groups)
            outlines += group->children.size();
        state.PauseTiming();
        meshFingerprint = fingerprintOf(groups);
        state.ResumeTiming();
        for (Mesh* group : groups)
            delete group;
        oursPeakMegabytes = std::max(oursPeakMegabytes, benchsupport::statusMegabytes("VmHWM:"));
    }
    state.counters["outlines"] = double(outlines);
    state.counters["peak_MB"] = oursPeakMegabytes;
}

// The read up to the layer's united copper outlines, without their meshes:
// what the reader itself holds at its peak.
void BM_GerberReadCopper(benchmark::State& state)
{
    const std::string& path = layerPath();
    if (path.empty()) {
        state.SkipWithError("cannot write the layer");
        return;
    }
    std::size_t outlines = 0;
    for (auto _ : state) {
        // What the run before this one freed goes back to the system first,
        // so the peak is this read's own.
        malloc_trim(0);
        benchsupport::resetPeakMemory();
        copperBeforeMegabytes = benchsupport::statusMegabytes("VmRSS:");
        MyGerberParser reader;
        if (!reader.load(path)) {
            state.SkipWithError("the layer was not read");
            return;
        }
        std::vector<ShapeData> copper;
        reader.render(reader.layers.back(), copper);
        outlines = copper.size();
        copperPeakMegabytes =
            std::max(copperPeakMegabytes, benchsupport::statusMegabytes("VmHWM:"));
    }
    state.counters["outlines"] = double(outlines);
    state.counters["peak_MB"] = copperPeakMegabytes;
}

void BM_GerbvExportSvg(benchmark::State& state)
{
    QTemporaryDir out;
    if (!bench::timeGerbv(state,
                          {QStringLiteral("--export=svg"),
                           QStringLiteral("--output=") + out.filePath(QStringLiteral("c.svg")),
                           QString::fromStdString(layerPath())}))
        return;
    // gerbv is the only child this process waits for.
    rusage children{};
    if (getrusage(RUSAGE_CHILDREN, &children) == 0)
        gerbvPeakMegabytes = double(children.ru_maxrss) / 1024.0;
    state.counters["peak_MB"] = gerbvPeakMegabytes;
}

} // namespace

BENCHMARK(BM_GerberReadAndMesh)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GerberReadCopper)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GerbvExportSvg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_GerberReadAndMesh");
    const double gerbv = reporter.timeOf("BM_GerbvExportSvg");
    if (ours > 0.0)
        std::printf("Gerber read and mesh (50 000 tracks, 10 000 pads): %.1f ms\n", ours);
    if (gerbv > 0.0)
        std::printf("gerbv SVG export of the same file: %.1f ms\n", gerbv);
    std::printf("mesh fingerprint: %016llx\n", static_cast<unsigned long long>(meshFingerprint));
    if (oursPeakMegabytes > 0.0)
        std::printf("peak memory of the read and mesh: %.0f MB (%.0f MB before it), budget %.0f "
                    "MB: %s\n",
                    oursPeakMegabytes, oursBeforeMegabytes, kPeakBudgetMegabytes,
                    oursPeakMegabytes <= kPeakBudgetMegabytes ? "within" : "OVER BUDGET");
    if (copperPeakMegabytes > 0.0)
        std::printf("peak memory of the read up to the united copper (no meshes): %.0f MB "
                    "(%.0f MB before it)\n",
                    copperPeakMegabytes, copperBeforeMegabytes);
    if (gerbvPeakMegabytes > 0.0)
        std::printf("peak memory of gerbv: %.0f MB\n", gerbvPeakMegabytes);
    if (ours > 0.0 && gerbv > 0.0) {
        std::printf("time ratio ours / gerbv: %.3f\n", ours / gerbv);
        reporter.summarize("21.7 MB layer read and meshed vs gerbv SVG export",
                           "BM_GerberReadAndMesh", "BM_GerbvExportSvg");
    } else
        std::printf("gerbv: no time to compare\n");
    return 0;
}
