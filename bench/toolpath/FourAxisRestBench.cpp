// The rest planner's geometry at size. The rest intersections of the
// C-profile's 80 slices (rest polygons by the radial envelope, every cutting
// move of the selection clipped) beside a brute-force classification of
// every move sampled each 0.01 mm against every rest polygon; the pass
// distance with the segment hierarchy beside a loop over all segment pairs;
// and the nearest finishing move through its tree beside a linear scan. Its
// own main prints the times and the ratios.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"

#include "geometry/clipper2/Clipper2.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/OpenPieceLayers.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/PassProximity.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/rest/SliceSegmentIndex.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <benchmark/benchmark.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using Path4d::PoseMotion;
using Path4d::RoughingLayer;
using Path4d::ToolPose;

constexpr float kBenchToolRadius = 1.0f;
// The scan visits 19 999 moves for each probe, so it gets a hundredth of the tree's queries; main
// divides each time by its own count before comparing.
constexpr std::size_t kNearestQueries = 100000;
constexpr std::size_t kScanQueries = 1000;
// 200 passes make 19 900 unordered pairs.
constexpr std::size_t kPasses = 200;

// Takes only each segment's start, since the next segment's start supplies its end and Clipper2
// closes a polygon itself. Height is dropped, so the caller must keep track of the layer.
Clipper2Lib::PathsD layerPaths(const RoughingLayer& layer)
{
    Clipper2Lib::PathsD paths;
    for (const auto& contour : layer.Contours) {
        Clipper2Lib::PathD path;
        for (const auto& s : contour)
            path.emplace_back(double(s.Start.x), double(s.Start.y));
        paths.push_back(path);
    }
    return paths;
}

// The C-profile in the planning frame, sliced every 0.5 mm, with finishing
// loops a tool radius off each slice every 0.1 mm, planned and selected.
struct CProfileRest
{
    // Kept beside the selection because the rest polygons are computed from these contours and
    // main prints their count.
    std::vector<RoughingLayer> layers;
    Path4d::ThreeSliceSelection selection;

    CProfileRest()
    {
        // Silences the planner's reports during the set-up; the former sink is put back at the end
        // of the constructor.
        const auto previous =
            FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
        const PlanningFrame frame = road::rotaryAxisFrame();
        // The triangles are rotated before slicing, because the slices are taken along the
        // planning frame's height, not the model's own.
        road::Triangles planning;
        for (const auto& t : road::cProfile())
            planning.push_back(
                {frame.rotation * t.v0, frame.rotation * t.v1, frame.rotation * t.v2});
        Path4d::SliceSettings settings;
        settings.LayerHeight = 0.5f;
        Path4d::RoughingPlanningResult input;
        for (const RoughingLayer& layer :
             road::openPieceLayers(Path4d::SliceTrianglesByLayer(settings, planning))) {
            // Grows the contours by the tool radius to get the path of the tool's centre. Round
            // joins keep it one radius from the corners, and the 2.0 miter limit has no effect on
            // them.
            for (Clipper2Lib::PathD loop : Clipper2Lib::InflatePaths(
                     layerPaths(layer), kBenchToolRadius, Clipper2Lib::JoinType::Round,
                     Clipper2Lib::EndType::Polygon, 2.0, 6)) {
                // Turns every loop counter-clockwise, holes included. The normal below depends on
                // this: it points to the right of travel, which is outwards only for this
                // direction. An edge from (0, 0) to (1, 0), the bottom of such a loop, gets (0,
                // -1).
                if (Clipper2Lib::Area(loop) < 0)
                    std::reverse(loop.begin(), loop.end());
                // Remembers where this loop begins in the shared pose list, so that it can be
                // closed on its own first pose.
                const std::size_t first = input.Poses.size();
                for (std::size_t i = 0; i < loop.size(); ++i) {
                    const glm::dvec2 a(loop[i].x, loop[i].y);
                    const glm::dvec2 b(loop[(i + 1) % loop.size()].x,
                                       loop[(i + 1) % loop.size()].y);
                    const double length = glm::distance(a, b);
                    // Duplicate points give an edge without a direction, and the normal would
                    // divide by zero.
                    if (length < 1e-9)
                        continue;
                    const glm::dvec2 normal = glm::dvec2(b.y - a.y, a.x - b.x) / length;
                    // Rounding up keeps the spacing at or below 0.1 mm: an edge of 0.25 mm gets
                    // three steps of about 0.083 mm. The edge's end is not added here, because the
                    // next edge begins with it.
                    const int steps = std::max(1, int(std::ceil(length / 0.1)));
                    for (int k = 0; k < steps; ++k) {
                        const glm::dvec2 p = a + (double(k) / steps) * (b - a);
                        ToolPose pose;
                        pose.Slice = layer.Slice;
                        pose.Kind = Path4d::ToolpathKind::Finishing;
                        pose.ToolPosition = pose.ContactPoint =
                            glm::vec3(float(p.x), float(p.y), layer.Height);
                        pose.ToolDirection = glm::vec3(glm::dvec3(normal, 0.0));
                        input.Poses.push_back(pose);
                    }
                }
                // Repeats the loop's first pose so that the last move back to it exists.
                // std::vector allows appending a copy of its own element even when that makes it
                // reallocate.
                input.Poses.push_back(input.Poses[first]);
            }
            layers.push_back(layer);
        }
        input.Layers = layers;
        Path4d::RestPlannerParameters p;
        // One radius serves for tip, shank and roughing tool, the same one that offset the
        // finishing loops above.
        p.ToolTipRadius = p.ToolShankRadius = p.RoughingToolRadius = kBenchToolRadius;
        p.ToolLength = 10.0f;
        p.RoughingStepover = 0.5f;
        p.RoughingSegmentSpacing = 0.2f;
        const Path4d::RoughingPlanningResult offsets =
            Path4d::Planner(p).BuildMiddleOffsets(input, nullptr);
        selection =
            Path4d::MiddleToolThreeSliceData::Select(offsets, {}, kBenchToolRadius, 10.0f, true);
        FourAxis::SetReportSink(previous);
    }

