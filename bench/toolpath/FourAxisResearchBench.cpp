// The research planners' costly steps. The exhaustive endpoint tour (with
// its expansion budget) on n = 8 to 30 segments laid round a circle, beside
// a Held-Karp dynamic programme over the same oriented ends for n up to 20
// whose optimum the tour must match; ConnectMdsSegments over the stepped
// shaft on one thread and on every core; and the whole-mesh Plan over a
// 20 000-triangle stepped shaft with the tour and the closed-contour
// connector, on one thread and on every core, with the sweep splitting,
// connection and repair of its layers timed on their own. Its own main
// prints the times, the two tour costs and the ratios.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/EndpointTour.h"
#include "toolpath/fouraxis/research/LayerCombination.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ShortMdsClusters.h"
#include "toolpath/fouraxis/research/UnsafeMotionRepair.h"
#include "toolpath/fouraxis/research/WholeMeshPlan.h"

#include "tests/support/fouraxis/ContourPlanners.h"
#include "tests/support/fouraxis/FourAxisShapes.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace research = FourAxisResearch;

// n short segments round a circle of radius 50, each a chord of a tenth of
// its share of the turn, shuffled so the component order is not the
// circle's; a move costs the distance from one end to the next start.
research::EndpointGraph circleGraph(int n)
{
    // Holds each component's place on the circle: component k lies at angle order[k] times the
    // share.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    // Seeding with n gives the same graph on every call for that n, so the exhaustive tour and the
    // dynamic programme solve the same problem and their costs can be compared.
    std::mt19937 random(static_cast<unsigned>(n));
    // Starts at the second entry, so component 0 keeps place 0 on the circle. This needs n to be
    // at least 1.
    std::shuffle(order.begin() + 1, order.end(), random);
    std::vector<glm::vec2> starts, ends;
    for (int k = 0; k < n; ++k) {
        // With n = 8 the share is 45 degrees, so each segment spans 4.5 degrees and 40.5 degrees
        // remain before the next one.
        const float share = Math::kTwoPiF / float(n);
        const float a = share * float(order[std::size_t(k)]);
        starts.emplace_back(50.0f * std::cos(a), 50.0f * std::sin(a));
        ends.emplace_back(50.0f * std::cos(a + 0.1f * share), 50.0f * std::sin(a + 0.1f * share));
    }
    research::EndpointGraph graph;
    graph.component_count = std::uint64_t(n);
    // The poses are only sized, not filled in; the costs come from the edges below.
    graph.component_poses.resize(std::size_t(n));
    // Each component has two nodes: 2k runs it from start to end, 2k + 1 from end to start. Eight
    // components give 16 nodes and a 256-entry edge table, indexed by from * nodes + to.
    const std::size_t nodes = 2 * std::size_t(n);
    graph.edges.resize(nodes * nodes);
    // A reversed segment is entered at its end and left at its start, so these two helpers swap
    // the arrays for odd nodes.
    const auto startOf = [&](std::size_t node) {
        return node % 2 ? ends[node / 2] : starts[node / 2];
    };
    const auto endOf = [&](std::size_t node) {
        return node % 2 ? starts[node / 2] : ends[node / 2];
    };
    for (std::size_t from = 0; from < nodes; ++from)
        for (std::size_t to = 0; to < nodes; ++to) {
            // Edges between the two orientations of one component stay empty, so a tour cannot
            // visit it twice. A lone component is the exception, since its tour can only close on
            // itself.
            if (n > 1 && from / 2 == to / 2)
                continue;
            research::PoseJoin join;
            join.ok = true;
            join.length_mm = glm::length(startOf(to) - endOf(from));
            graph.edges[from * nodes + to] = join;
        }
    return graph;
}

// An absent edge costs infinity, so a minimum never prefers it and the callers need no separate
// test.
float edgeCost(const research::EndpointGraph& g, std::size_t from, std::size_t to)
{
    const auto& e = g.edges[from * 2 * g.component_count + to];
    return e ? e->length_mm : std::numeric_limits<float>::infinity();
}

