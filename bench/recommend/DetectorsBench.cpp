// The feature detectors at scale. The narrowest gap of sawtooth strip
// outlines of 100, 1 000 and 10 000 segments on the processor, on the
// OpenCL device (PoCL here), as the detector chooses and through a
// Boost.Geometry R-tree of the segments, timed in turns, with the peak host
// memory of each run; the values must agree within 1e-4. Then the surface radius and the rounded
// vertical corners of a filleted pocket block of about a million triangles, and the detectors'
// point weld beside meshoptimizer's vertex remap on the same corner points, and the weld's
// same-bits pass, the remap's whole work, beside it.
#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "recommend/detect/SameBitsIndex.h"

#include "bench/support/PeakMemory.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"
#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/WallMeshes.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>

using namespace brenwick::test::shapes;
using benchsupport::resetPeakMemory;
using benchsupport::statusMegabytes;

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<double, 3, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BSegment = bg::model::segment<BPoint>;

// --- the gap inputs ---

// A strip 3 wide whose long sides are sawteeth of 2.5 mm steps (0.2 deep,
// so simplification keeps them): `segments` edges in all.
Clipper2Lib::PathD sawtoothStrip(int segments)
{
    const int perSide = (segments - 2) / 2;
    Clipper2Lib::PathD path;
    for (int i = 0; i <= perSide; ++i)
        path.emplace_back(2.5 * i, i % 2 ? 0.2 : 0.0);
    for (int i = perSide; i >= 0; --i)
        path.emplace_back(2.5 * i, i % 2 ? 2.8 : 3.0);
    return path;
}

struct GapInput
{
    std::vector<Point_LineIndex_CL> probes;
    std::vector<LineData_CL> segments;
};

const GapInput& gapInput(int segments)
{
    static std::map<int, GapInput> inputs;
    GapInput& input = inputs[segments];
    if (input.segments.empty())
        NarrowestDetector().setPointLineIndex({sawtoothStrip(segments)}, input.probes,
                                              input.segments);
    return input;
}

std::map<int, std::map<std::string, double>> gapValues;

// The same table through an R-tree: for each probe group, only the segments
// whose boxes come within `reach` of the group's box can hold a counted
// entry below reach²; with nothing found that close, every segment is tried.
double rtreeGapSquared(const GapInput& in, float extent, float threshold)
{
    std::vector<std::pair<BBox, size_t>> boxes;
    for (size_t k = 0; k < in.segments.size(); ++k) {
        const LineData_CL& s = in.segments[k];
        BBox box(BPoint(std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)),
                 BPoint(std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)));
        boxes.emplace_back(box, k);
    }
    const bgi::rtree<std::pair<BBox, size_t>, bgi::rstar<16>> tree(boxes.begin(), boxes.end());
    constexpr double reach = 10.0;
    double best = std::numeric_limits<double>::infinity();
    auto entry = [&](size_t first, size_t last, size_t k) {
        const LineData_CL& s = in.segments[k];
        const BSegment segment(BPoint(s.a.x, s.a.y, s.a.z), BPoint(s.b.x, s.b.y, s.b.z));
        double m = std::numeric_limits<double>::infinity();
        for (size_t i = first; i < last; ++i) {
            const Point_LineIndex_CL& p = in.probes[i];
            if (p.line_index == s.line_index)
                return;
            if (!(p.x + extent >= std::min(s.a.x, s.b.x) &&
                  p.x - extent <= std::max(s.a.x, s.b.x) &&
                  p.y + extent >= std::min(s.a.y, s.b.y) &&
                  p.y - extent <= std::max(s.a.y, s.b.y) &&
                  p.z + extent >= std::min(s.a.z, s.b.z) && p.z - extent <= std::max(s.a.z, s.b.z)))
                return;
            const double d = bg::distance(BPoint(p.x, p.y, p.z), segment);
            m = std::min(m, d * d);
        }
        if (m > threshold && m < best)
            best = m;
    };
    std::vector<std::pair<BBox, size_t>> near;
    for (size_t first = 0; first < in.probes.size();) {
        size_t last = first;
        BBox group(BPoint(in.probes[first].x, in.probes[first].y, in.probes[first].z),
                   BPoint(in.probes[first].x, in.probes[first].y, in.probes[first].z));
        while (last < in.probes.size() &&
               in.probes[last].line_index == in.probes[first].line_index) {
            bg::expand(group, BPoint(in.probes[last].x, in.probes[last].y, in.probes[last].z));
            ++last;
        }
        BBox grown(BPoint(group.min_corner().get<0>() - reach, group.min_corner().get<1>() - reach,
                          group.min_corner().get<2>() - reach),
                   BPoint(group.max_corner().get<0>() + reach, group.max_corner().get<1>() + reach,
                          group.max_corner().get<2>() + reach));
        near.clear();
        tree.query(bgi::intersects(grown), std::back_inserter(near));
        for (const auto& [box, k] : near)
            entry(first, last, k);
        first = last;
    }
    if (!(best <= reach * reach)) {
        best = std::numeric_limits<double>::infinity();
        for (size_t first = 0; first < in.probes.size();) {
            size_t last = first;
            while (last < in.probes.size() &&
                   in.probes[last].line_index == in.probes[first].line_index)
                ++last;
            for (size_t k = 0; k < in.segments.size(); ++k)
                entry(first, last, k);
            first = last;
        }
    }
    return best;
}