    // Computes the polygons anew on each call, so whether their cost is measured depends on
    // whether the caller makes them inside its timed loop. The result is keyed by slice number,
    // which is how the moves find their polygons.
    Path4d::RestPolygonsByLayer restPolygons() const
    {
        Path4d::RestPolygonsByLayer rest;
        for (const RoughingLayer& layer : layers)
            rest[layer.Slice] = Path4d::RadialEnvelopeRest(layerPaths(layer));
        return rest;
    }
};

// Planned once, on the first call. Both benchmarks fetch it before their timed loops, so slicing
// and planning are never measured.
const CProfileRest& cProfileRest()
{
    static const CProfileRest rest;
    return rest;
}

// Hold the figures of the latest iteration for main to print. One counts segments and the other
// samples, so they are not expected to match.
std::size_t lastSegments = 0, lastInsideSamples = 0;

void BM_BuildIntersections(benchmark::State& state)
{
    const CProfileRest& rest = cProfileRest();
    for (auto _ : state) {
        // Making the rest polygons is part of this time, unlike in the brute-force benchmark. They
        // are passed by address and so must live until the call returns.
        const Path4d::RestPolygonsByLayer polygons = rest.restPolygons();
        const auto out = Path4d::MiddleToolThreeSliceRest::BuildIntersections(
            rest.selection, kBenchToolRadius, &polygons);
        lastSegments = out.Segments.size();
        benchmark::DoNotOptimize(out.Segments.data());
    }
}

