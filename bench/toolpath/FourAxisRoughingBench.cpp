// The roughing planner's geometry at size. Box queries over 200 000 contour
// pieces through the piece tree, beside a loop over all pieces (on the
// first queries only) and Boost.Geometry's rtree; the planning-frame slicer
// on a sphere of 1 000 000 triangles in 500 layers beside CGAL's
// Polygon_mesh_slicer; and the roughing loop offset (arc tolerance 0.0005 at
// precision 6) of a 10 000-vertex ring through the slice-loop operation and
// through raw Clipper 1. The sides of each comparison run in turns, and
// its own main prints their median times and the ratios.

#include "bench/import/CgalSlicingReference.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Offset.h"

#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;

// 200 loop queries over 200 000 pieces make 40 million box tests a turn. All 100 000 queries would
// make 20 billion, so the loop stops early and main compares times per query.
constexpr std::size_t kPieces = 200000;
constexpr std::size_t kQueries = 100000;
constexpr std::size_t kLoopQueries = 200;
constexpr int kSlicedLayers = 500;

// The input shared by the piece tree, the loop and the rtree. The fixed seed gives one build the
// same pieces on each run. The tree benchmark keeps pointers into pieces, so the vector must not
// grow or move once the constructor is done.
struct PieceSet
{
    std::vector<CoarsePath4d::AtomicSegment> pieces;
    std::vector<glm::vec3> centres;
    PieceSet()
    {
        std::mt19937 random(7);
        // Starts fill a cube of side 200 and a step moves at most 0.3 along an axis, so a piece is
        // tiny beside a query box of side 6. That box holds about 216 x 200 000 / 8 000 000 = 5.4
        // piece starts away from the cube's faces.
        std::uniform_real_distribution<float> at(-100.0f, 100.0f), step(-0.3f, 0.3f);
        for (std::size_t i = 0; i < kPieces; ++i) {
            CoarsePath4d::AtomicSegment s;
            s.Start = glm::vec3(at(random), at(random), at(random));
            s.End = s.Start + glm::vec3(step(random), step(random), step(random));
            // A step may be negative, so End can lie below Start on any axis. The bounds are
            // therefore taken per component.
            s.BoundsMin = glm::min(s.Start, s.End);
            s.BoundsMax = glm::max(s.Start, s.End);
            pieces.push_back(s);
        }
        for (std::size_t q = 0; q < kQueries; ++q)
            centres.emplace_back(at(random), at(random), at(random));
    }
};

// Built at the first call and kept until the process ends, so references and pointers into it stay
// valid between benchmarks.
const PieceSet& pieceSet()
{
    static const PieceSet set;
    return set;
}

constexpr float kHalfBox = 3.0f;
// Each side sets its counter to zero when its turn starts, so afterwards it holds one turn's hits
// and not the sum over the turns.
std::size_t treeHits = 0, loopHits = 0, rtreeHits = 0;

// Each comparison's sides run in turns (bench/support/SidesInTurns.h).
constexpr int kQueryTurns = 9;
// The turn counts are odd, so the sorted times have one middle value.
constexpr int kSliceTurns = 7;
constexpr int kOffsetTurns = 41;

using sides_in_turns::medianMs;
using sides_in_turns::runInTurns;