void runGap(benchmark::State& state, const char* label, detect::GapDevice device, bool rtree)
{
    const int segments = static_cast<int>(state.range(0));
    const GapInput& in = gapInput(segments);
    double value = 0.0;
    double peak = 0.0, before = 0.0;
    // The device's program is built once a process: one untimed search
    // builds it, as the first search of a session does.
    if (!rtree && device != detect::GapDevice::Processor)
        detect::smallestCountedDistance(in.probes, in.segments, 100.0f, 0.5f, device);
    for (auto _ : state) {
        resetPeakMemory();
        before = statusMegabytes("VmRSS:");
        if (rtree) {
            value = rtreeGapSquared(in, 100.0f, 0.5f);
        } else {
            const detect::GapSearchResult found =
                detect::smallestCountedDistance(in.probes, in.segments, 100.0f, 0.5f, device);
            if (device == detect::GapDevice::Device && !found.onDevice) {
                state.SkipWithError(("no OpenCL device: " + found.deviceError).c_str());
                return;
            }
            value = found.smallestSquared;
        }
        peak = statusMegabytes("VmHWM:");
        benchmark::DoNotOptimize(value);
    }
    gapValues[segments][label] = std::sqrt(value);
    state.counters["gap"] = std::sqrt(value);
    // The peak above what the process held when the run began (an OpenCL
    // runtime, once loaded, stays in the baseline).
    state.counters["peak_MB"] = peak - before;
    state.counters["probes"] = static_cast<double>(in.probes.size());
}

void BM_GapProcessor(benchmark::State& state)
{
    runGap(state, "processor", detect::GapDevice::Processor, false);
}
void BM_GapOpenCL(benchmark::State& state)
{
    runGap(state, "opencl", detect::GapDevice::Device, false);
}
// What the detector runs by default: the processor path where the OpenCL
// device is itself a processor.
void BM_GapDetector(benchmark::State& state)
{
    runGap(state, "detector", detect::GapDevice::Automatic, false);
}
void BM_GapRtree(benchmark::State& state)
{
    runGap(state, "rtree", detect::GapDevice::Processor, true);
}

// The times of the summary: the processor, the detector's choice and the
// R-tree at one size in turns (bench/support/SidesInTurns.h), each keeping
// its median; the runs above give the values, the memory and the forced
// device's time. The device stays out of the turns: PoCL's threads, busy
// for a moment after a search, slowed whichever side came next.
void BM_GapInTurns(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    const GapInput& in = gapInput(segments);
    const std::string size = "/" + std::to_string(segments);
    const auto path = [&](detect::GapDevice device) {
        return [&in, device] {
            benchmark::DoNotOptimize(
                detect::smallestCountedDistance(in.probes, in.segments, 100.0f, 0.5f, device));
        };
    };
    sides_in_turns::runInTurns(
        state,
        {{"processor" + size, path(detect::GapDevice::Processor)},
         {"detector" + size, path(detect::GapDevice::Automatic)},
         {"rtree" + size, [&in] { benchmark::DoNotOptimize(rtreeGapSquared(in, 100.0f, 0.5f)); }}});
}

