// The closed contours of copper layers of 1 000, 10 000 and 50 000 square
// pads given as loose segments in one line mesh: pcbClosedContourCandidates
// beside GEOS's polygonizer on the same segments. Checks that both find one
// ring per pad and prints both times and their ratio after the runs.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "pcb/model/PCBObjectReference.h"
#include "pcb/services/outline/PCBClosedContours.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Square pads of 1 mm on a 2 mm pitch, 100 to a row, each drawn as four
// segments with the corners' ends nudged by 0.0002 mm as a plotter leaves
// them.
std::vector<glm::vec3> padSegments(int pads)
{
    std::vector<glm::vec3> points;
    // Four segments of two ends each make eight points per pad.
    points.reserve(std::size_t(pads) * 8);
    for (int i = 0; i < pads; ++i) {
        // Pads fill rows of 100 by remainder and integer division: pad 250 lands in column 50 of
        // row 2, at x = 100 and y = 4.
        const float x = float(i % 100) * 2.0f;
        const float y = float(i / 100) * 2.0f;
        const glm::vec3 c[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
        for (int k = 0; k < 4; ++k) {
            points.push_back(c[k]);
            // The modulo brings the fourth segment back to the first corner. Only the end is
            // nudged, so it misses the next segment's start by 0.0002 mm. With x at most 199,
            // where floats step by about 0.000015 mm, the nudge survives the addition.
            points.push_back(c[(k + 1) % 4] + glm::vec3(0.0002f, 0.0f, 0.0f));
        }
    }
    return points;
}

// The defaults mark a side that has not run: no time, and a ring count that cannot equal a pad
// count.
struct Side
{
    double seconds = 0.0;
    long rings = -1;
};
// Both maps are keyed by pad count, which is how main pairs the two sides; their order also makes
// it print the sizes in ascending order.
std::map<int, Side> g_ours;
std::map<int, Side> g_geos;

// Each run overwrites the ring count, so the last iteration's count is the one that main checks.
void timeRuns(benchmark::State& state, Side& side, const std::function<long()>& run)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        side.rings = run();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    side.seconds = state.iterations() ? total / double(state.iterations()) : 0.0;
    state.counters["rings"] = double(side.rings);
}

void BM_PcbClosedContours(benchmark::State& state)
{
    const int pads = int(state.range(0));
    Scene scene;
    auto* geometry = new Geometry();
    // Positions are read in pairs, one pair per segment, which is how padSegments lays them out.
    geometry->drawMode = Geometry::kLines;
    geometry->position.data = padSegments(pads);
    auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
    scene.add("copper", mesh);
    PCBObjectReference reference;
    reference.meshUuids << QString::fromStdString(mesh->uuid);
    // The scene and the reference are made before this call, so only the contour search is timed.
    timeRuns(state, g_ours[pads],
             [&] { return long(pcbClosedContourCandidates(&scene, reference).size()); });
}

// Swallows GEOS's notices and errors; a failure still shows as a null result from the polygonizer.
void geosQuiet(const char*, void*)
{
}

void BM_GeosPolygonize(benchmark::State& state)
{
    const int pads = int(state.range(0));
    // The context must outlive the geometries made through it, so it is finished only after the
    // timed runs have destroyed theirs.
    GEOSContextHandle_t geos = GEOS_init_r();
    GEOSContext_setNoticeMessageHandler_r(geos, geosQuiet, nullptr);
    GEOSContext_setErrorMessageHandler_r(geos, geosQuiet, nullptr);
    // Snapped to the same 0.001 mm as the welding: GEOS joins exact ends only.
    const std::vector<glm::vec3> points = padSegments(pads);
    timeRuns(state, g_geos[pads], [&] {
        std::vector<GEOSGeometry*> lines;
        lines.reserve(points.size() / 2);
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, 2, 2);
            for (unsigned k = 0; k < 2; ++k) {
                const glm::vec3& p = points[i + k];
                // A nudged end at x = 2.0002 becomes 2000.2, rounds to 2000 and gives 2.0, the
                // same value as the next segment's start. The rounding and the making of the lines
                // count in GEOS's time.
                GEOSCoordSeq_setXY_r(geos, sequence, k, std::round(p.x * 1000.0) / 1000.0,
                                     std::round(p.y * 1000.0) / 1000.0);
            }
            // The line string takes ownership of the sequence, so the sequence is not destroyed
            // separately.
            lines.push_back(GEOSGeom_createLineString_r(geos, sequence));
        }
        // The polygonizer only reads the lines; they still belong to this function and are
        // destroyed below, along with the result.
        GEOSGeometry* polygons =
            GEOSPolygonize_r(geos, lines.data(), static_cast<unsigned>(lines.size()));
        // A null result becomes -1, which makes the comparison in main fail.
        const long rings = polygons ? GEOSGetNumGeometries_r(geos, polygons) : -1;
        if (polygons)
            GEOSGeom_destroy_r(geos, polygons);
        for (GEOSGeometry* line : lines)
            GEOSGeom_destroy_r(geos, line);
        return rings;
    });
    GEOS_finish_r(geos);
}

} // namespace

BENCHMARK(BM_PcbClosedContours)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GeosPolygonize)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    int status = 0;
    for (const auto& [pads, ours] : g_ours) {
        const auto geos = g_geos.find(pads);
        // A size that lacks a timing on either side is skipped without affecting the exit code.
        if (geos == g_geos.end() || ours.seconds <= 0.0 || geos->second.seconds <= 0.0)
            continue;
        std::printf("%d pads: closed contours %.2f ms (%ld rings), GEOS polygonize %.2f ms "
                    "(%ld rings), ratio %.2f\n",
                    pads, ours.seconds * 1e3, ours.rings, geos->second.seconds * 1e3,
                    geos->second.rings, ours.seconds / geos->second.seconds);
        addSummaryRow(std::to_string(pads) + " pads, closed contours vs GEOS polygonize",
                      ours.seconds * 1e3, geos->second.seconds * 1e3, timedOneAfterTheOther(0),
                      timedOneAfterTheOther(0));
        // Agreement between the sides is not enough: pads lie 1 mm apart and share no edges, so
        // both counts must also equal the number of pads.
        if (ours.rings != geos->second.rings || ours.rings != pads) {
            std::printf("ring counts disagree at %d pads\n", pads);
            status = 1;
        }
    }
    return status;
}
