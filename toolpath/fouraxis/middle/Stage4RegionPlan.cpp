// One region's plan: its passes outside in, layer by layer, each run in the
// direction that needs the fewest retracts, then the shortest links, then
// the least turning; the direct links the plan uses are swept lazily and a
// failed one is remembered, so each is swept at most once.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/Stage4ConnectorSteps.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Path4d {

namespace {

// What is known of the direct link between two neighbouring passes for one pair of run directions.
// Unknown is planned as if feasible, which is what postpones the sweeps.
enum class Transition : char { Unknown, Feasible, Infeasible };

// links counts the connections known to need a retract. It is a double so that the default can be
// infinite, which makes an unfilled cell lose to any real candidate.
struct PlanCost
{
    double links = std::numeric_limits<double>::infinity();
    double distance = 0.0;
    double turn = 0.0;
};

// The counts are small whole numbers, exact in a double, so they may be compared directly.
// Distances within 1e-9 are taken as equal; otherwise rounding noise would decide before the turn
// is looked at.
bool betterCost(const PlanCost& a, const PlanCost& b)
{
    if (a.links != b.links)
        return a.links < b.links;
    if (std::fabs(a.distance - b.distance) > 1e-9)
        return a.distance < b.distance;
    return a.turn < b.turn;
}

// Lifts atan2's negative half by a full turn, so direction (0, -1) gives 3 pi/2 and not -pi/2.
double angleOf(const glm::dvec3& d)
{
    double a = std::fmod(std::atan2(d.y, d.x), Math::kTwoPi);
    if (a < 0.0)
        a += Math::kTwoPi;
    return a;
}

// Angle between two directions the shorter way round, from 0 to pi: 350 and 10 degrees give 20
// degrees, in radians.
double foldedTurn(const glm::dvec3& a, const glm::dvec3& b)
{
    double d = std::fabs(angleOf(a) - angleOf(b));
    if (d > Math::kPi)
        d = Math::kTwoPi - d;
    return d;
}

// flags[k][2 * previous reversed + this reversed], k >= 1.
using TransitionFlags = std::vector<std::array<Transition, 4>>;

// Dynamic programming over a fixed sequence of passes; only the run directions are chosen.
// cost[k][r] is the best cost of reaching pass k in direction r (1 is reversed), and from[k][r] is
// the direction of pass k - 1 that gave it. Four transitions per pass replace trying all 2^n
// combinations. order must not be empty, because cost[0] is filled at once.
std::vector<Stage4PlanEntry> orientationPlan(const std::vector<std::size_t>& order,
                                             const std::vector<Stage4Pass>& passes,
                                             const TransitionFlags& flags)
{
    const std::size_t n = order.size();
    std::vector<std::array<PlanCost, 2>> cost(n);
    std::vector<std::array<int, 2>> from(n, {0, 0});
    cost[0][0] = cost[0][1] = PlanCost{0.0, 0.0, 0.0};
    for (std::size_t k = 1; k < n; ++k) {
        for (int r = 0; r < 2; ++r) {
            const Stage4PassEnds here = Stage4EndsOf(passes[order[k]], r == 1);
            for (int p = 0; p < 2; ++p) {
                const Stage4PassEnds before = Stage4EndsOf(passes[order[k - 1]], p == 1);
                const PlanCost& base = cost[k - 1][std::size_t(p)];
                PlanCost candidate;
                // Only a link known to be infeasible costs a retract; an unknown one is free until
                // verifyDirectLinks refutes it. Previous reversed and this one forward is p = 1, r
                // = 0, hence flag 2.
                candidate.links =
                    base.links +
                    (flags[k][std::size_t(2 * p + r)] == Transition::Infeasible ? 1 : 0);
                candidate.distance = base.distance + glm::length(here.entry - before.exit);
                candidate.turn = base.turn + foldedTurn(before.exitDirection, here.entryDirection);
                // The strict comparison keeps p = 0 on a tie, so the previous pass then runs
                // forward.
                if (betterCost(candidate, cost[k][std::size_t(r)])) {
                    cost[k][std::size_t(r)] = candidate;
                    from[k][std::size_t(r)] = p;
                }
            }
        }
    }
    std::vector<Stage4PlanEntry> plan(n);
    // On a tie the last pass runs forward, and so does a region's only pass.
    int state = (n > 1 && betterCost(cost[n - 1][1], cost[n - 1][0])) ? 1 : 0;
    // Follows from back to the first pass. The test comes before the decrement, so k runs from n -
    // 1 to 0 without the unsigned index wrapping.
    for (std::size_t k = n; k-- > 0;) {
        plan[k].pass = order[k];
        plan[k].reversed = state == 1;
        if (k > 0) {
            const int previous = from[k][std::size_t(state)];
            // Also true for an unknown link, so it is only an assumption until verifyDirectLinks
            // has returned false for this plan.
            plan[k].directLink =
                flags[k][std::size_t(2 * previous + state)] != Transition::Infeasible;
            state = previous;
        }
    }
    return plan;
}

// Sweeps the unknown direct links of the plan; true when one failed.
bool verifyDirectLinks(const std::vector<Stage4PlanEntry>& plan,
                       const std::vector<Stage4Pass>& passes, TransitionFlags& flags,
                       const Stage4CollisionContext& context,
                       const Stage4ConnectionSettings& settings, Stage4ConnectionResult& result)
{
    const std::int64_t count = std::int64_t(plan.size());
    // Marks the links judged in this call, so that the tally below leaves out results from earlier
    // rounds. Bytes allow each index to be written independently.
    std::vector<char> checked(plan.size(), 0);
    const auto verify = [&](std::int64_t index) {
        const std::size_t k = std::size_t(index);
        const Stage4PlanEntry& entry = plan[k];
        const Stage4PlanEntry& previous = plan[k - 1];
        // Each k refers to its own row of flags, so verifications running side by side do not
        // write the same entry.
        Transition& flag =
            flags[k][std::size_t(2 * (previous.reversed ? 1 : 0) + (entry.reversed ? 1 : 0))];
        // A verdict from an earlier round stands; the link is neither swept nor counted again.
        if (!entry.directLink || flag != Transition::Unknown)
            return;
        const Stage4PassEnds before = Stage4EndsOf(passes[previous.pass], previous.reversed);
        const Stage4PassEnds here = Stage4EndsOf(passes[entry.pass], entry.reversed);
        const Stage4LinkPose a = Stage4LinkPoseOf(before.exit, before.exitDirection);
        const Stage4LinkPose b = Stage4LinkPoseOf(here.entry, here.entryDirection);
        checked[k] = 1;
        // For a tool variant other than 0, a link above the length limit is infeasible without a
        // sweep, yet it still counts as a check and a failure. For variant 0 the sweep alone
        // decides.
        const double distance = glm::length(glm::dvec3(b.position) - glm::dvec3(a.position));
        if (context.tool.variant != 0 && distance > settings.maxDirectLinkLength)
            flag = Transition::Infeasible;
        else
            flag = Stage4DirectLinkClear(a, b, context, settings.sweepStep)
                       ? Transition::Feasible
                       : Transition::Infeasible;
    };
    // Entry 0 has no link before it, so the parallel indices are shifted by one: with 33 entries,
    // 0 to 31 stand for links 1 to 32.
    if (count >= 33) {
        FourAxis::ParallelForLowestError(count - 1, 8, [&](std::int64_t i) { verify(i + 1); });
    } else {
        for (std::int64_t k = 1; k < count; ++k)
            verify(k);
    }
    // The shared counters are updated here, after the verifications have finished, and so need no
    // locking.
    bool failed = false;
    for (std::size_t k = 1; k < plan.size(); ++k) {
        if (!checked[k])
            continue;
        ++result.directLinkChecks;
        const Stage4PlanEntry& entry = plan[k];
        const Transition flag =
            flags[k][std::size_t(2 * (plan[k - 1].reversed ? 1 : 0) + (entry.reversed ? 1 : 0))];
        if (flag == Transition::Infeasible) {
            ++result.directLinkFailures;
            failed = true;
        }
    }
    return failed;
}

// Tests the finished plan again, layer by layer, and throws at the first broken rule. Within a
// layer the levels may repeat but not rise: 3, 2, 2, 0 passes, while 3, 1, 2, 0 fails at the step
// from 1 to 2.
void checkOutsideIn(const Stage4Region& region, const std::vector<Stage4Pass>& passes,
                    const Stage4LayerOffsets& outermost, const Stage4LayerOffsets& innermost,
                    std::size_t layerPassCount)
{
    std::size_t counted = 0;
    for (std::size_t begin = 0; begin < region.plan.size();) {
        const std::int32_t layer = passes[region.plan[begin].pass].sliceLayer;
        // begin and end delimit a run of entries in the same layer, end being one past the last.
        std::size_t end = begin;
        while (end < region.plan.size() && passes[region.plan[end].pass].sliceLayer == layer)
            ++end;
        const auto key = std::make_pair(region.machiningRegionId, layer);
        if (passes[region.plan[begin].pass].offsetLevel != outermost.at(key) ||
            passes[region.plan[end - 1].pass].offsetLevel != innermost.at(key))
            throw std::runtime_error(Stage4Messages::OutsideInOrder);
        for (std::size_t k = begin + 1; k < end; ++k)
            if (passes[region.plan[k].pass].offsetLevel >
                passes[region.plan[k - 1].pass].offsetLevel)
                throw std::runtime_error(Stage4Messages::OffsetOrderFallsBack);
        counted += end - begin;
        begin = end;
    }
    if (counted != layerPassCount || counted != region.plan.size())
        throw std::runtime_error(Stage4Messages::PassCountCheck);
}

} // namespace