BENCHMARK(BM_GapProcessor)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_GapOpenCL)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_GapDetector)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_GapRtree)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Fifteen turns: the detector's path is the processor's own here, and
// seven turns left the two medians up to a tenth apart.
BENCHMARK(BM_GapInTurns)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// --- the filleted block ---

// A 120 x 80 block, 10 high, around a pocket of 90 x 50 whose corners are
// fillets of 3, 4, 5 and 6 at 48 segments a quarter, on a floor grid that
// brings it to about a million triangles. The walls are one row high: the
// slicer finds no outline on a plane through the vertices of a wall split
// into rows, and every slice height is the bottom of some wall triangle.
Mesh* filletedBlock()
{
    const double radii[4] = {3, 4, 5, 6};
    TriangleSoup soup;
    addWalls(soup, roundedRectangleRing(0, 0, 120, 80, {0, 0, 0, 0}, 1, 0.3), 0.0f, 10.0f);
    addWalls(soup, reversedRing(roundedRectangleRing(15, 15, 90, 50, radii, 48, 0.3)), 0.0f, 10.0f);
    const int across = 840, down = 560; // about 0.14 mm cells
    const uint32_t base = static_cast<uint32_t>(soup.positions.size());
    for (int j = 0; j <= down; ++j)
        for (int i = 0; i <= across; ++i)
            soup.positions.emplace_back(120.0f * static_cast<float>(i) / across,
                                        80.0f * static_cast<float>(j) / down, 0.0f);
    const uint32_t row = static_cast<uint32_t>(across + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(down); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(across); ++i) {
            const uint32_t a = base + j * row + i;
            soup.indices.insert(soup.indices.end(),
                                {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    return triangleMesh(std::move(soup.positions), std::move(soup.indices));
}

DetectorMeshList& block()
{
    static DetectorMeshList meshes = [] {
        DetectorMeshList m;
        m.add(filletedBlock());
        return m;
    }();
    return meshes;
}

// The block's corners, one point per triangle corner (not shared).
const std::vector<glm::vec3>& corners()
{
    static const std::vector<glm::vec3> points = [] {
        const Geometry& g = *block().list.front()->geometry;
        std::vector<glm::vec3> out;
        out.reserve(g.indices.data.size());
        for (uint32_t i : g.indices.data)
            out.push_back(g.position.data[i]);
        return out;
    }();
    return points;
}

void BM_Detect3D(benchmark::State& state)
{
    RoundCornerDetector detector;
    for (auto _ : state)
        benchmark::DoNotOptimize(detector.detect_3D(block().list));
    state.counters["triangles"] =
        static_cast<double>(block().list.front()->geometry->indices.data.size() / 3);
}

void BM_VerticalFillets(benchmark::State& state)
{
    RoundCornerDetector detector;
    float radius = 0.0f;
    for (auto _ : state)
        radius = detector.detectVerticalFace_3D(block().list, 0.0f, false);
    state.counters["radius"] = radius;
}

void BM_WeldDetectors(benchmark::State& state)
{
    RoundCornerDetector detector;
    std::vector<int32_t> indices(corners().size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int32_t>(i);
    size_t distinct = 0;
    for (auto _ : state)
        distinct = detector.removeRepeatPoints(corners(), indices).positions.size();
    state.counters["points"] = static_cast<double>(corners().size());
    state.counters["distinct"] = static_cast<double>(distinct);
}

// The weld's first pass alone, each point to the first of the same bits:
// the whole of meshoptimizer's remap, which joins nothing that differs in
// a bit, where the weld goes on to join points within 0.001 in x and y.
void BM_WeldSameBits(benchmark::State& state)
{
    size_t distinct = 0;
    for (auto _ : state) {
        const std::vector<int32_t> first = firstOfSameBits(corners());
        distinct = 0;
        for (size_t i = 0; i < first.size(); ++i)
            distinct += static_cast<size_t>(first[i]) == i;
    }
    state.counters["distinct"] = static_cast<double>(distinct);
}

void BM_WeldMeshoptimizer(benchmark::State& state)
{
    std::vector<unsigned int> remap(corners().size());
    size_t distinct = 0;
    for (auto _ : state)
        distinct =
            meshopt_generateVertexRemap(remap.data(), nullptr, corners().size(), corners().data(),
                                        corners().size(), sizeof(glm::vec3));
    state.counters["points"] = static_cast<double>(corners().size());
    state.counters["distinct"] = static_cast<double>(distinct);
}

BENCHMARK(BM_Detect3D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VerticalFillets)->Unit(benchmark::kMillisecond)->Iterations(1);
// Each weld side's best of five repetitions: the remap alone has read from
// 27 to 75 ms a call between whole runs of the benchmarks, with nothing
// else running and its code unchanged.
constexpr int kWeldRepetitions = 5;
BENCHMARK(BM_WeldDetectors)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kWeldRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);
BENCHMARK(BM_WeldSameBits)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kWeldRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);
BENCHMARK(BM_WeldMeshoptimizer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kWeldRepetitions)
    ->ComputeStatistics(kBestRepetition, bestRepetition);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = 0;
    std::printf("\nnarrowest gap (ratio = time / R-tree time)\n");
    for (const auto& [segments, values] : gapValues) {
        const std::string arg = "/" + std::to_string(segments);
        const double rtree = sides_in_turns::medianMs("rtree" + arg);
        for (const char* label : {"processor", "opencl", "detector", "rtree"}) {
            const double t = std::string(label) == "opencl" ? reporter.timeOf("BM_GapOpenCL" + arg)
                                                            : sides_in_turns::medianMs(label + arg);
            const auto found = values.find(label);
            if (t < 0.0 || found == values.end())
                continue;
            std::printf("%6d segments  %-10s %10.1f ms  x%.2f  gap %.5f\n", segments, label, t,
                        rtree > 0.0 ? t / rtree : -1.0, found->second);
            const auto reference = values.find("rtree");
            if (reference != values.end() &&
                std::abs(found->second - reference->second) >
                    1e-4 * std::max(1.0, std::abs(reference->second))) {
                std::printf("  MISMATCH with the R-tree reference (%.6f)\n", reference->second);
                status = 1;
            }
        }
    }
    const double ours = reporter.timeOf("BM_WeldDetectors");
    const double theirs = reporter.timeOf("BM_WeldMeshoptimizer");
    if (ours > 0.0 && theirs > 0.0)
        std::printf("\nweld: %.1f ms, meshoptimizer remap %.1f ms, x%.2f\n", ours, theirs,
                    ours / theirs);
    // The rows of the run's summary table: the processor and the device
    // path as the detector takes it at every size. The device forced at
    // every size stays in the table above: on a processor device the
    // detector never takes it (NarrowGapSearch.h).
    using Pair = std::pair<const char*, const char*>;
    for (const auto& [label, segments] :
         {Pair{"100", "100"}, Pair{"1 000", "1000"}, Pair{"10 000", "10000"}}) {
        const std::string size = std::string("/") + segments;
        for (const auto& [path, name] : {Pair{"processor", "processor"},
                                         Pair{"device path (the detector's choice)", "detector"}})
            sides_in_turns::addRow(std::string("narrow gap at ") + label + " segments, " + path +
                                       " vs Boost R-tree",
                                   name + size, "rtree" + size);
    }
    reporter.summarize("weld vs meshoptimizer remap", "BM_WeldDetectors", "BM_WeldMeshoptimizer");
    reporter.summarize("weld's same-bits pass vs meshoptimizer remap", "BM_WeldSameBits",
                       "BM_WeldMeshoptimizer");
    return status;
}