// Both indexes are built before the turns start, so the sides time queries alone. The lambdas
// capture the trees by reference, which is valid because runInTurns is called while they are in
// scope.
void BM_SegmentBvhQueryVsRtree(benchmark::State& state)
{
    std::vector<const CoarsePath4d::AtomicSegment*> pointers;
    for (const auto& s : pieceSet().pieces)
        pointers.push_back(&s);
    const Path4d::SegmentBvh tree(pointers);
    std::vector<std::pair<BoostBox, std::size_t>> boxes;
    for (std::size_t i = 0; i < kPieces; ++i) {
        const auto& s = pieceSet().pieces[i];
        // The Boost boxes copy the bounds the pieces carry, so both indexes hold the same boxes
        // and main can print their hit counts side by side. The index i stands in for the piece.
        boxes.emplace_back(BoostBox(BoostPoint(s.BoundsMin.x, s.BoundsMin.y, s.BoundsMin.z),
                                    BoostPoint(s.BoundsMax.x, s.BoundsMax.y, s.BoundsMax.z)),
                           i);
    }
    // Building from the whole range lets Boost pack the tree in bulk instead of inserting box by
    // box. A node holds at most 16 entries.
    const bgi::rtree<std::pair<BoostBox, std::size_t>, bgi::quadratic<16>> rtree(boxes);
    std::vector<std::pair<BoostBox, std::size_t>> found;
    runInTurns(state, {{"tree",
                        [&] {
                            treeHits = 0;
                            // Subtracting or adding a float moves all three components of c, so
                            // the two corners span a box of side 6 centred on it.
                            for (const glm::vec3& c : pieceSet().centres)
                                treeHits += tree.Query(c - kHalfBox, c + kHalfBox).size();
                        }},
                       {"rtree", [&] {
                            rtreeHits = 0;
                            for (const glm::vec3& c : pieceSet().centres) {
                                // Clearing keeps the vector's capacity, so later queries rarely
                                // allocate. Without it the hits of earlier boxes would be counted
                                // again.
                                found.clear();
                                const BoostBox box(
                                    BoostPoint(c.x - kHalfBox, c.y - kHalfBox, c.z - kHalfBox),
                                    BoostPoint(c.x + kHalfBox, c.y + kHalfBox, c.z + kHalfBox));
                                // The intersects predicate also accepts boxes that only touch.
                                rtree.query(bgi::intersects(box), std::back_inserter(found));
                                rtreeHits += found.size();
                            }
                        }}});
}

// On the first queries only: the loop is no peer, it shows what the tree
// saves per box.
void BM_SegmentLoopQuery(benchmark::State& state)
{
    runInTurns(state, {{"loop", [&] {
                            loopHits = 0;
                            for (std::size_t q = 0; q < kLoopQueries; ++q) {
                                const glm::vec3 lo = pieceSet().centres[q] - kHalfBox,
                                                hi = pieceSet().centres[q] + kHalfBox;
                                // Two boxes overlap when each one's minimum is at or below the
                                // other's maximum on all axes. On x, a query from 1 to 7 meets a
                                // piece from 6.9 to 7.1, since 6.9 <= 7 and 1 <= 7.1. The result
                                // adds 0 or 1.
                                for (const auto& s : pieceSet().pieces)
                                    loopHits += glm::all(glm::lessThanEqual(s.BoundsMin, hi)) &&
                                                glm::all(glm::lessThanEqual(lo, s.BoundsMax));
                            }
                        }}});
}

// A UV sphere of radius 50 about the origin: 2 x 1000 x 500 triangles.
struct SlicedSphere
{
    // The same mesh in two forms: xyz and faces are flat lists, three numbers to a vertex and
    // three indices to a triangle, for CGAL. The triangles list holds the corners themselves for
    // the planning-frame slicer.
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    std::vector<ToolCollision::MeshSlicerTriangle> triangles;
    SlicedSphere()
    {
        // 501 stacks leave 500 rings between the poles. The two caps give 2 x 1000 triangles and
        // the 499 bands 2000 each, together 1 000 000.
        const int stacks = 501, slices = 1000;
        const auto add = [&](double theta, double phi) {
            xyz.push_back(float(50.0 * std::sin(theta) * std::cos(phi)));
            xyz.push_back(float(50.0 * std::sin(theta) * std::sin(phi)));
            xyz.push_back(float(50.0 * std::cos(theta)));
        };
        // The order of the add calls fixes the indices: the top pole is 0, the rings follow from
        // the top down, and the bottom pole comes last. The ring lambda below relies on it.
        add(0.0, 0.0);
        for (int s = 1; s < stacks; ++s)
            for (int l = 0; l < slices; ++l)
                add(Math::kPi * s / stacks, 2.0 * Math::kPi * l / slices);
        add(Math::kPi, 0.0);
        const auto bottom = uint32_t(xyz.size() / 3 - 1);
        // Valid for s from 1 to 500. ring(2, 3) is 1 + 1000 + 3 = 1004, and ring(1, 1000) wraps to
        // 1, so the seam closes on the same vertices instead of on copies.
        const auto ring = [&](int s, int l) { return uint32_t(1 + (s - 1) * slices + l % slices); };
        for (int l = 0; l < slices; ++l) {
            // The two caps name their ring vertices in opposite order, so that the triangles at
            // both poles face outwards, as those of the bands do.
            faces.insert(faces.end(), {0, ring(1, l), ring(1, l + 1)});
            faces.insert(faces.end(), {bottom, ring(stacks - 1, l + 1), ring(stacks - 1, l)});
        }
        for (int s = 1; s + 1 < stacks; ++s)
            for (int l = 0; l < slices; ++l) {
                // Both triangles of a quad share the diagonal from ring(s, l) to ring(s + 1, l +
                // 1), which leaves no gap between them.
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l), ring(s + 1, l + 1)});
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l + 1), ring(s, l + 1)});
            }
        const auto vertex = [&](uint32_t i) {
            return glm::vec3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        };
        for (std::size_t f = 0; f + 2 < faces.size(); f += 3)
            triangles.push_back({vertex(faces[f]), vertex(faces[f + 1]), vertex(faces[f + 2])});
    }
};

