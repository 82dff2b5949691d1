// The finishing contours' costly steps. The profile contraction on 200
// layers with a window of 15: the shared contractions offset once and kept
// until their second use, beside every contraction offset for each layer
// that needs it. The reachability with collision of one layer against the
// material of three: through the edge tree with profile pruning, without it,
// and a loop over every edge for every atom and direction. Its own main
// prints the times, the peak bytes the cache held and the ratios.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/collision/SegmentDistance.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/CollisionAccessibility.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/ProfileContraction.h"

#include <benchmark/benchmark.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

namespace {

constexpr int kLayers = 200;
// Together with the ball's shank radius of 1.5 this gives the window, 1.5 / 0.1 = 15 layers, which
// is written out as a plain 15 in the contraction call and in the printed text.
constexpr float kLayerHeight = 0.1f;

// A turned part: each layer a 96-point circle whose radius waves along the axis.
const LayerContourMap& benchLayers()
{
    static const LayerContourMap layers = [] {
        LayerContourMap out;
        for (int i = 0; i < kLayers; ++i) {
            const float z = float(i) * kLayerHeight;
            // The radius swings between 8 and 12 with a period of about 90 layers, so the 200
            // layers hold a little over two waves and neighbouring layers differ slightly.
            const float radius = 10.0f + 2.0f * std::sin(float(i) * 0.07f);
            std::vector<glm::vec3> circle;
            for (int k = 0; k < 96; ++k) {
                const float a = float(k) * Math::kTwoPiF / 96.0f;
                circle.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
            }
            out[i] = {circle};
        }
        return out;
    }();
    return layers;
}

ToolGeometry benchBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 3.0;
    tool.shankDiameter = 3.0; // shank radius 1.5 at 0.1 per layer: a window of 15
    tool.overallLength = 50.0;
    tool.cuttingLength = 20.0;
    return tool;
}

// Runs the contraction quietly and returns the peak bytes its report names.
double contractOnce(bool reuse)
{
    double peak = 0.0;
    // The sink replaces the normal output while the contraction runs, so printing does not disturb
    // the timing, and it picks the peak out of the text. Texts that don't match are dropped; if
    // none matches, the peak stays 0.
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([&](FourAxis::ReportStream, const std::string& text) {
            // Compiled once and kept, so repeated reports and iterations don't pay for building
            // the expression again.
            static const std::regex pattern("peak_live_bytes=([0-9]+)");
            std::smatch match;
            if (std::regex_search(text, match, pattern))
                peak = std::stod(match[1].str());
        });
    // Both benchmarks make this same call and differ only in the last argument.
    const LayerContourMap out = FourAxisContours::ContractByToolProfile(
        benchLayers(), 15, benchBall(), nullptr, nullptr, kLayerHeight, reuse);
    benchmark::DoNotOptimize(out);
    // The sink holds a reference to the local peak, so the previous one must be back in place
    // before this function returns.
    FourAxis::SetReportSink(previous);
    return peak;
}

void BM_ContractByToolProfileReuse(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state)
        peak = contractOnce(true);
    // The peak of the last iteration. Main does not read this counter but asks contractOnce for
    // the value again.
    state.counters["peak_bytes"] = peak;
}

void BM_ContractByToolProfileNoReuse(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state)
        peak = contractOnce(false);
    state.counters["peak_bytes"] = peak;
}

// One layer of 360 atoms round a circle of radius 10, facing out, and the
// material of its slice and the two beside it as edges.
struct AccessLayer
{
    // The atoms whose directions are sought: one contour at z = 0. The benchmarks copy it before
    // they write results into it.
    FourAxisContours::LayerAtoms layer;
    FourAxisContours::LayerAtoms material;
    // Built over the edges of the material, not over the atoms of the layer.
    FourAxisContours::AtomTree tree;
};

