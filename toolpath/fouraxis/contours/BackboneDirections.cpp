/*
 * Chooses one direction per backbone atom by weighing the squared turn between neighbours against
 * the distance from the atom's normal. AssignBackboneDirections supplies the cost of a step to the
 * path search, and SmoothClosedBackbone then refines its result for a contour that closes on
 * itself. Both read one shared table of squared turns, and BuildClosedBackboneSegments passes them
 * as callbacks to the segment collector.
 */
#include "toolpath/fouraxis/contours/BackboneDirections.h"

#include "toolpath/fouraxis/contours/BackboneRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

namespace FourAxisContours {

namespace {

using TransitionTable = std::array<std::array<float, kToolDirectionCount>, kToolDirectionCount>;

const TransitionTable& transitionTable()
{
    static TransitionTable table;
    static std::once_flag once;
    // Threads arriving together wait here until the table is filled; after that it is only read,
    // so no further locking is needed.
    std::call_once(once, [] {
        for (int i = 0; i < kToolDirectionCount; ++i)
            for (int j = 0; j < kToolDirectionCount; ++j) {
                // Wrapping makes the step from 71 to 0 a turn of 5 degrees instead of -355, so it
                // costs the same 0.0076 as any other single step.
                const float turn = WrappedAngle(float(j) * kBackboneDirectionStep -
                                                float(i) * kBackboneDirectionStep);
                table[std::size_t(i)][std::size_t(j)] = turn * turn;
            }
    });
    return table;
}

} // namespace

float DirectionTransitionCost(int from, int to)
{
    return transitionTable()[std::size_t(from)][std::size_t(to)];
}

DirectionArc SingleDirectionArc(int direction)
{
    DirectionArc arc;
    arc.directions.Set(direction);
    arc.start =
        ReducedAngle(float(direction) * kBackboneDirectionStep - kBackboneDirectionStep / 2.0f);
    arc.width = kBackboneDirectionStep;
    return arc;
}

std::vector<DirectionArc> AssignBackboneDirections(const std::vector<ContourAtom>& contour,
                                                   const std::vector<std::int32_t>& run)
{
    const TransitionTable& transition = transitionTable();
    // Squaring favours spreading a turn out: two 5-degree steps cost 0.015, one 10-degree step
    // 0.030. The small weight on offNormal lets smoothness dominate, as one 5-degree turn costs as
    // much as an offNormal of 3.8.
    return CheapestDirectionPath(
        contour, run, 0.01f, [&](float previous, std::size_t, int j, int k, float offNormal) {
            return previous + transition[std::size_t(j)][std::size_t(k)] + 0.002f * offNormal;
        });
}

std::vector<DirectionArc> SmoothClosedBackbone(const std::vector<ContourAtom>& contour,
                                               const std::vector<std::int32_t>& run,
                                               const std::vector<DirectionArc>& arcs)
{
    const TransitionTable& transition = transitionTable();
    const std::size_t m = run.size();
    std::vector<int> choice(m);
    std::vector<DirectionSet> allowed(m);
    std::vector<std::array<float, kToolDirectionCount>> offNormal(m);
    for (std::size_t p = 0; p < m; ++p) {
        // arcs must run parallel to run, one entry per atom; only the lowest direction of each arc
        // is taken as the starting choice.
        choice[p] = arcs[p].directions.Lowest();
        const ContourAtom& atom = contour[std::size_t(run[p])];
        allowed[p] = AllowedDirections(atom);
        offNormal[p] = OffNormalSquares(AtomNormalAngle(atom));
    }
    // Every atom is judged against the previous sweep's choices, so the result does not depend on
    // where the run starts. Such sweeps can alternate between two states, hence the fixed limit.
    for (int sweep = 0; sweep < 80; ++sweep) {
        std::vector<int> next = choice;
        bool changed = false;
        for (std::size_t p = 0; p < m; ++p) {
            // The indices wrap, making the first and last atoms neighbours.
            const int before = choice[(p + m - 1) % m], after = choice[(p + 1) % m];
            float best = std::numeric_limits<float>::infinity();
            int chosen = choice[p];
            for (int b = 0; b < kToolDirectionCount; ++b) {
                if (!allowed[p].Test(b))
                    continue;
                const float value = transition[std::size_t(b)][std::size_t(before)] +
                                    transition[std::size_t(b)][std::size_t(after)] +
                                    0.002f * offNormal[p][std::size_t(b)];
                // Ties go to the lowest direction. With both neighbours at 10, staying at 12 costs
                // 0.061 in turns and moving to 10 costs none, if 10 is allowed.
                if (value < best) {
                    best = value;
                    chosen = b;
                }
            }
            changed = changed || chosen != choice[p];
            next[p] = chosen;
        }
        choice = std::move(next);
        if (!changed)
            break;
    }
    std::vector<DirectionArc> smoothed(m);
    for (std::size_t p = 0; p < m; ++p)
        smoothed[p] = SingleDirectionArc(choice[p]);
    return smoothed;
}

std::vector<MdsSegment> BuildClosedBackboneSegments(const LayerAtoms& layer,
                                                    std::uint64_t& unmachinable)
{
    std::vector<MdsSegment> segments;
    CollectBackboneSegments(
        segments, layer, unmachinable, AssignBackboneDirections,
        [](const std::vector<ContourAtom>& atoms, const std::vector<std::int32_t>& run) {
            return SmoothClosedBackbone(atoms, run, AssignBackboneDirections(atoms, run));
        });
    return segments;
}

} // namespace FourAxisContours