// Every cutting move of the finishing path and of each offset loop, sampled
// every 0.01 mm, each sample tested against every kept rest polygon (the
// polygons made once, outside the timing).
void BM_BruteForceSampleClassification(benchmark::State& state)
{
    const CProfileRest& rest = cProfileRest();
    const auto& s = rest.selection;
    const Path4d::RestPolygonsByLayer polygons = rest.restPolygons();
    for (auto _ : state) {
        std::size_t inside = 0;
        const auto classify = [&](const std::vector<ToolPose>& poses) {
            for (std::size_t k = 1; k < poses.size(); ++k) {
                const ToolPose& a = poses[k - 1];
                const ToolPose& b = poses[k];
                // Only a pair of cuts on the same slice and offset level forms a cutting move; the
                // step from one slice or level to the next is no cut and is left out.
                if (a.Slice != b.Slice || a.OffsetLevel != b.OffsetLevel ||
                    a.Motion != PoseMotion::Cut || b.Motion != PoseMotion::Cut)
                    continue;
                const auto found = polygons.find(a.Slice);
                if (found == polygons.end())
                    continue;
                const float length = glm::distance(a.ToolPosition, b.ToolPosition);
                // A move of 0.095 mm gets 10 intervals and so 11 samples, both ends included. A
                // point shared by two consecutive moves is therefore counted in each. A move of no
                // length still gets one interval, which avoids dividing by zero.
                const int samples = std::max(1, int(std::ceil(length / 0.01f)));
                for (int i = 0; i <= samples; ++i) {
                    const glm::vec3 p =
                        glm::mix(a.ToolPosition, b.ToolPosition, float(i) / float(samples));
                    // Each polygon containing the sample flips the answer, so a point inside an
                    // outline and also inside its hole comes out as outside. Polygons under 0.05
                    // square mm are ignored, and a point exactly on an edge does not count as
                    // inside.
                    bool odd = false;
                    for (const auto& polygon : found->second)
                        if (std::fabs(Clipper2Lib::Area(polygon)) >= 0.05 &&
                            Clipper2Lib::PointInPolygon(Clipper2Lib::PointD(p.x, p.y), polygon) ==
                                Clipper2Lib::PointInPolygonResult::IsInside)
                            odd = !odd;
                    inside += odd;
                }
            }
        };
        // The finishing path and the offset loops are separate lists, so no move is formed between
        // the last pose of one and the first of the other.
        classify(s.Result.Poses);
        classify(s.RotaryOffsets);
        lastInsideSamples = inside;
        benchmark::DoNotOptimize(inside);
    }
}

// 200 passes of 200 segments each, random walks over a 60 mm square.
struct PassSet
{
    std::vector<Path4d::RegionPass> passes;
    PassSet()
    {
        // A fixed seed, so every run of the program measures the same passes when built with the
        // same standard library.
        std::mt19937 random(11);
        std::uniform_real_distribution<double> at(0.0, 60.0), step(-0.3, 0.3);
        for (std::size_t p = 0; p < kPasses; ++p) {
            Path4d::RegionPass pass;
            // The box starts inside out, so the first segment's points replace both corners.
            pass.BoundsMin = glm::dvec3(DBL_MAX);
            pass.BoundsMax = glm::dvec3(-DBL_MAX);
            // Heights cycle through 0, 1, 2 and 3, so passes that cross in plan may lie on
            // different levels.
            glm::dvec3 point(at(random), at(random), double(p % 4));
            for (int i = 0; i < 200; ++i) {
                Path4d::RegionSegment s;
                s.Start = point;
                // Each segment starts where the last one ended. A step is at most 0.3 mm along
                // each axis, about 0.42 mm in all; the square bounds only the starting point, and
                // a walk may leave it.
                point += glm::dvec3(step(random), step(random), 0.0);
                s.End = point;
                pass.BoundsMin = glm::min(pass.BoundsMin, glm::min(s.Start, s.End));
                pass.BoundsMax = glm::max(pass.BoundsMax, glm::max(s.Start, s.End));
                pass.Segments.push_back(s);
            }
            // Called once the segments are complete, since a hierarchy built earlier would not
            // cover those added later.
            Path4d::BuildSegmentHierarchy(pass);
            passes.push_back(std::move(pass));
        }
    }
};

// Fetched by both pass benchmarks before timing, so neither measures the walks or the building of
// the hierarchies.
const PassSet& passSet()
{
    static const PassSet set;
    return set;
}

// The pairs found within 1 mm by each method. main prints them side by side, so a disagreement
// between the hierarchy and the plain loop shows in the output.
std::size_t hierarchyNear = 0, loopNear = 0;

void BM_PassDistanceHierarchy(benchmark::State& state)
{
    const auto& passes = passSet().passes;
    for (auto _ : state) {
        std::size_t near = 0;
        // Starting b after a takes each pair once and never compares a pass with itself.
        for (std::size_t a = 0; a < passes.size(); ++a)
            for (std::size_t b = a + 1; b < passes.size(); ++b)
                near += Path4d::PassDistance(passes[a], passes[b], true, 1.0) <= 1.0;
        hierarchyNear = near;
        benchmark::DoNotOptimize(near);
    }
}

