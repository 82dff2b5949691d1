/*
 * Pairs segment ends greedily. Each pass collects the admissible pairs with their costs, sorts
 * them, and commits a pair while both its ends are still free. The matching state carries partner
 * and matched from one pass to the next, so ends taken by an earlier pass are out of reach for
 * later ones and the order of passes affects the outcome. The public overloads differ in the
 * planner, which supplies the tip radius and takes part in the direct-join test.
 */
#include "toolpath/fouraxis/research/EndpointPairing.h"

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/PoseTransfers.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisResearch {
namespace {

// -1, 0 or +1, values within 1e-6 of zero counting as zero.
int orientationClass(float value)
{
    // The value is a cross product, twice a triangle's area, and not a distance. For a segment 10
    // long, the tolerance means about 1e-7 off its line.
    if (std::fabs(value) <= 1e-6f)
        return 0;
    return value > 0.0f ? 1 : -1;
}

float cross(glm::vec2 u, glm::vec2 v)
{
    return u.x * v.y - u.y * v.x;
}

// Tells whether a point already known to be in line with a segment also lies within its extent.
// The growth keeps rounding from losing a touch at the very end.
bool inGrownBox(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    constexpr float grow = 1e-6f;
    return p.x >= std::min(a.x, b.x) - grow && p.x <= std::max(a.x, b.x) + grow &&
           p.y >= std::min(a.y, b.y) - grow && p.y <= std::max(a.y, b.y) + grow;
}

// The length and the removed-atom mark of one way from atom `from` to atom
// `to` round a contour, stepping by `step` (+1 or -1).
struct ContourWay
{
    float length = 0.0f;
    bool blocked = false;
};

// Lengths are straight distances between successive tool points. With ten atoms, going from 2 to 8
// by -1 passes 1, 0 and 9, by +1 it passes 3 to 7. Equal ends give length zero and no mark.
ContourWay walkContour(const std::vector<FourAxisContours::ContourAtom>& atoms, int from, int to,
                       int step)
{
    const int count = int(atoms.size());
    ContourWay way;
    int at = from;
    // The step count stops the walk after one round even if the target is never met.
    for (int k = 0; k < count && at != to; ++k) {
        // Adding count before the second remainder turns -1 into the last index.
        const int next = ((at + step) % count + count) % count;
        way.length +=
            glm::length(atoms[std::size_t(next)].toolPoint - atoms[std::size_t(at)].toolPoint);
        // The two end atoms are left out of the test; a removed atom counts only when it lies
        // between them.
        if (next != to && atoms[std::size_t(next)].filteredShort)
            way.blocked = true;
        at = next;
    }
    return way;
}

// A component outside the list throws from at(), but its pose list must not be empty, since front
// and back need an element. The reference is valid as long as forward is unchanged.
const FourAxisContours::MdsPose&
endPose(const std::vector<std::vector<FourAxisContours::MdsPose>>& forward,
        const ComponentEndpoint& end)
{
    const std::vector<FourAxisContours::MdsPose>& poses = forward.at(std::size_t(end.component));
    return end.at_start ? poses.front() : poses.back();
}

// The straight line between the two ends, each pushed half a tip radius out
// along its normal, crosses no atom's piece of contour.
bool straightLineClear(const FourAxisContours::LayerAtoms& layer, const ComponentEndpoint& a,
                       const ComponentEndpoint& b, float tipRadius)
{
    // The ends lie at contact points and SegmentsCross2d counts a touch as a crossing, so the line
    // is lifted off the contour first. A tip radius of 2 moves each end by 1; a zero normal moves
    // it by nothing.
    const glm::vec2 p = a.point + 0.5f * tipRadius * a.normal;
    const glm::vec2 q = b.point + 0.5f * tipRadius * b.normal;
    for (const std::vector<FourAxisContours::ContourAtom>& contour : layer.contours)
        for (const FourAxisContours::ContourAtom& atom : contour)
            if (SegmentsCross2d(p.x, p.y, q.x, q.y, atom.startPoint.x, atom.startPoint.y,
                                atom.endPoint.x, atom.endPoint.y))
                return false;
    return true;
}

template <typename StagePlanner> struct MatchCall
{
    EndpointMatching& state;
    const std::vector<bool>& candidate;
    bool sameContour;
    const StagePlanner& planner;
    std::vector<EndpointPairCandidate>& pairs;

    // Adds the pair if it passes the tests, which run from index checks to the line test over all
    // atoms and last the join test.
    void consider(std::int32_t a, std::int32_t b) const
    {
        // Requiring a below b admits a pair once when both ends list each other. In neighbour mode
        // the lower end's list must therefore name the higher one, and a full candidate list must
        // ascend, or the pair is dropped.
        if (a >= b || !candidate[std::size_t(a)] || !candidate[std::size_t(b)] ||
            state.matched[std::size_t(a)] || state.matched[std::size_t(b)])
            return;
        const ComponentEndpoint& ea = state.endpoints[std::size_t(a)];
        const ComponentEndpoint& eb = state.endpoints[std::size_t(b)];
        if (sameContour) {
            // Two ends of one segment are not joined to each other, which would close it on
            // itself.
            if (ea.contour != eb.contour || ea.component == eb.component ||
                ea.reachable.Overlap(eb.reachable) == 0)
                return;
        } else if (ea.contour == eb.contour ||
                   glm::dot(ea.mean_direction, eb.mean_direction) <= 0.0f) {
            return;
        }
        if (!straightLineClear(*state.layer, ea, eb, planner.Parameters().tool_tip_radius_mm))
            return;
        if (!DirectJoinClear(std::size_t(ea.component), ea.at_start, std::size_t(eb.component),
                             eb.at_start, *state.forward, *state.obstacles, planner))
            return;
        pairs.push_back({EndpointPairCost(*state.forward, ea, eb), a, b,
                         std::uint8_t(ContourWayBlocked(state.layer->contours, ea.contour, ea.atom,
                                                        eb.contour, eb.atom))});
    }
};

template <typename StagePlanner>
void matchEndpoints(EndpointMatching& state, const std::vector<std::int32_t>& candidates,
                    bool sameContour, bool neighbourMode, const StagePlanner& planner)
{
    // A lookup by endpoint index, needed because a neighbour list may name ends that are not
    // candidates in this pass.
    std::vector<bool> candidate(state.endpoints.size(), false);
    for (std::int32_t c : candidates)
        candidate[std::size_t(c)] = true;
    std::vector<EndpointPairCandidate> pairs;
    pairs.reserve(neighbourMode ? 2 * candidates.size() : candidates.size() * candidates.size());
    const MatchCall<StagePlanner> call{state, candidate, sameContour, planner, pairs};
    if (neighbourMode) {
        for (std::int32_t c : candidates)
            for (std::int32_t d : state.neighbours[std::size_t(c)])
                call.consider(c, d);
    } else {
        for (std::size_t i = 0; i < candidates.size(); ++i)
            for (std::size_t j = i + 1; j < candidates.size(); ++j)
                call.consider(candidates[i], candidates[j]);
    }
    // With costs 1 for A-B, 2 for B-C and 5 for C-D, A-B is taken, B-C falls because B is used,
    // and C-D is still taken. This is not a search for the smallest total.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const EndpointPairCandidate& x, const EndpointPairCandidate& y) {
                         return x.cost < y.cost;
                     });
    for (const EndpointPairCandidate& pair : pairs) {
        const std::size_t a = std::size_t(pair.a), b = std::size_t(pair.b);
        // consider() saw the ends as they were before this loop, so ends taken by a cheaper pair
        // have to be checked again.
        if (state.matched[a] || state.matched[b])
            continue;
        state.partner[a] = pair.b;
        state.partner[b] = pair.a;
        state.endpoints[a].link_kind = pair.way_blocked;
        state.endpoints[b].link_kind = pair.way_blocked;
        state.matched[a] = true;
        state.matched[b] = true;
    }
}

} // namespace