// Makes one edge between two angles in radians. The normal points straight out from the axis
// through the edge's midpoint and ignores the slope of the wave. The tool point lies 0.1 beyond
// the contact, equal to the tool's tip radius: for one degree at radius 10 the contact is about
// 9.9996 from the axis and the tool point about 10.0996.
FourAxisContours::ContourAtom accessEdge(float a0, float a1, float radius, float z)
{
    FourAxisContours::ContourAtom atom;
    atom.startPoint = {radius * std::cos(a0), radius * std::sin(a0), z};
    atom.endPoint = {radius * std::cos(a1), radius * std::sin(a1), z};
    atom.contactPoint = 0.5f * (atom.startPoint + atom.endPoint);
    atom.normal = glm::normalize(glm::vec3(atom.contactPoint.x, atom.contactPoint.y, 0.0f));
    atom.toolPoint = atom.contactPoint + 0.1f * atom.normal;
    return atom;
}

const AccessLayer& accessLayer()
{
    static const AccessLayer built = [] {
        AccessLayer out;
        std::vector<FourAxisContours::ContourAtom> atoms;
        for (int i = 0; i < 360; ++i) {
            const float a0 = float(i) * Math::kRadPerDegF, a1 = float(i + 1) * Math::kRadPerDegF;
            // The wave moves the radius between 9.4 and 10.6, about eleven times round the circle,
            // so there are hollows where the wider shank can meet the material beside the atom.
            const float wave = 0.6f * std::sin(float(i) * 0.2f);
            atoms.push_back(accessEdge(a0, a1, 10.0f + wave, 0.0f));
        }
        out.layer.contours = {atoms};
        out.material.contours.resize(3);
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 360; ++i) {
                const float a0 = float(i) * Math::kRadPerDegF,
                            a1 = float(i + 1) * Math::kRadPerDegF;
                // The slice number shifts the wave by one radian per slice, so the three outlines
                // differ. The slices lie at z = -0.5, 0 and 0.5, and the middle one shares the
                // atoms' height but not their wave: at i = 0 the atom's radius is 10 and the
                // material's about 10.5.
                const float wave = 0.6f * std::sin(float(i) * 0.2f + float(s));
                out.material.contours[std::size_t(s)].push_back(
                    accessEdge(a0, a1, 10.0f + wave, 0.5f * float(s - 1)));
            }
        // The tree is built last, when the material has all its edges.
        FourAxisContours::BuildAtomTree(out.tree, out.material);
        return out;
    }();
    return built;
}

ToolGeometry accessTool()
{
    ToolGeometry tool;
    tool.kind = 3;
    tool.tipDiameter = 0.2;
    tool.shankDiameter = 6.0;
    tool.overallLength = 50.0;
    tool.cuttingLength = 20.0;
    // At 15 degrees the radius grows from 0.1 to 3.0 over about 10.8 mm, so both the taper and the
    // full shank lie within the reach of 20 mm.
    tool.taperHalfAngle = 15.0;
    return tool;
}

FourAxisContours::FinishPlanner accessPlanner(bool pruning)
{
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = accessTool();
    p.collision_tool = accessTool();
    p.layer_height_mm = 0.5f;
    p.atomic_spacing_mm = 0.17f;
    // The tip and shank radii repeat half the diameters in accessTool, 0.2 and 6.0. The reach
    // below also has to match the 20.0f passed when the collision profiles are built.
    p.tool_tip_radius_mm = 0.1f;
    p.tool_shank_radius_mm = 3.0f;
    p.tool_length_mm = 40.0f;
    p.reach_length_mm = 20.0f;
    p.profile_pruning = pruning;
    return FourAxisContours::FinishPlanner(p);
}

void BM_CollisionAccessibility(benchmark::State& state)
{
    // The argument selects the pruning: 1 is with it, 0 without. Planner and profile are made
    // before the loop, so their cost is not timed.
    const FourAxisContours::FinishPlanner planner = accessPlanner(state.range(0) != 0);
    const auto profile =
        FourAxisContours::BuildTaperedCollisionProfile(accessTool(), 20.0f, 0.0001f);
    FourAxisContours::CollisionTreeCounters counters;
    for (auto _ : state) {
        // The computation writes into the layer, so each iteration starts from a new copy. The
        // copy is timed here and in the loop over all edges alike.
        FourAxisContours::LayerAtoms layer = accessLayer().layer;
        // Reset here so that the counters reported afterwards describe a single pass, however many
        // iterations the library chooses.
        counters = {};
        FourAxisContours::ComputeCollisionAccessibility(layer, accessLayer().tree, planner, profile,
                                                        &counters);
        benchmark::DoNotOptimize(layer);
    }
    state.counters["exact_tests"] = double(counters.exactTests);
    state.counters["pruned"] = double(counters.prunedNodes);
}