// Distance between two segments seen from above; the height is dropped when the points become
// two-dimensional.
double planSegmentsDistance(const Path4d::RegionSegment& p, const Path4d::RegionSegment& q)
{
    const auto pointToSegment = [](glm::dvec2 x, glm::dvec2 a, glm::dvec2 b) {
        const glm::dvec2 d = b - a;
        // The floor of 1e-30 keeps a segment of no length from dividing zero by zero; t is then 0
        // and the distance is taken to its start. Clamping holds the nearest point on the segment.
        const double t = std::clamp(glm::dot(x - a, d) / std::max(glm::dot(d, d), 1e-30), 0.0, 1.0);
        return glm::distance(x, a + t * d);
    };
    const glm::dvec2 p0(p.Start), p1(p.End), q0(q.Start), q1(q.End);
    const auto cross = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
    // The segments cross when each has its ends strictly on opposite sides of the other. For (0,
    // 0) to (2, 2) against (0, 2) to (2, 0) both products are -16, so the result is 0, where the
    // endpoint distances alone would give about 1.41. Touching or collinear segments have a zero
    // product and are settled below.
    if (cross(p1 - p0, q0 - p0) * cross(p1 - p0, q1 - p0) < 0.0 &&
        cross(q1 - q0, p0 - q0) * cross(q1 - q0, p1 - q0) < 0.0)
        return 0.0;
    // When two segments in a plane do not cross, their shortest distance is reached at an end of
    // one of them, so four point tests are enough.
    return std::min({pointToSegment(p0, q0, q1), pointToSegment(p1, q0, q1),
                     pointToSegment(q0, p0, p1), pointToSegment(q1, p0, p1)});
}

void BM_PassDistanceAllSegmentPairs(benchmark::State& state)
{
    const auto& passes = passSet().passes;
    for (auto _ : state) {
        std::size_t near = 0;
        for (std::size_t a = 0; a < passes.size(); ++a)
            for (std::size_t b = a + 1; b < passes.size(); ++b) {
                // Looks at all 40 000 segment pairs of the two passes even once one is within 1
                // mm, about 796 million over the whole run.
                double best = INFINITY;
                for (const auto& p : passes[a].Segments)
                    for (const auto& q : passes[b].Segments)
                        best = std::min(best, planSegmentsDistance(p, q));
                near += best <= 1.0;
            }
        loopNear = near;
        benchmark::DoNotOptimize(near);
    }
}

// 20 000 finishing cuts round a wavy ring and random probes around it.
struct FinishingRing
{
    std::vector<ToolPose> poses;
    std::vector<glm::vec2> probes;
    FinishingRing()
    {
        for (int i = 0; i < 20000; ++i) {
            const float a = float(i) * Math::kTwoPiF / 20000.0f;
            // The radius swings between 27 and 33 in seven waves, so the nearest move cannot be
            // told from a probe's angle alone.
            const float r = 30.0f + 3.0f * std::sin(7.0f * a);
            ToolPose pose;
            pose.ToolPosition = glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f);
            poses.push_back(pose);
        }
        std::mt19937 random(5);
        // The square reaches beyond the ring on every side, so there are probes both inside and
        // outside it.
        std::uniform_real_distribution<float> at(-40.0f, 40.0f);
        for (std::size_t q = 0; q < kNearestQueries; ++q)
            probes.emplace_back(at(random), at(random));
    }
};

const FinishingRing& finishingRing()
{
    static const FinishingRing ring;
    return ring;
}

void BM_NearestFinishingSegmentTree(benchmark::State& state)
{
    const FinishingRing& ring = finishingRing();
    // Built before the timed loop, so the tree's figure covers the queries only.
    const auto index = Path4d::BuildSliceSegmentIndex(ring.poses);
    for (auto _ : state)
        for (const glm::vec2& p : ring.probes)
            benchmark::DoNotOptimize(Path4d::NearestFinishingSegment(index, p.x, p.y));
}