void MatchEndpoints(EndpointMatching& state, const std::vector<std::int32_t>& candidates,
                    bool sameContour, bool neighbourMode,
                    const FourAxisContours::MiddlePlanner& planner)
{
    matchEndpoints(state, candidates, sameContour, neighbourMode, planner);
}

float EndpointPairCost(const std::vector<std::vector<FourAxisContours::MdsPose>>& forward,
                       const ComponentEndpoint& a, const ComponentEndpoint& b)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN; a NaN
    // cost would break the ordering the sort relies on.
    const float meanTurn =
        std::acos(std::clamp(glm::dot(a.mean_direction, b.mean_direction), -1.0f, 1.0f));
    const float poseTurn = std::fabs(WrapPi(endPose(forward, b).angle - endPose(forward, a).angle));
    // Ends 2 mm apart with a mean turn of 1 radian and a pose turn of 2 cost 2 + 0.15 + 0.3 =
    // 2.45, so distance mostly decides and the turns separate close calls.
    return glm::length(b.point - a.point) + 0.15f * meanTurn + 0.15f * poseTurn;
}

bool ContourWayBlocked(const std::vector<std::vector<FourAxisContours::ContourAtom>>& contours,
                       std::int32_t contourA, std::int32_t atomA, std::int32_t contourB,
                       std::int32_t atomB)
{
    // These checks come before the walk, which indexes the atoms without checking.
    if (contourA != contourB || contourA < 0 || std::size_t(contourA) >= contours.size())
        return false;
    const std::vector<FourAxisContours::ContourAtom>& atoms = contours[std::size_t(contourA)];
    const int count = int(atoms.size());
    if (count == 0 || atomA < 0 || atomA >= count || atomB < 0 || atomB >= count)
        return false;
    const ContourWay backward = walkContour(atoms, atomA, atomB, -1);
    const ContourWay forward = walkContour(atoms, atomA, atomB, +1);
    // Lengths within 1e-5 count as equal, so rounding does not choose the side; in that case a
    // removed atom on either way blocks.
    if (forward.length > backward.length + 1e-5f)
        return backward.blocked;
    if (backward.length > forward.length + 1e-5f)
        return forward.blocked;
    return backward.blocked || forward.blocked;
}