const SlicedSphere& slicedSphere()
{
    static const SlicedSphere sphere;
    return sphere;
}

// The height 100 is split into 501 gaps, about 0.1996 each. The heights built from it run from
// about -49.8 to 49.8 and so miss the poles, where a section would shrink to a point.
float layerSpacing()
{
    return 100.0f / float(kSlicedLayers + 1);
}

// Both results are overwritten on each turn, and main reads what the last one left. lastCgal has
// one closed-contour count per height.
std::size_t oursClosed = 0;
std::vector<int> lastCgal;

void BM_SlicingVsCgal(benchmark::State& state)
{
    Path4d::SliceSettings settings;
    settings.LayerHeight = layerSpacing();
    // The reference gets its mesh before the turns, so its construction is not part of the cgal
    // side's time.
    const CgalSlicingReference reference(slicedSphere().xyz, slicedSphere().faces);
    std::vector<float> heights;
    for (int k = 0; k < kSlicedLayers; ++k)
        heights.push_back(-50.0f + layerSpacing() * float(k + 1));
    runInTurns(state, {{"slicer",
                        [&] {
                            const Path4d::SlicedLayers layers =
                                Path4d::SliceTrianglesByLayer(settings, slicedSphere().triangles);
                            oursClosed = 0;
                            // A plane through the sphere cuts one loop, so a layer counts when it
                            // has a single contour whose last point repeats the first. The size
                            // test comes first, so entry.second[0] is not read on an empty layer.
                            // A full count is 500.
                            for (const auto& entry : layers)
                                oursClosed += entry.second.size() == 1 &&
                                              entry.second[0].front() == entry.second[0].back();
                        }},
                       {"cgal", [&] { lastCgal = reference.closedPolylines(heights); }}});
}

// A 10 000-vertex ring of radius 20.
Clipper2Lib::PathD ring()
{
    Clipper2Lib::PathD path;
    // The first vertex is not repeated at the end, since both offsets are told that the path is
    // closed. Neighbours lie about 0.0126 apart.
    for (int i = 0; i < 10000; ++i) {
        const double a = 2.0 * Math::kPi * i / 10000.0;
        path.emplace_back(20.0 * std::cos(a), 20.0 * std::sin(a));
    }
    return path;
}

std::size_t oursPoints = 0, rawVertices = 0;