void BM_NearestFinishingSegmentScan(benchmark::State& state)
{
    const FinishingRing& ring = finishingRing();
    for (auto _ : state)
        for (std::size_t q = 0; q < kScanQueries; ++q) {
            // Takes the first probes of the same list the tree is asked about.
            const glm::vec2 p = ring.probes[q];
            float best = INFINITY;
            std::size_t at = 0;
            // Poses c and c + 1 make one move, so 20 000 poses give 19 999 moves; the last pose is
            // not joined to the first.
            for (std::size_t c = 0; c + 1 < ring.poses.size(); ++c) {
                const glm::vec2 a(ring.poses[c].ToolPosition), b(ring.poses[c + 1].ToolPosition);
                const glm::vec2 d = b - a;
                // No guard is needed against a zero length here, as consecutive poses of the ring
                // are distinct points.
                const float t = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
                const glm::vec2 e = a + t * d - p;
                // Comparing squared distances picks the same nearest move without a square root
                // for each one.
                const float squared = glm::dot(e, e);
                if (squared < best) {
                    best = squared;
                    at = c;
                }
            }
            benchmark::DoNotOptimize(at);
        }
}

// As many runs a side as its peer's: three, but one of the pairs'
// distances (ten seconds a run).
BENCHMARK(BM_BuildIntersections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BruteForceSampleClassification)->Unit(benchmark::kMillisecond)->Iterations(3);
// A single run, to match the all-pairs benchmark it is compared with.
BENCHMARK(BM_PassDistanceHierarchy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PassDistanceAllSegmentPairs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NearestFinishingSegmentTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NearestFinishingSegmentScan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double rest = reporter.timeOf("BM_BuildIntersections");
    const double brute = reporter.timeOf("BM_BruteForceSampleClassification");
    if (rest > 0.0 && brute > 0.0)
        std::printf("Rest intersections of %zu slices %.3f ms (%zu segments), brute-force sample "
                    "classification %.3f ms (%zu samples inside), ratio %.4f\n",
                    cProfileRest().layers.size(), rest, lastSegments, brute, lastInsideSamples,
                    rest / brute);
    const double tree = reporter.timeOf("BM_PassDistanceHierarchy");
    const double pairs = reporter.timeOf("BM_PassDistanceAllSegmentPairs");
    if (tree > 0.0 && pairs > 0.0)
        std::printf("Pass distance over %zu pass pairs: hierarchy %.3f ms, all segment pairs "
                    "%.3f ms, ratio %.4f; pairs within 1 mm: %zu and %zu\n",
                    kPasses * (kPasses - 1) / 2, tree, pairs, tree / pairs, hierarchyNear,
                    loopNear);
    const double nearest = reporter.timeOf("BM_NearestFinishingSegmentTree");
    const double scan = reporter.timeOf("BM_NearestFinishingSegmentScan");
    if (nearest > 0.0 && scan > 0.0) {
        // Milliseconds per query, turned into microseconds by the factor of 1000 when printed: 50
        // ms over 100 000 queries is 0.5 us. The ratio uses these figures, not the raw times,
        // because the two sides answer different numbers of queries.
        const double perTree = nearest / double(kNearestQueries);
        const double perScan = scan / double(kScanQueries);
        std::printf("Nearest finishing move among 20000: tree %.3f us, linear scan %.3f us per "
                    "query, ratio %.5f\n",
                    perTree * 1000.0, perScan * 1000.0, perTree / perScan);
        // Per 1 000 queries: the scan answers fewer queries in its run.
        addSummaryRow("1 000 nearest finishing moves, tree vs linear scan", perTree * 1e3,
                      perScan * 1e3, reporter.timings.at("BM_NearestFinishingSegmentTree"),
                      reporter.timings.at("BM_NearestFinishingSegmentScan"));
    }
    // The rows of the run's summary table.
    reporter.summarize("rest intersections vs brute-force sample classification",
                       "BM_BuildIntersections", "BM_BruteForceSampleClassification");
    reporter.summarize("pass distance, segment hierarchy vs all segment pairs",
                       "BM_PassDistanceHierarchy", "BM_PassDistanceAllSegmentPairs");
    return 0;
}
