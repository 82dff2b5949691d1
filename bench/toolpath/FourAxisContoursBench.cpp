// The contour engine's two hot spots. The tool-tip compensation's offset at
// precision 6 with the explicit arc tolerance 0.0005 (grid units), through
// the Clipper2 layer and through raw Clipper 1 on the scaled ring, at the
// smallest and a large distance; and the reachability of a 5 000-atom layer
// through the atom tree and through a loop over all atoms (run on the first
// atoms only and compared per atom). Its own main prints vertices per turn,
// times, ratios and the agreement of the two reachability answers.

#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <benchmark/benchmark.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// On the circle of radius 20 below, neighbouring vertices are about 0.0126 apart, so the input is
// already a fine polygon before any rounding of its corners.
constexpr int kRingVertices = 10000;
constexpr double kArcTolerance = 0.0005;
// The results index the first atoms of contour 0 unchecked, so the layer must have at least this
// many.
constexpr std::size_t kLoopAtoms = 100;

Clipper2Lib::PathD benchRing()
{
    Clipper2Lib::PathD ring;
    for (int i = 0; i < kRingVertices; ++i) {
        const double a = 2.0 * Math::kPi * i / kRingVertices;
        // The first point is not repeated at the end; the polygon end type closes the ring.
        ring.push_back({20.0 * std::cos(a), 20.0 * std::sin(a)});
    }
    return ring;
}

// Keyed by the benchmark argument, the distance in micrometres. The benchmarks fill them after
// their loops and main looks up the same keys, so the arguments registered below and main's list
// must agree.
std::map<long, std::size_t> layerVertices, clipper1Vertices;

void BM_LayerInflate(benchmark::State& state)
{
    const Clipper2Lib::PathsD ring{benchRing()};
    // Benchmark arguments are integers, so the distance is passed in thousandths: 102 becomes
    // 0.102 and 3000 becomes 3.0.
    const double delta = double(state.range(0)) / 1000.0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        const Clipper2Lib::PathsD out =
            Clipper2Lib::InflatePaths(ring, delta, Clipper2Lib::JoinType::Round,
                                      Clipper2Lib::EndType::Polygon, 2.0, 6, kArcTolerance);
        // Growing a convex ring outwards leaves one outline, so the first path is the full turn.
        // An empty result is recorded as 0 vertices.
        vertices = out.empty() ? 0 : out[0].size();
        benchmark::DoNotOptimize(out);
    }
    layerVertices[long(state.range(0))] = vertices;
    state.counters["vertices_per_turn"] = double(vertices);
}

void BM_Clipper1Inflate(benchmark::State& state)
{
    ClipperLib::Path scaled;
    // Clipper 1 works on integers, so the ring is scaled by 1e6 and rounded, 20.0 becoming 20 000
    // 000. This is done before the loop and is not part of Clipper 1's time.
    for (const Clipper2Lib::PointD& p : benchRing())
        scaled.emplace_back(std::llround(p.x * 1e6), std::llround(p.y * 1e6));
    const double delta = double(state.range(0)) / 1000.0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        // A new offset object is made for each iteration, because added paths pile up in it. The
        // tolerance is not scaled like the coordinates, so it is a fraction of one grid unit.
        ClipperLib::ClipperOffset offset(2.0, kArcTolerance);
        offset.AddPath(scaled, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        // The distance needs the same factor as the ring: 0.102 becomes 102 000 grid units.
        offset.Execute(out, delta * 1e6);
        vertices = out.empty() ? 0 : out[0].size();
        benchmark::DoNotOptimize(out);
    }
    clipper1Vertices[long(state.range(0))] = vertices;
    state.counters["vertices_per_turn"] = double(vertices);
}

// A gear of 60 teeth, about 5 000 atoms at 0.06 mm.
const FourAxisContours::MiddlePlanner& benchPlanner()
{
    static const FourAxisContours::MiddlePlanner planner = [] {
        FourAxisContours::PlannerParameters p;
        p.cutting_tool.kind = 0;
        p.cutting_tool.tipDiameter = 2.0;
        p.cutting_tool.shankDiameter = 4.0;
        p.cutting_tool.overallLength = 40.0;
        p.cutting_tool.cuttingLength = 20.0;
        p.atomic_spacing_mm = 0.06f;
        // The two radii repeat half the tip and shank diameters set above, 2.0 and 4.0, and have
        // to be changed together with them.
        p.tool_tip_radius_mm = 1.0f;
        p.tool_shank_radius_mm = 2.0f;
        p.reach_length_mm = 30.0f;
        return FourAxisContours::MiddlePlanner(p);
    }();
    return planner;
}