// The slice-loop operation, the loop's offset alone and raw Clipper 1's
// offset in turns. The offset alone runs on the engine's grid (10^-6 mm)
// with its arc tolerance (0.0005 grid units): the work the raw offset
// does. The slice loop then clips the grown loop to the stock's circle and
// resamples it every 0.01 mm, which the raw offset does not.
void BM_RoughingOffsets(benchmark::State& state)
{
    CoarsePath4d::RoughingLayer layer;
    const Clipper2Lib::PathD loop = ring();
    // Clipper 1 works on integers, so the ring is scaled by 10^6 and rounded: 20 becomes 20 000
    // 000. This happens before the turns and is not timed.
    ClipperLib::Path scaled;
    for (const auto& p : loop)
        scaled.emplace_back(ClipperLib::cInt(std::llround(p.x * 1e6)),
                            ClipperLib::cInt(std::llround(p.y * 1e6)));
    runInTurns(state,
               {{"slice loop",
                 [&] {
                     const auto loops = Path4d::OffsetSliceLoop(layer, loop, 0.102, 0.01f, 100.0,
                                                                Path4d::PlannerVariant::Roughing);
                     // Only the first loop is counted. A full circle of radius 20.102 is about
                     // 126.3 long, so resampling at 0.01 gives roughly 12 630 points.
                     oursPoints = loops.empty() ? 0 : loops[0].size();
                 }},
                {"offset alone",
                 [&] {
                     const Clipper2Lib::PathsD grown =
                         Clipper2Lib::InflatePaths({loop}, 0.102, Clipper2Lib::JoinType::Round,
                                                   Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);
                     // Nothing else reads the grown path, so this keeps the compiler from dropping
                     // the work.
                     benchmark::DoNotOptimize(grown.data());
                 }},
                {"raw clipper 1", [&] {
                     // A new object each turn, because AddPath adds to the paths already held and
                     // a reused one would offset the ring twice on the second turn. The miter
                     // limit 2.0 has no effect on round joins.
                     ClipperLib::ClipperOffset offset(2.0, 0.0005);
                     offset.AddPath(scaled, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
                     ClipperLib::Paths out;
                     // The distance is on the scaled grid too: 0.102 becomes 102 000 units.
                     offset.Execute(out, 0.102 * 1e6);
                     rawVertices = out.empty() ? 0 : out[0].size();
                 }}});
}

// The iteration counts are fixed, so the library does not choose its own number of turns.
BENCHMARK(BM_SegmentBvhQueryVsRtree)->Unit(benchmark::kMillisecond)->Iterations(kQueryTurns);
BENCHMARK(BM_SegmentLoopQuery)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlicingVsCgal)->Unit(benchmark::kMillisecond)->Iterations(kSliceTurns);
BENCHMARK(BM_RoughingOffsets)->Unit(benchmark::kMillisecond)->Iterations(kOffsetTurns);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The medians are looked up by the labels given to runInTurns. A label changed there must be
    // changed here and in the addRow calls as well.
    const double tree = medianMs("tree");
    const double loop = medianMs("loop");
    const double rtree = medianMs("rtree");
    // A filter on the command line can leave sides without a time. The test skips the line then
    // and also keeps the divisions from a zero.
    if (tree > 0.0 && loop > 0.0 && rtree > 0.0) {
        // The sides ran different numbers of queries, so the loop is compared per query: 50 ms
        // over 100 000 and 40 ms over 200 give 0.0005 and 0.2 ms, a ratio of 0.0025. The tree and
        // the rtree ran equally many, so their whole times divide directly.
        const double perTree = tree / double(kQueries), perLoop = loop / double(kLoopQueries);
        std::printf(
            "Query %.3f us, loop over all pieces %.3f us, Boost rtree %.3f us per box; ratio "
            "tree / loop %.6f, tree / rtree %.3f; hits tree %zu, rtree %zu\n",
            perTree * 1000.0, perLoop * 1000.0, rtree / double(kQueries) * 1000.0,
            perTree / perLoop, tree / rtree, treeHits, rtreeHits);
    }
    const double ours = medianMs("slicer");
    const double cgal = medianMs("cgal");
    if (ours > 0.0 && cgal > 0.0) {
        std::size_t cgalOne = 0;
        // Counts the heights at which CGAL closed exactly one polyline, the counterpart of
        // oursClosed.
        for (const int closed : lastCgal)
            cgalOne += closed == 1;
        std::printf("SliceTrianglesByLayer %.3f ms, CGAL slicer %.3f ms for %d layers, ratio %.3f; "
                    "layers with one closed contour: ours %zu, CGAL %zu\n",
                    ours, cgal, kSlicedLayers, ours / cgal, oursClosed, cgalOne);
    }
    const double offset = medianMs("slice loop");
    const double raw = medianMs("raw clipper 1");
    if (offset > 0.0 && raw > 0.0)
        std::printf("OffsetSliceLoop %.3f ms (%zu points after resampling), raw Clipper 1 %.3f ms "
                    "(%zu vertices), ratio %.3f\n",
                    offset, oursPoints, raw, rawVertices, offset / raw);
    // The rows of the run's summary table: medians of the sides' turns.
    sides_in_turns::addRow("segment hierarchy query vs Boost R-tree", "tree", "rtree");
    sides_in_turns::addRow("slices by layer vs CGAL slicer", "slicer", "cgal");
    sides_in_turns::addRow("offset slice loop vs raw Clipper 1 offset", "slice loop",
                           "raw clipper 1");
    // This row compares equal work. The row before it also carries the clipping and resampling of
    // the slice loop.
    sides_in_turns::addRow("slice loop's offset alone vs raw Clipper 1 offset", "offset alone",
                           "raw clipper 1");
    benchmark::Shutdown();
    return 0;
}