// The parts of an edge next to the atom that lie outside its exclusion sphere.
bool outsideSphereHits(const FourAxisContours::ContourAtom& edge,
                       const FourAxisContours::CollisionTraversalContext& context)
{
    const glm::vec3 d = edge.endPoint - edge.startPoint;
    const glm::vec3 f = edge.startPoint - context.atom->contactPoint;
    const float a = glm::dot(d, d);
    // An edge shorter than about a millionth has no usable direction, and the divisions by a below
    // would blow up. It counts as no hit.
    if (a <= 1e-12f)
        return false;
    const float b = 2.0f * glm::dot(f, d), c = glm::dot(f, f) - context.exclusionRadiusSquared;
    // Where the line misses the sphere or just touches it, the clamp makes both crossings equal.
    // The two pieces then meet and together still cover the whole edge.
    const float root = std::sqrt(std::max(b * b - 4.0f * a * c, 0.0f));
    const float lo = (-b - root) / (2.0f * a), hi = (-b + root) / (2.0f * a);
    // Crossings beyond the ends are pulled back to 0 or 1. For an edge wholly inside the sphere
    // the pieces shrink to its two end points.
    const float u = lo < 0.0f ? 0.0f : std::min(lo, 1.0f);
    const float w = hi < 0.0f ? 0.0f : std::min(hi, 1.0f);
    return FourAxisContours::SegmentPieceHits(edge, context, 0.0f, u) ||
           FourAxisContours::SegmentPieceHits(edge, context, w, 1.0f);
}

// The same answer without the tree: every edge for every atom and direction,
// the edges next to the atom tested outside the exclusion sphere.
void BM_CollisionAccessibilityAllEdges(benchmark::State& state)
{
    const FourAxisContours::FinishPlanner planner = accessPlanner(false);
    const auto profile =
        FourAxisContours::BuildTaperedCollisionProfile(accessTool(), 20.0f, 0.0001f);
    const FourAxisContours::PlannerParameters& p = planner.Parameters();
    const FourAxisContours::DirectionTable& table =
        FourAxisContours::FinishDirectionTable(p.reach_length_mm);
    // The radius round the contact point in which the atom's own slice is left out: 1.1 x 0.1 =
    // 0.11 here, with a floor of 0.01 for very small tips.
    const float exclusion = std::max(1.1f * p.tool_tip_radius_mm, 0.01f);
    const float margin = p.tool_shank_radius_mm - p.collision_allowance_mm;
    for (auto _ : state) {
        FourAxisContours::LayerAtoms layer = accessLayer().layer;
        for (FourAxisContours::ContourAtom& atom : layer.contours[0]) {
            // Starts all false, so the directions skipped below as lying in or behind the surface
            // stay unreachable.
            FourAxisContours::DirectionFlags flags{};
            for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k) {
                const FourAxisContours::ToolDirection& d = table[std::size_t(k)];
                if (glm::dot(atom.normal, d.direction) <= 1e-4f)
                    continue;
                // The query depends on the tool point and the direction, so it is made anew for
                // each pair.
                const FourAxisContours::ProfileQuery query = FourAxisContours::MakeProfileQuery(
                    *profile, atom.toolPoint, d.direction, margin);
                FourAxisContours::CollisionTraversalContext context;
                context.atom = &atom;
                context.planner = &planner;
                context.exclusionRadiusSquared = exclusion * exclusion;
                // The context keeps plain pointers to the profile, the query and the atom, so it
                // must not be used beyond this pass of the loop. The profile has to hold a value
                // here.
                context.profile = &*profile;
                context.query = &query;
                bool clear = true;
                for (const auto& edges : accessLayer().material.contours) {
                    for (const FourAxisContours::ContourAtom& edge : edges) {
                        // The slices are 0.5 apart and the tolerance is 0.005, so only the middle
                        // slice qualifies.
                        const bool sameSlice =
                            std::fabs(edge.contactPoint.z - atom.contactPoint.z) <= 0.005f;
                        // Giving the contact point twice makes a segment of no length, so this
                        // measures from a point to the edge. The result is compared with the
                        // squared radius and must therefore be a squared distance.
                        const float near = ToolCollision::ClosestPointsBetweenSegments(
                            atom.contactPoint, atom.contactPoint, edge.startPoint, edge.endPoint);
                        // Only edges of the same slice that come near the contact are clipped to
                        // the sphere. The others, including close ones in the slices above and
                        // below, are tested whole.
                        const bool hit =
                            sameSlice && near <= context.exclusionRadiusSquared
                                ? outsideSphereHits(edge, context)
                                : FourAxisContours::ProfileHitsSegment(
                                      edge, query, glm::min(edge.startPoint, edge.endPoint),
                                      glm::max(edge.startPoint, edge.endPoint));
                        if (hit) {
                            clear = false;
                            break;
                        }
                    }
                    // The break above leaves only the current slice; this one ends the search
                    // through the remaining slices.
                    if (!clear)
                        break;
                }
                flags[std::size_t(k)] = clear;
            }
            // Stores the answer as arcs on the atom, so this benchmark pays for that conversion
            // too.
            atom.arcs = FourAxisContours::DirectionArcsFromFlags(flags);
        }
        benchmark::DoNotOptimize(layer);
    }
}

} // namespace