const FourAxisContours::LayerAtoms& benchLayer()
{
    static const FourAxisContours::LayerAtoms layer = [] {
        std::vector<glm::vec3> gear;
        for (int i = 0; i < 240; ++i) {
            const float a = float(i) * float(2.0 * Math::kPi / 240.0);
            // Points come in pairs: i = 0 and 1 lie at radius 27, 2 and 3 at 30, 4 and 5 at 27
            // again. Four points make one tooth, so 240 points give 60 teeth with steep flanks
            // that can block the tool.
            const float r = (i / 2) % 2 ? 30.0f : 27.0f;
            gear.emplace_back(r * std::cos(a), r * std::sin(a), 0.0f);
        }
        FourAxisContours::LayerAtoms atoms;
        FourAxisContours::BuildLayerAtoms(atoms, 0, {gear}, benchPlanner(), nullptr, nullptr);
        return atoms;
    }();
    return layer;
}

// Both hold one set for each of the first kLoopAtoms atoms, in contour order, so that main can
// compare them index by index.
std::vector<FourAxisContours::DirectionSet> treeAnswers, loopAnswers;

// Joins an atom's arcs into one set of directions. The loop benchmark collects single directions,
// so the comparison must not depend on how the tree's answer is divided into arcs.
FourAxisContours::DirectionSet reachableSet(const FourAxisContours::ContourAtom& atom)
{
    FourAxisContours::DirectionSet set;
    for (const FourAxisContours::DirectionArc& arc : atom.arcs)
        set |= arc.directions;
    return set;
}

void BM_ReachabilityAtomTree(benchmark::State& state)
{
    // A private copy, because the computation writes its result into the atoms. The shared layer
    // stays as it was built for the other benchmark.
    FourAxisContours::LayerAtoms layer = benchLayer();
    for (auto _ : state)
        FourAxisContours::ComputeAtomReachability(layer, benchPlanner());
    treeAnswers.clear();
    for (std::size_t i = 0; i < kLoopAtoms; ++i)
        treeAnswers.push_back(reachableSet(layer.contours[0][i]));
    state.counters["atoms"] = double(layer.contours[0].size());
}

// The same answers for the first atoms, each direction tested against every
// atom of the layer in turn.
void BM_ReachabilityAllAtoms(benchmark::State& state)
{
    const FourAxisContours::LayerAtoms& layer = benchLayer();
    const FourAxisContours::MiddlePlanner& planner = benchPlanner();
    const FourAxisContours::PlannerParameters& p = planner.Parameters();
    const std::vector<FourAxisContours::ContourAtom>& atoms = layer.contours[0];
    const FourAxisContours::DirectionTable& table =
        FourAxisContours::MiddleDirectionTable(p.reach_length_mm);
    // How far the tool's box is widened: the larger radius, here the shank's 2.0, less the
    // collision allowance. The floor of 0 keeps a large allowance from shrinking the box.
    const float extra = std::max(
        std::max(p.tool_shank_radius_mm, p.tool_tip_radius_mm) - p.collision_allowance_mm, 0.0f);
    // Contour length within which atoms count as neighbours. Here it is the larger of 1.1 x 0.06 =
    // 0.066 and 2.2 x 1.0 = 2.2, so 2.2 mm.
    const float neighbourhood = std::max(1.1f * p.atomic_spacing_mm, 2.2f * p.tool_tip_radius_mm);
    // Running length along the tool points: arcs[i] is the way from atom 0 to atom i. The extra
    // last entry wraps round to atom 0 through the modulo, which makes arcs.back() the full
    // perimeter.
    std::vector<float> arcs(atoms.size() + 1, 0.0f);
    for (std::size_t i = 1; i <= atoms.size(); ++i)
        arcs[i] =
            arcs[i - 1] + glm::length(atoms[i % atoms.size()].toolPoint - atoms[i - 1].toolPoint);
    for (auto _ : state) {
        // Cleared for each iteration, since directions are only ever added to the sets below.
        loopAnswers.assign(kLoopAtoms, FourAxisContours::DirectionSet{});
        for (std::size_t j = 0; j < kLoopAtoms; ++j) {
            const FourAxisContours::ContourAtom& atom = atoms[j];
            for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k) {
                const FourAxisContours::ToolDirection& d = table[std::size_t(k)];
                // Directions in or behind the surface at the atom are left out of the set, so they
                // count as unreachable without any test.
                if (glm::dot(atom.normal, d.direction) <= 1e-4f)
                    continue;
                FourAxisContours::MdsPose pose;
                pose.toolPoint = atom.toolPoint;
                pose.toolDirection = d.direction;
                // The box spans the tool's axis from its tip to its full reach. Taking minimum and
                // maximum per axis keeps it valid when the reach has negative components.
                const glm::vec3 lo = glm::min(atom.toolPoint, atom.toolPoint + d.reach) - extra;
                const glm::vec3 hi = glm::max(atom.toolPoint, atom.toolPoint + d.reach) + extra;
                bool clear = true;
                for (std::size_t i = 0; i < atoms.size() && clear; ++i) {
                    // The contour is closed, so the shorter way round counts. With a perimeter of
                    // 200 and atoms at 1 and 199, h is 198 but the distance is 2, within 2.2, and
                    // the atom is skipped. Atom j itself has h = 0 and is skipped too; otherwise
                    // the tool would be tested against the very edge it is cutting.
                    const float h = std::fabs(arcs[i] - arcs[j]);
                    if (std::min(arcs.back() - h, h) <= neighbourhood)
                        continue;
                    // The first hit settles the direction, and the loop condition on clear ends
                    // the search there.
                    clear = !FourAxisContours::ToolProfileHitsSegment(
                        atoms[i], pose, planner, glm::min(atoms[i].startPoint, atoms[i].endPoint),
                        glm::max(atoms[i].startPoint, atoms[i].endPoint), lo, hi,
                        p.reach_length_mm);
                }
                if (clear)
                    loopAnswers[j].Set(k);
            }
        }
    }
}

} // namespace