// The optimum closed tour from component 0 over every other component,
// each in either orientation: the cheapest path over each subset ending in
// each oriented end, closed back to 0's start.
float heldKarp(const research::EndpointGraph& g)
{
    const int n = int(g.component_count);
    const int others = n - 1;
    // One bit for each component other than 0, with bit j standing for component j + 1. For n = 20
    // that is 524 288 subsets of 38 ends, about 80 MB of floats, and each further component more
    // than doubles it.
    const std::size_t subsets = std::size_t(1) << others;
    const std::size_t ends = 2 * std::size_t(others);
    float best = std::numeric_limits<float>::infinity();
    // Component 0 is fixed as the start because a closed tour can be cut anywhere. Its orientation
    // still matters, so both are tried, and each closes back to the same oriented node it left
    // from.
    for (std::size_t first = 0; first < 2; ++first) {
        // cost[subset][end]: from 0 (orientation `first`) through subset,
        // ending in oriented end `end` (of component end / 2 + 1).
        std::vector<float> cost(subsets * ends, std::numeric_limits<float>::infinity());
        // Seeds the subsets of one component with the direct move from component 0. For j = 2 and
        // d = 1 the subset is 4, the end is 5 and the graph node is 7.
        for (int j = 0; j < others; ++j)
            for (std::size_t d = 0; d < 2; ++d)
                cost[(std::size_t(1) << j) * ends + 2 * std::size_t(j) + d] =
                    edgeCost(g, first, 2 * std::size_t(j + 1) + d);
        // Ascending order is enough: adding a component sets a new bit and gives a larger number,
        // so every path into subset s has been tried before s is read.
        for (std::size_t s = 1; s < subsets; ++s)
            for (std::size_t e = 0; e < ends; ++e) {
                const float here = cost[s * ends + e];
                // Skips states no path has reached and ends whose component is not in the subset.
                // The shift binds tighter than the mask, so this tests bit e / 2 of s.
                if (!(here < std::numeric_limits<float>::infinity()) || !(s >> (e / 2) & 1))
                    continue;
                for (int j = 0; j < others; ++j) {
                    if (s >> j & 1)
                        continue;
                    const std::size_t next = s | (std::size_t(1) << j);
                    for (std::size_t d = 0; d < 2; ++d) {
                        const std::size_t to = 2 * std::size_t(j) + d;
                        // Ends are numbered without component 0, which owns graph nodes 0 and 1,
                        // so 2 is added to turn an end into its node.
                        const float c = here + edgeCost(g, e + 2, to + 2);
                        float& slot = cost[next * ends + to];
                        slot = std::min(slot, c);
                    }
                }
            }
        // The last subset has every bit set, so these paths visit every component; the added edge
        // returns to the starting node. For n = 8 it is subset 127.
        for (std::size_t e = 0; e < ends; ++e)
            best = std::min(best, cost[(subsets - 1) * ends + e] + edgeCost(g, e + 2, first));
    }
    return best;
}

// Adds up the same edge table that heldKarp reads, so the two totals are directly comparable. The
// modulo makes the last step pay for the return to the first; an empty tour costs 0.
float tourCost(const research::EndpointGraph& g, const std::vector<research::TourStep>& tour)
{
    float cost = 0.0f;
    for (std::size_t k = 0; k < tour.size(); ++k)
        cost += edgeCost(g, CoarsePath4d::NodeNumber(tour[k]),
                         CoarsePath4d::NodeNumber(tour[(k + 1) % tour.size()]));
    return cost;
}

// Keyed by the number of segments, and filled by the benchmarks for main to compare once they have
// run.
std::map<int, float> exhaustiveCosts, heldKarpCosts;

void BM_ExhaustiveTour(benchmark::State& state)
{
    const research::EndpointGraph graph = circleGraph(int(state.range(0)));
    for (auto _ : state) {
        const auto tour = research::SolveEndpointTspExhaustive(graph);
        benchmark::DoNotOptimize(tour);
        // A cost of -1 marks a size for which the solver returned no tour. Real costs are sums of
        // lengths and cannot be negative.
        exhaustiveCosts[int(state.range(0))] = tour ? tourCost(graph, *tour) : -1.0f;
    }
}
BENCHMARK(BM_ExhaustiveTour)->DenseRange(8, 30, 2)->Unit(benchmark::kMillisecond);

void BM_HeldKarpTour(benchmark::State& state)
{
    const research::EndpointGraph graph = circleGraph(int(state.range(0)));
    for (auto _ : state) {
        const float cost = heldKarp(graph);
        benchmark::DoNotOptimize(cost);
        heldKarpCosts[int(state.range(0))] = cost;
    }
}
// Stops at 20 where the exhaustive tour goes on to 30: each step of two segments multiplies the
// subsets by four, and the table's memory by slightly more.
BENCHMARK(BM_HeldKarpTour)->DenseRange(8, 20, 2)->Unit(benchmark::kMillisecond);

// A function static, so the mesh is built once. main asks for it before the benchmarks run, which
// keeps its construction out of their times.
const FourAxisContours::TriangleMesh& steppedShaft()
{
    static const FourAxisContours::TriangleMesh mesh = [] {
        FourAxisContours::TriangleMesh m;
        m.triangles = brenwick::test::fouraxis::shaftTriangles(
            brenwick::test::fouraxis::steppedShaftShape(96));
        m.vertices = brenwick::test::fouraxis::cornerSoup(m.triangles);
        return m;
    }();
    return mesh;
}