bool SegmentsCross2d(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x,
                     float q2y)
{
    const glm::vec2 p1(p1x, p1y), p2(p2x, p2y), q1(q1x, q1y), q2(q2x, q2y);
    // o1 and o2 give the sides of line p on which q1 and q2 lie; o3 and o4 do the same for p1 and
    // p2 against line q.
    const int o1 = orientationClass(cross(p2 - p1, q1 - p1));
    const int o2 = orientationClass(cross(p2 - p1, q2 - p1));
    const int o3 = orientationClass(cross(q2 - q1, p1 - q1));
    const int o4 = orientationClass(cross(q2 - q1, p2 - q1));
    // For p from (0,0) to (2,0) and q from (1,-1) to (1,1) the classes are -1, +1, +1 and -1, so
    // both pairs differ and the segments cross.
    if (o1 != o2 && o3 != o4)
        return true;
    // Segments on one line have four zero classes and fail the test above. From (0,0) to (2,0), a
    // segment from (1,0) to (3,0) is caught because q1 lies within p, while one from (3,0) to
    // (4,0) is not.
    return (o1 == 0 && inGrownBox(q1, p1, p2)) || (o2 == 0 && inGrownBox(q2, p1, p2)) ||
           (o3 == 0 && inGrownBox(p1, q1, q2)) || (o4 == 0 && inGrownBox(p2, q1, q2));
}

void MatchEndpoints(EndpointMatching& state, const std::vector<std::int32_t>& candidates,
                    bool sameContour, bool neighbourMode,
                    const FourAxisContours::FinishPlanner& planner)
{
    FourAxisResearch::matchEndpoints(state, candidates, sameContour, neighbourMode, planner);
}

} // namespace FourAxisResearch