BENCHMARK(BM_ContractByToolProfileReuse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContractByToolProfileNoReuse)->Unit(benchmark::kMillisecond)->UseRealTime();
// The arguments become part of the names, which main looks up as BM_CollisionAccessibility/1 and
// /0.
BENCHMARK(BM_CollisionAccessibility)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionAccessibilityAllEdges)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchLayers(); // built before any run is timed
    // The material and its tree are built here too, or the first reachability run would include
    // them in its time.
    accessLayer();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reuse = reporter.timeOf("BM_ContractByToolProfileReuse");
    const double direct = reporter.timeOf("BM_ContractByToolProfileNoReuse");
    // The printed peak comes from one more contraction with reuse, run after the benchmarks and
    // outside their times. The times are in milliseconds, so dividing by 1e3 gives seconds.
    if (reuse > 0.0 && direct > 0.0)
        std::printf("Profile contraction, %d layers, window 15: reuse %.3f s (peak %.0f B held), "
                    "no reuse %.3f s; no reuse / reuse = %.2f\n",
                    kLayers, reuse / 1e3, contractOnce(true), direct / 1e3, direct / reuse);
    const double pruned = reporter.timeOf("BM_CollisionAccessibility/1");
    const double unpruned = reporter.timeOf("BM_CollisionAccessibility/0");
    const double loop = reporter.timeOf("BM_CollisionAccessibilityAllEdges");
    // Printed only when all three variants have run. The 1080 edges are three slices of 360, and
    // both ratios are relative to the pruned tree, so a value above 1 means the pruned tree was
    // faster.
    if (pruned > 0.0 && unpruned > 0.0 && loop > 0.0)
        std::printf("Reachability with collision, 360 atoms against 1080 edges: pruned %.2f ms, "
                    "unpruned %.2f ms, every edge %.2f ms; unpruned / pruned = %.2f, every edge / "
                    "pruned = %.2f\n",
                    pruned, unpruned, loop, unpruned / pruned, loop / pruned);
    // The rows of the run's summary table.
    reporter.summarize("profile contraction with reuse vs each layer offset anew",
                       "BM_ContractByToolProfileReuse", "BM_ContractByToolProfileNoReuse");
    reporter.summarize("reachability with collision, pruned tree vs every edge",
                       "BM_CollisionAccessibility/1", "BM_CollisionAccessibilityAllEdges");
    benchmark::Shutdown();
    return 0;
}