FourAxisContours::MiddlePlanner shaftPlanner()
{
    return FourAxisContours::MiddlePlanner(brenwick::test::fouraxis::ballAlongXParameters(1.0f));
}

std::size_t shaftPoses = 0;

void BM_ConnectMdsSegments(benchmark::State& state)
{
    // An argument of 0 stands for as many threads as there are processors.
    const int threads = state.range(0) == 0 ? omp_get_num_procs() : int(state.range(0));
    // The OpenMP thread count outlives this function, so the former value is kept and put back
    // below; otherwise the next benchmark would inherit it.
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    // Reports are discarded while timing, so printing does not enter the measurement. The former
    // sink is restored after the loop.
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    const FourAxisContours::MiddlePlanner planner = shaftPlanner();
    for (auto _ : state) {
        const FourAxisContours::PlanningResult r =
            FourAxisResearch::ConnectMdsSegments(planner, steppedShaft());
        shaftPoses = r.tool_poses.size();
        benchmark::DoNotOptimize(r);
    }
    FourAxis::SetReportSink(previous);
    omp_set_num_threads(before);
    // Records the real thread count, which the benchmark's name hides when the argument is 0.
    state.counters["threads"] = threads;
}
// Wall time is the measure that shows a gain from threads; the processor time of the calling
// thread would leave out what the other workers do.
BENCHMARK(BM_ConnectMdsSegments)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stepped shaft with as many facets round as make about 20 000
// triangles.
const FourAxisContours::TriangleMesh& twentyThousandShaft()
{
    static const FourAxisContours::TriangleMesh mesh = [] {
        // The facet count is scaled in proportion from a 96-facet probe. If the probe had 1920
        // triangles, 20 000 * 96 / 1920 would give 1000 facets. Rounding, and any triangles that
        // do not grow with the facets, make the result approximate.
        const std::size_t probe = brenwick::test::fouraxis::shaftTriangles(
                                      brenwick::test::fouraxis::steppedShaftShape(96))
                                      .size();
        const int facets = int(std::lround(20000.0 * 96.0 / double(probe)));
        FourAxisContours::TriangleMesh m;
        m.triangles = brenwick::test::fouraxis::shaftTriangles(
            brenwick::test::fouraxis::steppedShaftShape(facets));
        m.vertices = brenwick::test::fouraxis::cornerSoup(m.triangles);
        return m;
    }();
    return mesh;
}

// Shared by BM_Plan and phasesOf, so the phases are timed under the same parameters as the plan
// they are compared with.
FourAxisContours::MiddlePlanner planPlanner(std::int32_t strategy)
{
    FourAxisContours::PlannerParameters p = brenwick::test::fouraxis::ballAlongXParameters(2.0f);
    p.connection_strategy = strategy;
    p.retract_distance_mm = 10.0f;
    return FourAxisContours::MiddlePlanner(p);
}

// Keyed by strategy alone, so the run with every core, registered after the one-thread run,
// replaces its result. phasesOf then works on whichever plan was stored last.
std::map<std::int32_t, FourAxisContours::PlanningResult> planResults;

// range(0): the strategy; range(1): threads, 0 for every core.
void BM_Plan(benchmark::State& state)
{
    const std::int32_t strategy = std::int32_t(state.range(0));
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const FourAxis::ReportSink previous =
        FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    const FourAxisContours::MiddlePlanner planner = planPlanner(strategy);
    for (auto _ : state) {
        FourAxisContours::PlanningResult r = FourAxisResearch::Plan(planner, twentyThousandShaft());
        benchmark::DoNotOptimize(r);
        // Kept for main, which needs the layers and segments again after the benchmarks are done.
        // The move avoids copying the whole plan inside the timed loop.
        planResults[strategy] = std::move(r);
    }
    FourAxis::SetReportSink(previous);
    omp_set_num_threads(before);
    state.counters["threads"] = threads;
}
// One iteration per case, since each run plans the whole mesh.
BENCHMARK(BM_Plan)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Milliseconds summed over all layers of one plan.
struct PhaseMillis
{
    double split = 0.0, connect = 0.0, repair = 0.0;
};