BENCHMARK(BM_LayerInflate)->Arg(102)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1Inflate)->Arg(102)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReachabilityAtomTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReachabilityAllAtoms)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const long micrometres : {102L, 3000L}) {
        // The library appends the argument to the benchmark's name after a slash, so the lookup
        // has to be built the same way, as in BM_LayerInflate/102.
        const std::string arg = "/" + std::to_string(micrometres);
        const double layer = reporter.timeOf("BM_LayerInflate" + arg);
        const double raw = reporter.timeOf("BM_Clipper1Inflate" + arg);
        if (layer > 0.0 && raw > 0.0)
            std::printf(
                "InflatePaths at %.3f mm: layer %zu vertices per turn in %.3f ms, Clipper 1 "
                "%zu in %.3f ms, ratio layer / Clipper 1 %.3f\n",
                double(micrometres) / 1000.0, layerVertices[micrometres], layer,
                clipper1Vertices[micrometres], raw, layer / raw);
    }
    const double tree = reporter.timeOf("BM_ReachabilityAtomTree");
    const double loop = reporter.timeOf("BM_ReachabilityAllAtoms");
    if (tree > 0.0 && loop > 0.0) {
        const double atoms = double(benchLayer().contours[0].size());
        // The tree's time covers the whole layer and the loop's only the first 100 atoms, so each
        // is divided by its own count. With 5 000 atoms, 500 ms through the tree would be 0.1 ms
        // per atom.
        const double perTree = tree / atoms, perLoop = loop / double(kLoopAtoms);
        std::size_t differ = 0;
        // Atoms are compared by their whole direction set: a single direction that differs makes
        // the atom count once.
        for (std::size_t i = 0; i < std::min(treeAnswers.size(), loopAnswers.size()); ++i)
            differ += treeAnswers[i] == loopAnswers[i] ? 0 : 1;
        std::printf("Reachability of %.0f atoms: tree %.4f ms per atom, loop over all atoms %.4f "
                    "ms per atom (first %zu), ratio tree / loop %.5f; %zu of %zu atoms differ\n",
                    atoms, perTree, perLoop, kLoopAtoms, perTree / perLoop, differ, kLoopAtoms);
    }
    // The rows of the run's summary table.
    reporter.summarize("InflatePaths at 0.102 mm vs Clipper 1", "BM_LayerInflate/102",
                       "BM_Clipper1Inflate/102");
    reporter.summarize("InflatePaths at 3 mm vs Clipper 1", "BM_LayerInflate/3000",
                       "BM_Clipper1Inflate/3000");
    benchmark::Shutdown();
    return 0;
}
