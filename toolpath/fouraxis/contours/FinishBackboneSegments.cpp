/*
 * Chooses one tool direction per atom along the runs of a layer's contours, trading turns between
 * neighbouring atoms against leaning away from the contour normal. Open runs go through a
 * cheapest-path search, while closed loops, which have no first atom to start from, are improved
 * by repeated sweeps. BuildClosedBackboneSegments hands both choosers to the segment collector as
 * callbacks, and AssignRunDirections applies the open one to a single given run. Both weigh turns
 * by the inverse of the step length, so they share AtomStepLength and its lower limit.
 */
#include "toolpath/fouraxis/contours/FinishBackboneSegments.h"

#include "toolpath/fouraxis/contours/BackboneRuns.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace FourAxisContours {
namespace {

std::vector<DirectionArc> finishRunDirections(const std::vector<ContourAtom>& contour,
                                              const std::vector<std::int32_t>& run)
{
    // steps[t] is the distance from atom t - 1 to atom t. Entry 0 stays zero, so the cost function
    // below, which divides by it, is valid only from t = 1.
    std::vector<float> steps(run.size(), 0.0f);
    for (std::size_t t = 1; t < run.size(); ++t)
        steps[t] =
            AtomStepLength(contour.at(std::size_t(run[t - 1])), contour.at(std::size_t(run[t])));
    return FourAxisContours::CheapestDirectionPath(
        contour, run, 0.01f, [&](float previous, std::size_t t, int j, int k, float offNormal) {
            // A turn costs more over a short step, and leaning off the normal costs more over a
            // long one. A step of 0.5 doubles the turn cost and weighs the lean by 0.025; a step
            // of 2 halves the turn cost and weighs the lean by 0.1.
            const float length = steps[t];
            return previous + FourAxisContours::DirectionTransitionCost(j, k) / length +
                   0.05f * length * offNormal;
        });
}

// Starts every atom at its allowed direction nearest the normal, then
// sweeps up and down in turn, each atom against its neighbours' current
// choices, until a sweep changes nothing (at most 80).
std::vector<DirectionArc> finishClosedLoopDirections(const std::vector<ContourAtom>& contour,
                                                     const std::vector<std::int32_t>& run)
{
    const std::size_t n = run.size();
    std::vector<int> choice(n, 0);
    std::vector<FourAxisContours::DirectionSet> allowed(n);
    std::vector<FourAxisContours::DirectionCosts> offNormal(n);
    std::vector<float> before(n), after(n);
    for (std::size_t p = 0; p < n; ++p) {
        const ContourAtom& atom = contour.at(std::size_t(run[p]));
        allowed[p] = FourAxisContours::AllowedDirections(atom);
        const float theta = FourAxisContours::AtomNormalAngle(atom);
        offNormal[p] = FourAxisContours::OffNormalSquares(theta);
        float nearest = std::numeric_limits<float>::infinity();
        for (int k = 0; k < kToolDirectionCount; ++k) {
            // The difference has to be wrapped: direction 71 stands at 355 degrees, so for a
            // normal at 1 degree the plain difference would be 354 degrees instead of 6.
            const float delta = std::fabs(FourAxisContours::WrappedAngle(
                float(k) * FourAxisContours::kBackboneDirectionStep - theta));
            if (allowed[p].Test(k) && delta < nearest) {
                nearest = delta;
                choice[p] = k;
            }
        }
        // The modulo joins the ends of the loop: with n = 4, atom 0 has atom 3 before it and atom
        // 3 has atom 0 after it. Adding n before subtracting 1 keeps the unsigned index from
        // running below zero.
        before[p] = AtomStepLength(contour.at(std::size_t(run[(p + n - 1) % n])), atom);
        after[p] = AtomStepLength(atom, contour.at(std::size_t(run[(p + 1) % n])));
    }
    // The neighbours' choices each atom was last weighed against: an atom
    // whose neighbours still hold them comes to the choice it holds again.
    std::vector<std::array<int, 2>> weighed(n, {-1, -1});
    for (int sweep = 0; sweep < 80; ++sweep) {
        bool changed = false;
        for (std::size_t q = 0; q < n; ++q) {
            // Four atoms are visited as 0, 1, 2, 3 and then 3, 2, 1, 0, so a change can travel
            // along the run in either direction within one sweep.
            const std::size_t p = sweep % 2 == 0 ? q : n - 1 - q;
            const int previous = choice[(p + n - 1) % n], next = choice[(p + 1) % n];
            if (weighed[p][0] == previous && weighed[p][1] == next)
                continue;
            weighed[p] = {previous, next};
            const float lp = before[p], ln = after[p];
            float best = std::numeric_limits<float>::infinity();
            int chosen = choice[p];
            for (int b = 0; b < kToolDirectionCount; ++b) {
                if (!allowed[p].Test(b))
                    continue;
                // Holds the cost terms this atom's choice affects: its lean and the turns on both
                // sides. The lean takes half of each adjoining step at the open run's 0.05, so two
                // steps of length 1 give a weight of 0.05 again.
                const float value = 0.025f * (lp + ln) * offNormal[p][std::size_t(b)] +
                                    FourAxisContours::DirectionTransitionCost(previous, b) / lp +
                                    FourAxisContours::DirectionTransitionCost(next, b) / ln;
                // The strict comparison gives a tie to the lowest index, even over the direction
                // the atom holds now.
                if (value < best) {
                    best = value;
                    chosen = b;
                }
            }
            changed = changed || chosen != choice[p];
            choice[p] = chosen;
        }
        if (!changed)
            break;
    }
    std::vector<DirectionArc> arcs(n);
    for (std::size_t p = 0; p < n; ++p)
        arcs[p] = FourAxisContours::SingleDirectionArc(choice[p]);
    return arcs;
}

} // namespace

float AtomStepLength(const FourAxisContours::ContourAtom& a, const FourAxisContours::ContourAtom& b)
{
    // The result is used as a divisor, so coincident points must not give zero. They count as
    // 0.001 apart, which makes a turn between them a thousand times dearer than over a step of 1.
    return std::max(glm::length(b.toolPoint - a.toolPoint), 0.001f);
}

void BuildClosedBackboneSegments(std::vector<MdsSegment>& segments,
                                 const FourAxisContours::LayerAtoms& layer,
                                 std::uint64_t& unreachable)
{
    // Segments and the counter are reset first, so nothing from an earlier layer remains when the
    // caller reuses them.
    segments.clear();
    unreachable = 0;
    FourAxisContours::CollectBackboneSegments(segments, layer, unreachable, finishRunDirections,
                                              finishClosedLoopDirections);
}

// Appends to segments, unlike BuildClosedBackboneSegments, which replaces them. A run of fewer
// than two atoms has no step to weigh and adds nothing; a contour index the layer doesn't hold
// throws std::out_of_range from at().
void AssignRunDirections(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         const std::vector<std::int32_t>& run, std::vector<MdsSegment>& segments)
{
    if (run.size() < 2)
        return;
    MdsSegment segment;
    segment.layer = layer.layer;
    segment.contour = contour;
    segment.arcs = finishRunDirections(layer.contours.at(std::size_t(contour)), run);
    segment.atoms = run;
    segments.push_back(std::move(segment));
}

} // namespace FourAxisContours