// Uses the steady clock because it never jumps backwards, so a difference cannot turn negative
// when the system time is adjusted.
double millisSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The three per-slice phases of Plan run again, one layer after another,
// over the layers and segments a plan left (reachability already found).
PhaseMillis phasesOf(std::int32_t strategy, const FourAxisContours::PlanningResult& r)
{
    namespace research = FourAxisResearch;
    const FourAxisContours::MiddlePlanner planner = planPlanner(strategy);
    PhaseMillis m;
    for (std::size_t i = 0; i < r.layers.size(); ++i) {
        // A working copy, so the steps below cannot alter the stored plan. Copying and filtering
        // come before the first clock reading and count towards no phase.
        FourAxisContours::LayerAtoms layer = r.layers[i];
        FourAxisContours::MdsFilterResult filtered;
        research::FilterShortMdsSegments(filtered, layer, r.layer_segments[i], planner);
        auto start = std::chrono::steady_clock::now();
        const std::vector<FourAxisContours::MdsSegment> pieces =
            research::SplitUnsafeSweeps(layer, filtered.kept, planner);
        m.split += millisSince(start);
        // The clock is read anew after each phase, so the three intervals do not overlap and their
        // sum can be set against the whole plan.
        start = std::chrono::steady_clock::now();
        std::vector<FourAxisContours::MdsPose> chain =
            research::ConnectLayerSegments(layer, pieces, planner, true);
        m.connect += millisSince(start);
        start = std::chrono::steady_clock::now();
        // A chain needs two poses to contain a motion, so shorter ones skip the repair.
        // Reorienting edits the chain in place and comes first; the replacement then works on the
        // reoriented chain and returns a new one.
        if (chain.size() >= 2) {
            research::ReorientUnsafeMotions(chain, layer, planner);
            chain = research::ReplaceUnsafeMotions(chain, layer, planner);
        }
        m.repair += millisSince(start);
        benchmark::DoNotOptimize(chain);
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the static mesh now, so that the first benchmark to use it does not pay for it.
    steppedShaft();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Sizes above 20 have no Held-Karp cost and get the shorter line. The names looked up are the
    // benchmark's name, a slash and its argument, such as BM_ExhaustiveTour/20.
    for (const auto& [n, cost] : exhaustiveCosts) {
        const auto hk = heldKarpCosts.find(n);
        const double tour = reporter.timeOf("BM_ExhaustiveTour/" + std::to_string(n));
        if (hk == heldKarpCosts.end()) {
            std::printf("Endpoint tour n=%d: exhaustive %.3f ms, cost %.4f\n", n, tour, cost);
            continue;
        }
        const double dp = reporter.timeOf("BM_HeldKarpTour/" + std::to_string(n));
        // The costs may differ by a thousandth of the Held-Karp cost, because floats added in
        // another order round differently: at a cost of 300 a gap of 0.3 still prints as equal. A
        // missing tour's -1 prints as different.
        std::printf("Endpoint tour n=%d: exhaustive %.3f ms, Held-Karp %.3f ms (Held-Karp / "
                    "exhaustive = %.2f); costs %.4f and %.4f: %s\n",
                    n, tour, dp, dp / tour, cost, hk->second,
                    std::fabs(cost - hk->second) <= 1e-3f * hk->second ? "equal" : "DIFFERENT");
    }
    // The suffix is the benchmark's argument, so /0 is the run on every core.
    const double one = reporter.timeOf("BM_ConnectMdsSegments/1");
    const double all = reporter.timeOf("BM_ConnectMdsSegments/0");
    if (one > 0.0 && all > 0.0)
        std::printf("ConnectMdsSegments on the stepped shaft (%zu poses): 1 thread %.1f ms, %d "
                    "threads %.1f ms; 1 thread / all = %.2f\n",
                    shaftPoses, one, omp_get_num_procs(), all, one / all);
    for (const std::int32_t strategy : {0, 1}) {
        // A strategy whose benchmark was filtered out on the command line has no stored plan and
        // is passed over.
        const auto found = planResults.find(strategy);
        if (found == planResults.end())
            continue;
        const std::string name = "BM_Plan/" + std::to_string(strategy);
        const double planOne = reporter.timeOf(name + "/1");
        const double planAll = reporter.timeOf(name + "/0");
        // The phases are run here, after all benchmarks, so they add nothing to the reported plan
        // times.
        const PhaseMillis m = phasesOf(strategy, found->second);
        std::printf("Plan on the stepped shaft (%zu triangles, strategy %d, %zu layers, %zu "
                    "poses): 1 thread %.1f ms, %d threads %.1f ms; 1 thread / all = %.2f; on "
                    "one thread sweep splitting %.1f ms, connection %.1f ms, repair %.1f ms "
                    "(%.0f%% of the one-thread whole)\n",
                    twentyThousandShaft().triangles.size(), strategy, found->second.layers.size(),
                    found->second.tool_poses.size(), planOne, omp_get_num_procs(), planAll,
                    planAll > 0.0 ? planOne / planAll : 0.0, m.split, m.connect, m.repair,
                    planOne > 0.0 ? 100.0 * (m.split + m.connect + m.repair) / planOne : 0.0);
    }
    // The row of the run's summary table: the largest tour both solve; the
    // planners' whole runs compare only their own thread counts.
    reporter.summarize("endpoint tour of 20 segments, exhaustive vs Held-Karp",
                       "BM_ExhaustiveTour/20", "BM_HeldKarpTour/20");
    benchmark::Shutdown();
    return 0;
}