// Sorts the passes, settles their directions in rounds, checks the result and derives the region's
// direction and angle. layers must hold at least one pass, and the passes must already be
// measured. The levels stored in outermost and innermost are read again by checkOutsideIn and
// AssembleStage4Path.
Stage4Region PlanStage4Region(std::int32_t regionId,
                              const std::map<std::int32_t, std::vector<std::size_t>>& layers,
                              const std::vector<Stage4Pass>& passes,
                              const Stage4CollisionContext& context,
                              const Stage4ConnectionSettings& settings,
                              Stage4LayerOffsets& outermost, Stage4LayerOffsets& innermost,
                              Stage4ConnectionResult& result)
{
    Stage4Region region;
    region.machiningRegionId = regionId;
    std::vector<std::size_t> order;
    glm::dvec3 directionSum(0.0);
    double totalLength = 0.0;
    for (const auto& [layer, indices] : layers) {
        std::vector<std::size_t> sorted = indices;
        // Larger offset levels come first, which is the outside-in order. The pass id settles the
        // remaining ties, so the result does not depend on the order of the indices.
        std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
            const Stage4Pass& p = passes[a];
            const Stage4Pass& q = passes[b];
            if (p.offsetLevel != q.offsetLevel)
                return p.offsetLevel > q.offsetLevel;
            if (p.polygonId != q.polygonId)
                return p.polygonId < q.polygonId;
            return p.passId < q.passId;
        });
        // After the descending sort the front holds the layer's largest level and the back its
        // smallest.
        outermost[{regionId, layer}] = passes[sorted.front()].offsetLevel;
        innermost[{regionId, layer}] = passes[sorted.back()].offsetLevel;
        for (const std::size_t i : sorted) {
            // The floor gives a pass of zero length a small say in the direction instead of none.
            directionSum += std::max(passes[i].length, 1e-9) * passes[i].meanDirection;
            totalLength += passes[i].length;
        }
        order.insert(order.end(), sorted.begin(), sorted.end());
    }

    // Created once, outside the loop, so that verdicts survive from round to round. Row 0 stays
    // unused, since the first pass has no link before it.
    TransitionFlags flags(order.size(), {Transition::Unknown, Transition::Unknown,
                                         Transition::Unknown, Transition::Unknown});
    // Each failed round turns at least one unknown flag infeasible, and the next plan takes it
    // into account. There are 4 (n - 1) usable flags, 8 for three passes, so the loop ends. On
    // leaving it, every direct link in the plan has been found feasible.
    while (true) {
        auto start = FourAxisContours::SteadyClock::now();
        region.plan = orientationPlan(order, passes, flags);
        result.planningSeconds += FourAxisContours::SecondsSince(start);
        start = FourAxisContours::SteadyClock::now();
        const bool failed =
            verifyDirectLinks(region.plan, passes, flags, context, settings, result);
        result.verificationSeconds += FourAxisContours::SecondsSince(start);
        if (!failed)
            break;
    }
    // order.size() is the number of passes collected from the layers, so a pass lost or added by
    // the planning would show up here.
    checkOutsideIn(region, passes, outermost, innermost, order.size());

    // With practically no length in the region, the first planned pass supplies the direction in
    // place of the weighted sum.
    region.direction = totalLength <= 1e-18 ? passes[region.plan.front().pass].meanDirection
                                            : Stage4PlanarUnit(directionSum);
    // OrderStage4Regions sorts and groups by this angle, so it has to follow the final direction.
    region.angle = angleOf(region.direction);
    return region;
}

} // namespace Path4d
